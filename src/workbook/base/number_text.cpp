/*
 * Turns numbers into text in a caller's buffer. FormatNumber and FormatExactNumber send integral
 * values straight to FormatInteger and otherwise reshape the output of to_chars. FormatScaled
 * splits a scaled integer into its whole and fraction parts. NumberText wraps FormatNumber into a
 * std::string.
 */
#include "workbook/base/number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace workbook {

char* FormatInteger(int64_t value, char* out) {
  return std::to_chars(out, out + kNumberTextMax, value).ptr;
}

char* FormatScaled(int64_t scaled, int decimals, char* out, char decimalSeparator) {
  static constexpr int64_t kPowers[] = {1,      10,      100,      1000,      10000,
                                        100000, 1000000, 10000000, 100000000, 1000000000};
  const int64_t power = kPowers[decimals];
  if (scaled < 0) {
    *out++ = '-';
    scaled = -scaled;
  }
  out = FormatInteger(scaled / power, out);
  int64_t fraction = scaled % power;
  if (fraction == 0) return out;
  int digits = decimals;
  // Trailing fraction zeros are dropped: scaled 12500 with 3 decimals gives whole 12 and fraction
  // 500, which shrinks to 5 with one digit, so the result is "12.5".
  while (fraction % 10 == 0) {
    fraction /= 10;
    --digits;
  }
  *out++ = decimalSeparator;
  // Digits are filled right to left, so leading zeros survive: 1005 with 3 decimals gives fraction
  // 5 over 3 places, which is "1.005".
  char* end = out + digits;
  for (char* p = end; p > out;) {
    *--p = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  return end;
}

char* FormatNumber(double value, char* out, char decimalSeparator) {
  if (value == 0 || !std::isfinite(value)) {
    *out++ = '0';
    return out;
  }
  if (std::fabs(value) < 1e15 && value == std::trunc(value))
    return FormatInteger(static_cast<int64_t>(value), out);

  // 15 significant digits: d.dddddddddddddde[+-]xx
  char sci[40];
  // Precision 14 after the point gives 15 significant digits. The digits are then gathered without
  // the point, trailing zeros are trimmed, and the exponent is parsed.
  const char* end =
      std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, 14).ptr;
  const char* p = sci;
  if (*p == '-') {
    *out++ = '-';
    ++p;
  }
  char digits[16];
  int count = 0;
  digits[count++] = *p++;
  if (*p == '.') ++p;
  while (*p != 'e') digits[count++] = *p++;
  ++p;  // 'e'
  int exponent = 0;
  std::from_chars(*p == '+' ? p + 1 : p, end, exponent);
  while (count > 1 && digits[count - 1] == '0') --count;

  // Exponents from -5 to 14 print in fixed form. For 1.5e-3 the digits are "15" and the exponent
  // is -3, which gives "0.", two padding zeros and "15", so "0.0015".
  if (exponent >= -5 && exponent < 15) {
    if (exponent < 0) {
      *out++ = '0';
      *out++ = decimalSeparator;
      for (int i = -1; i > exponent; --i) *out++ = '0';
      std::memcpy(out, digits, count);
      return out + count;
    }
    // The first exponent+1 digits form the whole part, padded with zeros. For 1234.5 the digits
    // are "12345" and the exponent is 3, giving "1234" and then ".5".
    for (int i = 0; i <= exponent; ++i) *out++ = i < count ? digits[i] : '0';
    if (count > exponent + 1) {
      *out++ = decimalSeparator;
      std::memcpy(out, digits + exponent + 1, count - exponent - 1);
      out += count - exponent - 1;
    }
    return out;
  }
  *out++ = digits[0];
  // Outside that range the form is scientific: one digit, the remaining digits after the
  // separator, then "E" and the unpadded exponent, so 1.5e20 gives "1.5E20".
  if (count > 1) {
    *out++ = decimalSeparator;
    std::memcpy(out, digits + 1, count - 1);
    out += count - 1;
  }
  *out++ = 'E';
  return FormatInteger(exponent, out);
}

char* FormatExactNumber(double value, char* out) {
  if (value == 0 || !std::isfinite(value)) {
    *out++ = '0';
    return out;
  }
  if (std::fabs(value) < 1e17 && value == std::trunc(value))
    return FormatInteger(static_cast<int64_t>(value), out);
  // Shortest round trip; to_chars picks fixed or scientific, whichever is
  // shorter, and writes the exponent as "e+08" or "e-07".
  char text[kNumberTextMax];
  const char* end = std::to_chars(text, text + sizeof text, value).ptr;
  const char* p = text;
  while (p < end && *p != 'e') *out++ = *p++;
  // If there is no 'e', to_chars chose fixed notation and the copy is complete. Otherwise the
  // exponent is rewritten: "e+08" becomes "E8" and "e-07" becomes "E-7", with leading zeros
  // dropped as long as one digit remains.
  if (p == end) return out;
  *out++ = 'E';
  ++p;
  if (*p == '-') *out++ = *p;
  ++p;  // the sign
  while (p + 1 < end && *p == '0') ++p;
  while (p < end) *out++ = *p++;
  return out;
}

std::string NumberText(double value, char decimalSeparator) {
  char buffer[kNumberTextMax];
  return std::string(buffer, FormatNumber(value, buffer, decimalSeparator));
}

}  // namespace workbook
