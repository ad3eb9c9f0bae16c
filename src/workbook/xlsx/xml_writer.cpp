/*
 * Implements TXmlWriter's buffered output: each write reserves room in FBuffer, fills it through a
 * raw pointer and commits the new fill level, and Flush hands the filled bytes to the sink and
 * adds their number to FFlushed. Escaping works in chunks of at most kChunk input units with
 * kMaxPerUnit bytes reserved for each, so one reservation covers a chunk's worst case and the
 * inner loops write without bounds checks. Start records where its tag began so the close calls
 * can refuse an overlong start tag. ASCII goes through a lookup table; UTF-16 is paired into
 * UTF-8.
 */
#include "workbook/xlsx/xml_writer.h"

#include <algorithm>

#include "workbook/base/number_text.h"
#include "workbook/base/workbook_error.h"

namespace workbook {
namespace {

// Starting buffer size; Grow enlarges it only for a single reservation larger than this.
constexpr size_t kBufferSize = 256 * 1024;
constexpr size_t kChunk = 1024;  // units escaped per reservation
constexpr size_t kMaxPerUnit =
    8;  // longest output of one unit ("&quot;", "_xD800_", 4 UTF-8 bytes)

// 0: written as is; 1: needs a look in EscapeUnit.
struct TAsciiClass {
  uint8_t Special[128];
  constexpr TAsciiClass() : Special() {
    // Tab, LF and CR are marked along with the other control characters, so PutSpecial can pick
    // between a literal and a character reference.
    for (int c = 0; c < 0x20; ++c) Special[c] = 1;
    Special['&'] = Special['<'] = Special['>'] = Special['"'] = Special['\''] = 1;
  }
};
constexpr TAsciiClass kAscii;

// Always seven bytes with four upper-case hex digits of the low 16 bits: 0x01 gives "_x0001_".
char* PutHexEscape(char* p, unsigned c) {
  static const char kHex[] = "0123456789ABCDEF";
  *p++ = '_';
  *p++ = 'x';
  *p++ = kHex[c >> 12 & 15];
  *p++ = kHex[c >> 8 & 15];
  *p++ = kHex[c >> 4 & 15];
  *p++ = kHex[c & 15];
  *p++ = '_';
  return p;
}

// Only called for characters kAscii marks. LF and tab stay literal in text but become references
// inside a value; CR is a reference in both; any other control character falls to the _xHHHH_
// form.
char* PutSpecial(char* p, char c, bool attribute) {
  auto put = [&p](const char* s) {
    const size_t n = std::strlen(s);
    std::memcpy(p, s, n);
    return p + n;
  };
  switch (c) {
    case '&':
      return put("&amp;");
    case '<':
      return put("&lt;");
    case '>':
      return put("&gt;");
    case '"':
      return put("&quot;");
    case '\'':
      return put("&apos;");
    case '\r':
      return put("&#13;");
    case '\n':
      if (attribute) return put("&#10;");
      *p++ = c;
      return p;
    case '\t':
      if (attribute) return put("&#9;");
      *p++ = c;
      return p;
    default:
      return PutHexEscape(p, static_cast<unsigned char>(c));
  }
}

// Takes code points from 0x80 up, as ASCII never arrives here: U+20AC is below 0x10000 and gives
// the bytes E2 82 AC.
char* PutUtf8(char* p, char32_t c) {
  if (c < 0x800) {
    *p++ = static_cast<char>(0xC0 | c >> 6);
    *p++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *p++ = static_cast<char>(0xE0 | c >> 12);
    *p++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
    *p++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *p++ = static_cast<char>(0xF0 | c >> 18);
    *p++ = static_cast<char>(0x80 | (c >> 12 & 0x3F));
    *p++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
    *p++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return p;
}

// Escapes UTF-16 units; a surrogate pair split by the chunk end is handled by
// leaving its high half for the next chunk (the caller passes it back in).
template <class Unit>
size_t EscapeUtf16(const Unit& unitAt, size_t length, bool attribute, char*& p) {
  // Returns the units consumed, which is always length. A pair D83D DE00 combines to 0x10000 +
  // (0x3D << 10) + 0x200 = 0x1F600 and is written as four bytes.
  size_t i = 0;
  while (i < length) {
    const char16_t c = unitAt(i);
    if (c < 0x80) {
      if (kAscii.Special[c])
        p = PutSpecial(p, static_cast<char>(c), attribute);
      else
        *p++ = static_cast<char>(c);
    } else if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 < length) {
        const char16_t low = unitAt(i + 1);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          p = PutUtf8(p, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
          i += 2;
          continue;
        }
      }
      // A high surrogate without a low one after it in the given units is escaped alone; callers
      // shorten chunks so a pair is not split at a chunk end.
      p = PutHexEscape(p, c);
    } else if ((c >= 0xDC00 && c <= 0xDFFF) || c >= 0xFFFE) {
      p = PutHexEscape(p, c);
    } else {
      p = PutUtf8(p, c);
    }
    ++i;
  }
  return i;
}

}  // namespace

