// Texts of numbers under number format codes, as a spreadsheet shows them.
#include <gtest/gtest.h>

#include "workbook/base/text_util.h"
#include "workbook/inspect/number_format_text.h"

using namespace workbook;

namespace {

// One expectation: a value, a format code, and the UTF-8 text it must give.
struct TCase {
  double Value;
  const char* Code;
  const char* Expected;
};

// The default symbols give "." as decimal separator and "," as group separator, as the first cases
// show. The result is converted to UTF-8 for comparison.
std::string Format(double value, const char* code, TNumberFormatSymbols symbols = {}) {
  return ToUtf8(FormatNumberText(value, code, symbols));
}

TEST(NumberFormatText, NumbersUnderNumericCodes) {
  // A comma between digit places groups thousands, so "0,000" gives "0,005". Each trailing comma
  // divides by a thousand, so 1234567 under "#,##0," gives "1,235". "_)" leaves a space the width
  // of ")", and "?" pads with a space.
  const TCase cases[] = {
      {1234.5, "General", "1234.5"},
      {1234.5, "", "1234.5"},
      {1234.567, "0", "1235"},
      {0.5, "0.00", "0.50"},
      {-1234.5, "#,##0.00", "-1,234.50"},
      {1234567, "#,##0", "1,234,567"},
      {5, "0,000", "0,005"},
      {0.5, "#.##", ".5"},
      {2.5, "0.0#", "2.5"},
      {2.5, "0.??", "2.5 "},
      {0.256, "0%", "26%"},
      {0.25, "0.00%", "25.00%"},
      {12345.678, "0.00E+00", "1.23E+04"},
      {0.00012, "0.00E+00", "1.20E-04"},
      {12345, "##0.0E+0", "12.3E+3"},
      {1234567, "#,##0,", "1,235"},
      {1234567, "0.0,,\" M\"", "1.2 M"},
      {-5, "0;(0)", "(5)"},
      {0, "0;-0;\"zero\"", "zero"},
      {5, "\"$\"#,##0_);(\"$\"#,##0)", "$5 "},
      {5, "[$€-407] 0.00", "€ 5.00"},
      {-5, "[Red]0.0", "-5.0"},
      {42, "000-000", "000-042"},
      {-0.001, "0", "0"},
      {3, "0 \"items\"", "3 items"},
      {1.5, "General\" kg\"", "1.5 kg"},
      {1.5, "# ?/?", "1.5"},        // fractions: the general form
      {150, "[>100]0;0.0", "150"},  // conditions: the general form
  };
  for (const TCase& c : cases) EXPECT_EQ(Format(c.Value, c.Code), c.Expected) << c.Code;
}

TEST(NumberFormatText, RegionalSeparators) {
  // The fields are the decimal separator, the group separator and the 1904 date flag, so
  // 1234567.891 gives "1.234.567,89".
  const TNumberFormatSymbols german{u',', u'.', false};
  EXPECT_EQ(Format(1234567.891, "#,##0.00", german), "1.234.567,89");
  EXPECT_EQ(Format(2.5, "General", german), "2,5");
}

TEST(NumberFormatText, DatesAndTimes) {
  // Serials count days in the 1900 system, with serial 0 shown as day 00. "[h]" counts elapsed
  // hours, so 1.5 days give 36.
  const TCase cases[] = {
      {45000, "yyyy-mm-dd", "2023-03-15"},
      {45000, "d-mmm-yy", "15-Mar-23"},
      {45000, "dddd, mmmm d", "Wednesday, March 15"},
      {45000, "mmmmm", "M"},
      {45000.75, "m/d/yy h:mm", "3/15/23 18:00"},
      {45000.75, "h:mm AM/PM", "6:00 PM"},
      {45000.25, "hh:mm:ss a/p", "06:00:00 a"},
      {0.5 + 1.5 / 86400, "h:mm:ss.0", "12:00:01.5"},
      {1.5, "[h]:mm:ss", "36:00:00"},
      {0.0208333333333, "[mm]:ss", "30:00"},
      {61, "yyyy-mm-dd", "1900-03-01"},
      {60, "yyyy-mm-dd", "1900-02-29"},  // the 1900 system's day that never was
      {59, "yyyy-mm-dd", "1900-02-28"},
      {0, "yyyy-mm-dd", "1900-01-00"},
      {1, "ddd", "Sun"},
      {0.999999999, "h:mm:ss", "0:00:00"},  // rounds into the next day
      {-1, "yyyy-mm-dd", "-1"},             // outside the calendar: the general form
  };
  for (const TCase& c : cases) EXPECT_EQ(Format(c.Value, c.Code), c.Expected) << c.Code;
  // With the 1904 flag set, serial 0 is 1904-01-01. Serial 43538 is the same day as 45000 in the
  // 1900 system, since the two systems are 1462 days apart.
  const TNumberFormatSymbols mac{u'.', u',', true};
  EXPECT_EQ(Format(0, "yyyy-mm-dd", mac), "1904-01-01");
  EXPECT_EQ(Format(43538, "yyyy-mm-dd", mac), "2023-03-15");
}

TEST(NumberFormatText, TextCellsUseTheFourthSection) {
  // "@" in the fourth section stands for the text. A code with a single numeric section leaves the
  // text unchanged.
  EXPECT_EQ(ToUtf8(FormatTextCell(u"abc", "0;0;0;\"<\"@\">\"")), "<abc>");
  EXPECT_EQ(ToUtf8(FormatTextCell(u"abc", "0.00")), "abc");
}

}  // namespace
