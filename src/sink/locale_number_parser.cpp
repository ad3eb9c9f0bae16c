#include "sink/locale_number_parser.h"

#include <charconv>
#include <cmath>

namespace {

constexpr int kPlainMaxLength = 64;

}  // namespace

TLocaleNumberParser::TLocaleNumberParser(const QLocale& locale) : FLocale(locale) {
  const QString point = locale.decimalPoint();
  FDecimalPoint = point.size() == 1 ? char16_t(point.at(0).unicode()) : u'\0';
}

bool TLocaleNumberParser::ParsePlain(const QString& text, double& value) const {
  const qsizetype length = text.size();
  if (length == 0 || length > kPlainMaxLength) return false;
  char buffer[kPlainMaxLength];
  const char16_t* source = reinterpret_cast<const char16_t*>(text.utf16());
  for (qsizetype i = 0; i < length; ++i) {
    const char16_t ch = source[i];
    // '+' is allowed only after an exponent marker, as from_chars takes no leading plus; misplaced
    // '-' signs are left for from_chars to reject.
    if ((ch >= u'0' && ch <= u'9') || ch == u'-' || ch == u'e' || ch == u'E')
      buffer[i] = char(ch);
    else if (ch == FDecimalPoint)
      buffer[i] = '.';
    else if (ch == u'+' && i > 0 && (source[i - 1] == u'e' || source[i - 1] == u'E'))
      buffer[i] = '+';
    else
      return false;
  }
  const auto [end, error] = std::from_chars(buffer, buffer + length, value);
  return error == std::errc() && end == buffer + length;
}

bool TLocaleNumberParser::Parse(const QString& text, double& value) const {
  if (text.isEmpty()) return false;
  // Texts with group separators, such as "1.234,5" under a comma point, fail the plain path and
  // are read by the locale.
  if (!ParsePlain(text, value)) {
    bool ok = false;
    value = FLocale.toDouble(text, &ok);
    if (!ok) return false;
  }
  return std::isfinite(value);
}