TXmlWriter::TXmlWriter(Sink sink) : FSink(std::move(sink)), FBuffer(kBufferSize) {}

// Flushes first so the whole buffer is free; it grows only when n exceeds its size, so a
// reservation of 8 * 1024 bytes never enlarges the 256 KiB buffer.
void TXmlWriter::Grow(size_t n) {
  Flush();
  if (FBuffer.size() < n) FBuffer.resize(n);
}

void TXmlWriter::Flush() {
  if (FUsed == 0) return;
  FSink(FBuffer.data(), FUsed);
  // FFlushed keeps BytesWritten counting across flushes, which the start-tag length check relies
  // on.
  FFlushed += FUsed;
  FUsed = 0;
}

void TXmlWriter::Declaration() {
  Put("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r");
}

void TXmlWriter::Raw(std::string_view text) {
  Put(text);
}

void TXmlWriter::Start(std::string_view name) {
  // Records the byte position of "<" and resets the attribute count for the new tag.
  FTagStart = BytesWritten();
  FAttributes = 0;
  Put('<');
  Put(name);
}

void TXmlWriter::OpenAttribute(std::string_view name) {
  // Only the first attribute writes a space after the name; each value ends in a quote and a
  // space, so the next attribute and the closing ">" follow that space, as in "<c r="A1" t="s" >".
  if (FAttributes++ == 0) Put(' ');
  Put(name);
  Put("=\"");
}

void TXmlWriter::Attribute(std::string_view name, std::string_view utf8Value) {
  OpenAttribute(name);
  EscapeUtf8(utf8Value, true);
  Put("\" ");
}

void TXmlWriter::Attribute(std::string_view name, std::u16string_view value) {
  OpenAttribute(name);
  size_t done = 0;
  while (done < value.size()) {
    size_t n = std::min(kChunk, value.size() - done);
    // Keep a surrogate pair in one chunk.
    if (done + n < value.size() && value[done + n - 1] >= 0xD800 && value[done + n - 1] <= 0xDBFF)
      --n;
    if (n == 0) n = 1;
    char* p = Reserve(n * kMaxPerUnit);
    const char16_t* units = value.data() + done;
    EscapeUtf16([units](size_t i) { return units[i]; }, n, true, p);
    Commit(p);
    done += n;
  }
  Put("\" ");
}

void TXmlWriter::Attribute(std::string_view name, int64_t value) {
  OpenAttribute(name);
  // Room for the number text plus the closing quote and trailing space, committed in one step.
  char* p = Reserve(kNumberTextMax + 2);
  p = FormatInteger(value, p);
  *p++ = '"';
  *p++ = ' ';
  Commit(p);
}

void TXmlWriter::AttributeNumber(std::string_view name, double value) {
  OpenAttribute(name);
  char* p = Reserve(kNumberTextMax + 2);
  p = FormatNumber(value, p);
  *p++ = '"';
  *p++ = ' ';
  Commit(p);
}

void TXmlWriter::AttributeRaw(std::string_view name, std::string_view value) {
  OpenAttribute(name);
  Put(value);
  Put("\" ");
}

