// What each number text of a number column becomes: a double that reads back
// as its digits, the nearest double of a whole number beyond 2^53, or a text.
#include <gtest/gtest.h>

#include <QLocale>

#include "sink/number_fidelity.h"

namespace {

TEST(NumberFidelity, EveryTextHasItsFate) {
  using F = TNumberFate;
  struct Case {
    const char* Text;
    bool LongAsText;
    F Fate;
    double Value;  // for Number and Rounded
  };
  const Case cases[] = {
      {"42", false, F::Number, 42},
      {"-0.25", false, F::Number, -0.25},
      {"+7", false, F::Number, 7},
      {"0.000", false, F::Number, 0},
      // Shortest texts of doubles keep every digit, in any notation.
      {"3.141592653589793", false, F::Number, 3.141592653589793},
      {"0.30000000000000004", false, F::Number, 0.1 + 0.2},
      {"1.2345678901234e-07", false, F::Number, 1.2345678901234e-7},
      {"1.7976931348623157e+308", false, F::Number, 1.7976931348623157e308},
      {"1e+30", false, F::Number, 1e30},
      {"-0.30000000000000004", false, F::Number, -(0.1 + 0.2)},
      {"1.0000000000000002", false, F::Number, 1.0000000000000002},
      // 17 digits that read as 0.1, whose shortest text is "0.1".
      {"0.10000000000000001", false, F::KeptAsText, 0},
      // Decimals of up to 15 significant digits are their nearest double.
      {"123456789012.345", false, F::Number, 123456789012.345},
      {"-0.0000000001", false, F::Number, -1e-10},
      // More digits than any double reads back as: the exact text.
      {"12345678901234567890.0123456789", false, F::KeptAsText, 0},
      {"3.1415926535897932384", false, F::KeptAsText, 0},
      {"922337203685477.5807", false, F::KeptAsText, 0},
      {"1e400", false, F::KeptAsText, 0},
      {"1e-400", false, F::KeptAsText, 0},
      // Whole numbers: exact when a double holds them, else rounded or text.
      {"-123456789012345", false, F::Number, -123456789012345.0},
      {"000000000000000123", false, F::Number, 123},
      {"-0", false, F::Number, 0},
      {"9007199254740992", false, F::Number, 9007199254740992.0},
      {"1152921504606846976", false, F::Number, 1152921504606846976.0},
      {"9007199254740993", false, F::Rounded, 9007199254740992.0},
      {"-9223372036854775807", false, F::Rounded, -9223372036854775808.0},
      {"12345678901234567890.000", false, F::Rounded, 12345678901234567890.0},
      {"1000000000000000000000000000000", false, F::Rounded, 1e30},
      {"9007199254740993", true, F::KeptAsText, 0},
      {"1234567890123456", true, F::KeptAsText, 0},
      {"-1234567890123456", true, F::KeptAsText, 0},
      {"+0001234567890123456", true, F::KeptAsText, 0},
      {"123456789012345", true, F::Number, 123456789012345.0},
      {"0000000000000000000123", true, F::Number, 123},
      {"1234567890123456.5", true, F::Number, 1234567890123456.5},
      {"1e20", true, F::Number, 1e20},
      {"Infinity", false, F::NonFinite, 0},
      {"-Infinity", false, F::NonFinite, 0},
      {"NaN", false, F::NonFinite, 0},
      {"inf", false, F::NotANumber, 0},
      {"abc", false, F::NotANumber, 0},
      {"12abc", false, F::NotANumber, 0},
      {"1e", false, F::NotANumber, 0},
      {"-", false, F::NotANumber, 0},
      {"", false, F::NotANumber, 0},
  };
  const TLocaleNumberParser parser(QLocale::c());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Text) + (c.LongAsText ? " (long as text)" : ""));
    double value = -1;
    EXPECT_EQ(NumberFateOf(QString::fromLatin1(c.Text), parser, c.LongAsText, value), c.Fate);
    if (c.Fate == F::Number || c.Fate == F::Rounded) EXPECT_EQ(value, c.Value);
  }
}

TEST(NumberFidelity, TheUsersDecimalCommaAndGroupSeparators) {
  const TLocaleNumberParser parser(QLocale(QLocale::German));
  double value = 0;
  EXPECT_EQ(NumberFateOf("3,141592653589793", parser, false, value), TNumberFate::Number);
  EXPECT_EQ(value, 3.141592653589793);
  EXPECT_EQ(NumberFateOf("1.234,5", parser, false, value), TNumberFate::Number);
  EXPECT_EQ(value, 1234.5);
  EXPECT_EQ(NumberFateOf("0,12345678901234567891", parser, false, value), TNumberFate::KeptAsText);
}

}  // namespace
