#include "sink/number_fidelity.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// A number text taken apart: its ASCII form for from_chars, the count of its
// significant digits (leading and trailing zeros left out) and the power of
// ten of the last of them. The buffers are kept from one value to the next
// (thread_local below), so a row loop does not allocate.
struct TDecimal {
  std::string Ascii;  // the text with '.' as its point
  size_t Begin = 0;   // of the digits in Ascii (after a sign)
  size_t MantissaEnd = 0;
  int Significant = 0;  // 0 for zero
  long Exponent = 0;    // value = significant digits x 10^Exponent
  bool PlainInteger = false;
  int IntegerDigits = 0;  // of a plain integer, leading zeros left out

  // The significant digits, for the texts of more than 15 of them.
  void Digits(std::string& out) const {
    out.clear();
    for (size_t i = Begin; i < MantissaEnd; ++i)
      if (Ascii[i] != '.') out += Ascii[i];
    const size_t first = out.find_first_not_of('0');
    out.erase(0, first);
    out.resize(size_t(Significant));
  }
};

bool ReadDecimal(std::u16string_view text, char16_t point, TDecimal& d) {
  const size_t n = text.size();
  d.Ascii.resize(n);
  char* out = d.Ascii.data();
  size_t i = 0;
  if (i < n && (text[i] == u'-' || text[i] == u'+')) out[i] = char(text[i]), ++i;
  d.Begin = i;
  long digits = 0, fractionDigits = 0;
  long firstNonZero = -1, lastNonZero = -1;
  bool seenPoint = false;
  for (; i < n; ++i) {
    const char16_t c = text[i];
    if (c >= u'0' && c <= u'9') {
      if (c != u'0') {
        if (firstNonZero < 0) firstNonZero = digits;
        lastNonZero = digits;
      }
      ++digits;
      if (seenPoint) ++fractionDigits;
      out[i] = char(c);
    } else if (c == point && point != 0 && !seenPoint) {
      seenPoint = true;
      out[i] = '.';
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  d.MantissaEnd = i;
  long exponent = 0;
  bool hasExponent = false;
  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    hasExponent = true;
    out[i++] = 'e';
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
      negative = text[i] == u'-';
      out[i] = char(text[i]);
      ++i;
    }
    const size_t start = i;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
      out[i] = char(text[i]);
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - u'0');
    }
    if (i == start) return false;
    if (negative) exponent = -exponent;
  }
  if (i != n) return false;
  d.PlainInteger = !seenPoint && !hasExponent;
  if (firstNonZero < 0) {  // zero
    d.Significant = 0;
    d.Exponent = 0;
    d.IntegerDigits = 0;
    return true;
  }
  d.Significant = int(lastNonZero - firstNonZero + 1);
  d.Exponent = exponent - fractionDigits + (digits - 1 - lastNonZero);
  d.IntegerDigits = d.PlainInteger ? int(digits - firstNonZero) : 0;
  return true;
}

// The significant digits of a double's shortest round-trip text, written to
// `digits` (room for 17), and the power of ten of the last of them.
std::string_view ShortestDigits(double value, char* digits, long& exponent) {
  char buffer[64];
  const char* end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
  const char* p = buffer;
  if (*p == '-') ++p;
  size_t count = 0;
  long fraction = 0;
  bool seenPoint = false;
  for (; p < end && *p != 'e'; ++p) {
    if (*p == '.') {
      seenPoint = true;
      continue;
    }
    digits[count++] = *p;
    if (seenPoint) ++fraction;
  }
  long e = 0;
  if (p < end) std::from_chars(p[1] == '+' ? p + 2 : p + 1, end, e);
  // Scientific form: one leading digit, never zero for a value that is not.
  size_t trailing = 0;
  while (count > 1 && digits[count - 1] == '0') --count, ++trailing;
  exponent = e - fraction + long(trailing);
  return {digits, count};
}

// Whether a whole double holds exactly the whole number digits x 10^exponent.
bool HoldsWhole(double value, const std::string& digits, long exponentOfDigits) {
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0);
  if (result.ec != std::errc()) return false;
  std::string_view exact(buffer, size_t(result.ptr - buffer));
  if (!exact.empty() && exact.front() == '-') exact.remove_prefix(1);
  if (exact.size() != digits.size() + size_t(exponentOfDigits)) return false;
  if (exact.substr(0, digits.size()) != digits) return false;
  return exact.find_first_not_of('0', digits.size()) == std::string_view::npos;
}

