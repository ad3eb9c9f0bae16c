#include "sink/number_fidelity.h"

#include <charconv>
#include <string>
#include <string_view>

namespace {

// A number text taken apart: the digits without leading and trailing zeros
// and the power of ten of the last of them. The buffers are kept from one
// value to the next (thread_local below), so a row loop does not allocate.
struct TDecimal {
  std::string Ascii;   // the text with '.' as its point, for from_chars
  std::string Digits;  // significant digits; empty for zero
  long Exponent = 0;   // value = Digits x 10^Exponent
  bool PlainInteger = false;
  int IntegerDigits = 0;  // of a plain integer, leading zeros left out
  std::string All;        // mantissa digits, point left out

  void Clear() {
    Ascii.clear();
    Digits.clear();
    All.clear();
    Exponent = 0;
    PlainInteger = false;
    IntegerDigits = 0;
  }
};

bool ReadDecimal(std::u16string_view text, char16_t point, TDecimal& d) {
  size_t i = 0;
  const size_t n = text.size();
  std::string& all = d.All;
  if (i < n && (text[i] == u'-' || text[i] == u'+')) d.Ascii += char(text[i++]);
  long fractionDigits = 0;
  bool seenPoint = false;
  for (; i < n; ++i) {
    const char16_t c = text[i];
    if (c >= u'0' && c <= u'9') {
      all += char(c);
      if (seenPoint) ++fractionDigits;
    } else if (c == point && point != 0 && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
    d.Ascii += c == point ? '.' : char(c);
  }
  if (all.empty()) return false;
  long exponent = 0;
  bool hasExponent = false;
  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    hasExponent = true;
    d.Ascii += 'e';
    ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
      negative = text[i] == u'-';
      d.Ascii += char(text[i++]);
    }
    const size_t start = i;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
      d.Ascii += char(text[i]);
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - u'0');
    }
    if (i == start) return false;
    if (negative) exponent = -exponent;
  }
  if (i != n) return false;
  size_t first = all.find_first_not_of('0');
  if (first == std::string::npos) return true;  // zero
  size_t last = all.find_last_not_of('0');
  d.Digits.assign(all, first, last - first + 1);
  d.Exponent = exponent - fractionDigits + long(all.size() - 1 - last);
  d.PlainInteger = !seenPoint && !hasExponent;
  if (d.PlainInteger) d.IntegerDigits = int(all.size() - first);
  return true;
}

// The digits of a double's shortest round-trip text in the same form.
void ShortestDigits(double value, std::string& digits, long& exponent) {
  char buffer[64];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
  thread_local std::string all;
  all.clear();
  long e = 0;
  const char* p = buffer;
  if (*p == '-') ++p;
  long fraction = 0;
  bool seenPoint = false;
  for (; p < end && *p != 'e'; ++p) {
    if (*p == '.') {
      seenPoint = true;
      continue;
    }
    all += *p;
    if (seenPoint) ++fraction;
  }
  if (p < end) std::from_chars(p[1] == '+' ? p + 2 : p + 1, end, e);
  const size_t last = all.find_last_not_of('0');
  const size_t first = all.find_first_not_of('0');
  if (first == std::string::npos) {
    digits.clear();
    exponent = 0;
    return;
  }
  digits.assign(all, first, last - first + 1);
  exponent = e - fraction + long(all.size() - 1 - last);
}

// Whether a whole double holds exactly the whole number digits x 10^exponent.
bool HoldsWhole(double value, const TDecimal& d) {
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0);
  if (result.ec != std::errc()) return false;
  std::string_view exact(buffer, size_t(result.ptr - buffer));
  if (!exact.empty() && exact.front() == '-') exact.remove_prefix(1);
  if (exact.size() != d.Digits.size() + size_t(d.Exponent)) return false;
  if (exact.substr(0, d.Digits.size()) != d.Digits) return false;
  return exact.find_first_not_of('0', d.Digits.size()) == std::string_view::npos;
}

}  // namespace

TNumberFate NumberFateOf(const QString& text, const TLocaleNumberParser& parser,
                         bool longNumbersAsText, double& value) {
  if (text == QLatin1String("Infinity") || text == QLatin1String("-Infinity") ||
      text == QLatin1String("NaN"))
    return TNumberFate::NonFinite;
  const std::u16string_view view(reinterpret_cast<const char16_t*>(text.utf16()),
                                 size_t(text.size()));
  thread_local TDecimal d;
  d.Clear();
  if (!ReadDecimal(view, parser.DecimalPoint(), d))
    return parser.Parse(text, value) ? TNumberFate::Number : TNumberFate::NotANumber;
  const char* begin = d.Ascii.data();
  const char* end = begin + d.Ascii.size();
  if (*begin == '+') ++begin;  // from_chars takes no plus sign
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (error != std::errc() || stop != end) return TNumberFate::KeptAsText;
  if (d.Digits.empty()) return TNumberFate::Number;
  if (d.PlainInteger && d.IntegerDigits > 15) {
    if (longNumbersAsText) return TNumberFate::KeptAsText;
    return HoldsWhole(value, d) ? TNumberFate::Number : TNumberFate::Rounded;
  }
  if (d.Digits.size() <= 15) return TNumberFate::Number;
  thread_local std::string shortest;
  long exponent = 0;
  ShortestDigits(value, shortest, exponent);
  if (shortest == d.Digits && exponent == d.Exponent) return TNumberFate::Number;
  if (d.Exponent < 0) return TNumberFate::KeptAsText;
  if (longNumbersAsText) return TNumberFate::KeptAsText;
  return HoldsWhole(value, d) ? TNumberFate::Number : TNumberFate::Rounded;
}
