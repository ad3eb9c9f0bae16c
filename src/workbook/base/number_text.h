#pragma once
// Number texts of the workbook: the general form with 15 significant digits
// that the xlsx parts and the get-as-text operation use.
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
// scaled / 10^decimals (decimals 0..9) in the same form, without going
// through a double: the cell store keeps such numbers as scaled integers.
char* FormatScaled(int64_t scaled, int decimals, char* out, char decimalSeparator = '.');
char* FormatInteger(int64_t value, char* out);

std::string NumberText(double value, char decimalSeparator = '.');

}  // namespace workbook