bool IsNonFiniteText(const QString& text) {
  // Most texts are numbers: their first character settles it.
  if (text.isEmpty() || (text.front() != u'N' && text.front() != u'I' && text.front() != u'-'))
    return false;
  switch (text.size()) {
    case 3:
      return text == QLatin1String("NaN");
    case 8:
      return text == QLatin1String("Infinity");
    case 9:
      return text == QLatin1String("-Infinity");
    default:
      return false;
  }
}

// Powers of ten a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A decimal of at most 15 digits in all and a power of ten a double holds
// exactly (123.45, -0.5, 2.5e-3): both the digits and the power are exact
// doubles, so one multiplication or division gives the correctly rounded
// value, the very double from_chars would read. Sets value and returns true
// for such a text only.
bool FewDigitsDecimal(const TDecimal& d, const char* begin, const char* end, double& value) {
  const bool negative = *begin == '-';
  const char* p = begin + (negative || *begin == '+' ? 1 : 0);
  const char* digitsEnd = d.Ascii.data() + d.MantissaEnd;
  uint64_t mantissa = 0;
  int digits = 0;
  long fraction = 0;
  bool seenPoint = false;
  for (; p < digitsEnd; ++p) {
    if (*p == '.') {
      seenPoint = true;
      continue;
    }
    if (++digits > 15) return false;
    mantissa = mantissa * 10 + uint64_t(*p - '0');
    if (seenPoint) ++fraction;
  }
  long exponent = -fraction;
  if (p < end) {  // 'e', an optional sign, digits
    ++p;
    const bool negativeExponent = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    long e = 0;
    for (; p < end; ++p) {
      e = e * 10 + (*p - '0');
      if (e > 100) return false;
    }
    exponent += negativeExponent ? -e : e;
  }
  if (exponent < -22 || exponent > 22) return false;
  const double magnitude = exponent < 0 ? double(mantissa) / kExactPowers[-exponent]
                                        : double(mantissa) * kExactPowers[exponent];
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

TNumberFate NumberFateOf(const QString& text, const TLocaleNumberParser& parser,
                         bool longNumbersAsText, double& value) {
  if (IsNonFiniteText(text)) return TNumberFate::NonFinite;
  const std::u16string_view view(reinterpret_cast<const char16_t*>(text.utf16()),
                                 size_t(text.size()));
  thread_local TDecimal d;
  if (!ReadDecimal(view, parser.DecimalPoint(), d))
    return parser.Parse(text, value) ? TNumberFate::Number : TNumberFate::NotANumber;
  const char* begin = d.Ascii.data();
  const char* end = begin + d.Ascii.size();
  if (*begin == '+') ++begin;  // from_chars takes no plus sign
  if (d.PlainInteger && d.IntegerDigits <= 15 && end - begin <= 18) {
    // A whole number of at most 15 digits (leading zeros aside): a double
    // holds it exactly, so it is the number its digits make.
    const bool negative = *begin == '-';
    uint64_t whole = 0;
    for (const char* p = begin + (negative ? 1 : 0); p < end; ++p) whole = whole * 10 + (*p - '0');
    value = negative ? -double(whole) : double(whole);
    return TNumberFate::Number;
  }
  if (FewDigitsDecimal(d, begin, end, value)) return TNumberFate::Number;
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (error != std::errc() || stop != end) return TNumberFate::KeptAsText;
  if (d.Significant == 0) return TNumberFate::Number;
  const bool longInteger = d.PlainInteger && d.IntegerDigits > 15;
  if (!longInteger && d.Significant <= 15) return TNumberFate::Number;
  if (longInteger && longNumbersAsText) return TNumberFate::KeptAsText;
  if (!longInteger) {
    // The shortest text of the double itself, as the sources write floating
    // values: it reads back as exactly these digits.
    char shortest[32];
    const auto written = std::to_chars(shortest, shortest + sizeof shortest, value);
    if (written.ec == std::errc() && std::string_view(shortest, size_t(written.ptr - shortest)) ==
                                         std::string_view(begin, size_t(end - begin)))
      return TNumberFate::Number;
  }
  thread_local std::string digits;
  d.Digits(digits);
  if (!longInteger) {
    char buffer[32];
    long exponent = 0;
    if (ShortestDigits(value, buffer, exponent) == digits && exponent == d.Exponent)
      return TNumberFate::Number;
    if (d.Exponent < 0 || longNumbersAsText) return TNumberFate::KeptAsText;
  }
  return HoldsWhole(value, digits, d.Exponent) ? TNumberFate::Number : TNumberFate::Rounded;
}
