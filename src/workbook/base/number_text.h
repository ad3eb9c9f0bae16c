#pragma once
// Number texts of the workbook.
// FormatNumber: the general form with 15 significant digits that the
// get-as-text operation and the layout attributes of the xlsx parts use:
//   fixed notation without trailing zeros when 0.00001 <= |v| and at most 15
//   digits stand before the point (0.7, 1234.5, 3.14159265359); scientific
//   notation otherwise (1E20, 1.5E-6); whole numbers in plain decimal.
// Writers pass a buffer of at least kNumberTextMax bytes; the functions return
// the end of what they wrote and never allocate.
#include <cstdint>
#include <string>

namespace workbook {

constexpr int kNumberTextMax = 32;

char* FormatNumber(double value, char* out, char decimalSeparator = '.');
// The value of a number cell in an xlsx part: a whole number below 10^17 in
// plain decimal, exactly; any other number as the shortest text that reads
// back as the same double (at most 17 significant digits, "E" before the
// exponent: 0.1, 1.5E-7, 1.7976931348623157E308). NaN and infinities give "0"
// (a cell never holds them).
char* FormatExactNumber(double value, char* out);
// scaled / 10^decimals (decimals 0..9) in the same form, without going
// through a double: the cell store keeps such numbers as scaled integers.
char* FormatScaled(int64_t scaled, int decimals, char* out, char decimalSeparator = '.');
char* FormatInteger(int64_t value, char* out);

std::string NumberText(double value, char decimalSeparator = '.');

}  // namespace workbook
