/*
 * Checks the number-to-text routines and the A1 cell naming. NumberText gives the general form
 * with at most fifteen significant digits. FormatExactNumber writes whole numbers below 1E17 digit
 * for digit and other values as the shortest text that reads back to the same double. FormatScaled
 * must agree with the general form. Both buffer writers fill a kNumberTextMax array and return the
 * end of the text, which the tests turn into a string.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>

#include "workbook/base/number_text.h"
#include "workbook/model/cell_reference.h"

using namespace workbook;

// The cases mark the switch points. 0.00001 stays plain but 0.0000099 takes an exponent, and
// 999999999999999 stays plain while 1E15 does not. 123456789.123456789 rounds to fifteen digits,
// giving 123456789.123457.
TEST(NumberText, GeneralFormWithFifteenSignificantDigits) {
  const std::pair<double, const char*> cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {42, "42"},
      {-7, "-7"},
      {0.7, "0.7"},
      {1234.5, "1234.5"},
      {3.14159265359, "3.14159265359"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {-2.0 / 3, "-0.666666666666667"},
      {0.00001, "0.00001"},
      {0.0000123, "0.0000123"},
      {0.0000099, "9.9E-6"},
      {1.5e-6, "1.5E-6"},
      {123456789012345, "123456789012345"},
      {999999999999999.0, "999999999999999"},
      {1e15, "1E15"},
      {1e20, "1E20"},
      {-1.25e20, "-1.25E20"},
      {123456789.123456789, "123456789.123457"},
      {1.7976931348623157e308, "1.79769313486232E308"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(NumberText(value), text) << value;
  // The second argument replaces the decimal point and leaves the sign as it is.
  EXPECT_EQ(NumberText(-1234.5, ','), "-1234,5");
}

TEST(NumberText, CellValuesAreExactWholeNumbersOrShortestRoundTrips) {
  const auto text = [](double value) {
    char buffer[kNumberTextMax];
    return std::string(buffer, FormatExactNumber(value, buffer));
  };
  const std::pair<double, const char*> cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {42, "42"},
      {1234567890123456, "1234567890123456"},
      {-9007199254740993.0, "-9007199254740992"},
      {99999999999999984.0, "99999999999999984"},
      {1e17, "1E17"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1.0 / 3, "0.3333333333333333"},
      {123456789.123456789, "123456789.12345679"},
      {1.5e-7, "1.5E-7"},
      {-2.5e-300, "-2.5E-300"},
      {1.7976931348623157e308, "1.7976931348623157E308"},
      {4.9406564584124654e-324, "5E-324"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(text(value), expected) << value;

  // Every text reads back as the double it was made from.
  uint64_t bits = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 20000; ++i) {
    bits = bits * 6364136223846793005ull + 1442695040888963407ull;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    const std::string written = text(value);
    double back = 0;
    std::from_chars(written.data(), written.data() + written.size(), back);
    // Zero of either sign is written as "0", which reads back as +0.
    ASSERT_EQ(back, value == 0 ? 0.0 : value) << written;
  }
}

TEST(NumberText, ScaledIntegersMatchTheGeneralForm) {
  char buffer[kNumberTextMax];
  const struct {
    int64_t Scaled;
    int Decimals;
    const char* Text;
  } cases[] = {{123450, 2, "1234.5"}, {-5, 2, "-0.05"},   {700, 2, "7"},
               {31416, 4, "3.1416"},  {-1, 4, "-0.0001"}, {2147483647, 4, "214748.3647"}};
  for (const auto& c : cases) {
    EXPECT_EQ(std::string(buffer, FormatScaled(c.Scaled, c.Decimals, buffer)), c.Text);
    EXPECT_EQ(NumberText(static_cast<double>(c.Scaled) / (c.Decimals == 2 ? 100.0 : 10000.0)),
              c.Text);
  }
}

TEST(CellReference, ColumnLettersRollOverLikeASpreadsheet) {
  EXPECT_EQ(CellReference(0, 0), "A1");
  EXPECT_EQ(CellReference(25, 0), "Z1");
  // Letters count in bijective base 26, so column 26 follows Z with AA, and 702 follows ZZ with
  // AAA.
  EXPECT_EQ(CellReference(26, 0), "AA1");
  EXPECT_EQ(CellReference(701, 9), "ZZ10");
  EXPECT_EQ(CellReference(702, 9), "AAA10");
  // Both arguments are zero-based, so the last column and row of the grid give XFD1048576.
  EXPECT_EQ(CellReference(16383, 1048575), "XFD1048576");
}
