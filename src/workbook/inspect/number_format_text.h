#pragma once
// Text of a number under a spreadsheet number format code, as the inspector's
// formatted cell text shows it. Understood: up to four sections (positive;
// negative; zero; text), digit placeholders 0 # ?, the decimal point,
// thousands separators and scaling commas, percent, scientific notation
// (E+ E-), quoted and escaped literals, _x (a space), *x (no fill), [$sym-lcid]
// currency symbols, colours (ignored), the word General, and dates and times
// (y m d h s, AM/PM and A/P, elapsed [h] [m] [s], fractions of a second) in
// the 1900 or the 1904 date system. Codes with conditions ([>100]) or
// fractions (# ?/?), and dates outside 1900-01-00 .. 9999-12-31, give the
// general form of the number.
#include <string>
#include <string_view>

namespace workbook {

struct TNumberFormatSymbols {
  char16_t DecimalSeparator = u'.';
  char16_t GroupSeparator = u',';
  bool Date1904 = false;
};

std::u16string FormatNumberText(double value, std::string_view code,
                                const TNumberFormatSymbols& symbols);
// A text cell's text under the code: its fourth section with "@" replaced by
// the text, or the text itself when the code has no text section.
std::u16string FormatTextCell(std::u16string_view text, std::string_view code);

}  // namespace workbook
