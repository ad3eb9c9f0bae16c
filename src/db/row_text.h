#pragma once
// Appending a value's text to a row cursor's UTF-16 buffer: ASCII bytes, bytes
// as hexadecimal digits, and the decimal point turned into the user's
// separator. Inline: they run for every value of every row.
#include <cstddef>
#include <string>

// Each byte of text (ASCII) as one UTF-16 unit.
inline void AppendAscii(const char* text, size_t length, std::u16string& to) {
  const size_t at = to.size();
  to.resize(at + length);
  char16_t* out = to.data() + at;
  for (size_t i = 0; i < length; ++i) out[i] = char16_t(static_cast<unsigned char>(text[i]));
}

// Two upper-case hexadecimal digits for each byte.
inline void AppendHex(const unsigned char* bytes, size_t length, std::u16string& to) {
  static const char16_t kDigits[] = u"0123456789ABCDEF";
  const size_t at = to.size();
  to.resize(at + 2 * length);
  char16_t* out = to.data() + at;
  for (size_t i = 0; i < length; ++i) {
    out[2 * i] = kDigits[bytes[i] >> 4];
    out[2 * i + 1] = kDigits[bytes[i] & 0x0F];
  }
}

// Every "." of to from position at on becomes separator.
inline void LocalizeFrom(size_t at, char16_t separator, std::u16string& to) {
  if (separator == u'.') return;
  for (size_t i = at; i < to.size(); ++i)
    if (to[i] == u'.') to[i] = separator;
}
