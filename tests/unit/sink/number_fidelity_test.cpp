// What each number text of a number column becomes: a double that reads back
// as its digits, the nearest double of a whole number beyond 2^53, or a text.
#include <gtest/gtest.h>

#include <QLocale>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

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
      {"0.1", false, F::Number, 0.1},
      {"123.45", false, F::Number, 123.45},
      {"2.5e-3", false, F::Number, 2.5e-3},
      {"-1.5e+22", false, F::Number, -1.5e22},
      {"9.87654321098765e-23", false, F::Number, 9.87654321098765e-23},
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

// Every number text of the forms the sources write reads as the very double
// the standard library reads: whole numbers, decimals of few digits in any
// position of the point, with and without exponents, and shortest texts of
// doubles.
TEST(NumberFidelity, ValuesAreTheDoublesTheTextsRead) {
  const TLocaleNumberParser parser(QLocale::c());
  std::mt19937_64 random(31);
  char text[64];
  for (int i = 0; i < 200000; ++i) {
    const uint64_t digits = random() % 1000000000000000000ull;
    const int keep = 1 + int(random() % 18);
    std::string mantissa = std::to_string(digits).substr(0, size_t(keep));
    const int point = int(random() % (mantissa.size() + 1));
    if (point < int(mantissa.size())) mantissa.insert(size_t(point), ".");
    if (mantissa.front() == '.') mantissa.insert(0, "0");
    const char* sign = random() % 4 == 0 ? "-" : "";
    switch (random() % 3) {
      case 0:
        std::snprintf(text, sizeof text, "%s%s", sign, mantissa.c_str());
        break;
      case 1:
        std::snprintf(text, sizeof text, "%s%se%d", sign, mantissa.c_str(),
                      int(random() % 61) - 30);
        break;
      default: {
        const double d = double(random() >> 11) / double(1ull << (random() % 60));
        *std::to_chars(text, text + sizeof text - 1, random() % 2 ? d : 1 / (d + 1)).ptr = '\0';
      }
    }
    SCOPED_TRACE(text);
    double expected = 0;
    const char* begin = text;
    std::from_chars(begin, begin + std::strlen(begin), expected);
    double value = 0;
    const TNumberFate fate = NumberFateOf(QString::fromLatin1(text), parser, false, value);
    if (fate != TNumberFate::Number && fate != TNumberFate::Rounded) continue;
    ASSERT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << value << " " << expected;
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