void TXmlWriter::CheckStartTag() {
  // Measured from the "<" that Start recorded, so a tag spread over a flush still counts whole; a
  // start tag over 32767 bytes fails when it is closed.
  if (BytesWritten() - FTagStart > kMaxStartTag) throw TWorkbookError("Write XML buffer owerflow");
}

void TXmlWriter::CloseStart() {
  CheckStartTag();
  Put(">\r");
}

void TXmlWriter::CloseStartInline() {
  CheckStartTag();
  Put('>');
}

void TXmlWriter::CloseEmpty() {
  CheckStartTag();
  Put("/>\r");
}

void TXmlWriter::End(std::string_view name) {
  // The 4 extra bytes are "</", ">" and the CR.
  char* p = Reserve(name.size() + 4);
  *p++ = '<';
  *p++ = '/';
  std::memcpy(p, name.data(), name.size());
  p += name.size();
  *p++ = '>';
  *p++ = '\r';
  Commit(p);
}

void TXmlWriter::TextElement(std::string_view name, std::u16string_view text) {
  Start(name);
  CloseStartInline();
  Text(text);
  End(name);
}

void TXmlWriter::TextElement(std::string_view name, std::string_view utf8Text) {
  Start(name);
  CloseStartInline();
  Text(utf8Text);
  End(name);
}

void TXmlWriter::TextElementRaw(std::string_view name, std::string_view text) {
  Start(name);
  CloseStartInline();
  Put(text);
  End(name);
}

void TXmlWriter::Text(std::u16string_view text) {
  TextUtf16(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void TXmlWriter::TextUtf16(const uint8_t* data, size_t length) {
  size_t done = 0;
  while (done < length) {
    size_t n = std::min(kChunk, length - done);
    // The bytes may not be aligned for char16_t, so each unit is copied out with memcpy rather
    // than read through a pointer.
    auto unitAt = [data, done](size_t i) {
      char16_t c;
      std::memcpy(&c, data + 2 * (done + i), 2);
      return c;
    };
    // Same pairing rule as in Attribute; n > 1 keeps a chunk from shrinking to nothing.
    if (done + n < length && unitAt(n - 1) >= 0xD800 && unitAt(n - 1) <= 0xDBFF && n > 1) --n;
    char* p = Reserve(n * kMaxPerUnit);
    EscapeUtf16(unitAt, n, false, p);
    Commit(p);
    done += n;
  }
}

// Each byte is one code point: ASCII as in the other paths, and from 0x80 up two UTF-8 bytes, so
// 0xE9 gives C3 A9.
void TXmlWriter::TextLatin1(const uint8_t* data, size_t length) {
  size_t done = 0;
  while (done < length) {
    const size_t n = std::min(kChunk, length - done);
    char* p = Reserve(n * kMaxPerUnit);
    for (size_t i = 0; i < n; ++i) {
      const uint8_t c = data[done + i];
      if (c < 0x80) {
        if (kAscii.Special[c])
          p = PutSpecial(p, static_cast<char>(c), false);
        else
          *p++ = static_cast<char>(c);
      } else {
        *p++ = static_cast<char>(0xC0 | c >> 6);
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    Commit(p);
    done += n;
  }
}

void TXmlWriter::Text(std::string_view utf8Text) {
  EscapeUtf8(utf8Text, false);
}

// Bytes from 0x80 up are copied unchanged, so a multi-byte sequence split by a chunk boundary
// still comes out whole; only marked ASCII is replaced.
void TXmlWriter::EscapeUtf8(std::string_view utf8Text, bool attribute) {
  size_t done = 0;
  while (done < utf8Text.size()) {
    const size_t n = std::min(kChunk, utf8Text.size() - done);
    char* p = Reserve(n * kMaxPerUnit);
    for (size_t i = 0; i < n; ++i) {
      const unsigned char c = static_cast<unsigned char>(utf8Text[done + i]);
      if (c < 0x80 && kAscii.Special[c])
        p = PutSpecial(p, static_cast<char>(c), attribute);
      else
        *p++ = static_cast<char>(c);
    }
    Commit(p);
    done += n;
  }
}

}  // namespace workbook
