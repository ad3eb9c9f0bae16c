#pragma once
// XML text production shared by every xlsx part. It keeps the package's text
// rules in one place:
//   - the declaration line, every line ended by a carriage return alone, no
//     indentation;
//   - a start tag is "<name>" without attributes and "<name a="1" b="2" >"
//     with them; an element without children closes as "/>" (after the same
//     space when it has attributes); an element with text stands on one line;
//   - in text and attribute values " & ' < > become entity references; text
//     is UTF-8; characters XML 1.0 cannot carry (control characters other
//     than tab, CR and LF, lone surrogates, U+FFFE/U+FFFF) are written as the
//     OOXML escape _xHHHH_; a CR in text and CR, LF and tab in attribute
//     values are written as character references so that readers do not
//     normalize them away;
//   - numbers in the general form with 15 significant digits.
// Output collects in a reusable buffer handed to the sink in large pieces;
// nothing is allocated per element. Flush hands out what is left.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace workbook {

class TXmlWriter {
 public:
  using Sink = std::function<void(const char* data, size_t size)>;
  static constexpr size_t kMaxStartTag = 32767;

  explicit TXmlWriter(Sink sink);
  ~TXmlWriter() = default;
  TXmlWriter(const TXmlWriter&) = delete;
  TXmlWriter& operator=(const TXmlWriter&) = delete;

  void Declaration();
  // Writes a fixed text as it is.
  void Raw(std::string_view text);

  // "<name"; attributes follow, then CloseStart, CloseStartInline or CloseEmpty.
  void Start(std::string_view name);
  void Attribute(std::string_view name, std::string_view utf8Value);
  void Attribute(std::string_view name, std::u16string_view value);
  void Attribute(std::string_view name, const char* utf8Value) {
    Attribute(name, std::string_view(utf8Value));
  }
  void Attribute(std::string_view name, int64_t value);
  void Attribute(std::string_view name, int value) { Attribute(name, int64_t{value}); }
  void AttributeNumber(std::string_view name, double value);
  // A value known to need no escaping (cell references, numbers formatted by
  // the caller).
  void AttributeRaw(std::string_view name, std::string_view value);
  void CloseStart();                // ">" and line end
  void CloseStartInline();          // ">" for text content on the same line
  void CloseEmpty();                // "/>" and line end
  void End(std::string_view name);  // "</name>" and line end

  // <name>text</name> on one line.
  void TextElement(std::string_view name, std::u16string_view text);
  void TextElement(std::string_view name, std::string_view utf8Text);
  void TextElementRaw(std::string_view name, std::string_view text);
  // Escaped content of an open element.
  void Text(std::u16string_view text);
  void Text(std::string_view utf8Text);
  // Latin-1 or native-order UTF-16 characters as the shared-string table keeps them.
  void TextLatin1(const uint8_t* data, size_t length);
  void TextUtf16(const uint8_t* data, size_t length);

  void Flush();
  uint64_t BytesWritten() const { return FFlushed + FUsed; }

  // Makes room for n bytes in the buffer and returns where they go; Commit
  // counts them. For callers that assemble a fixed-shape piece directly.
  char* Reserve(size_t n) {
    if (FBuffer.size() - FUsed < n) Grow(n);
    return FBuffer.data() + FUsed;
  }
  void Commit(char* end) { FUsed = static_cast<size_t>(end - FBuffer.data()); }
  void Put(std::string_view s) {
    char* p = Reserve(s.size());
    std::memcpy(p, s.data(), s.size());
    FUsed += s.size();
  }
  void Put(char c) {
    *Reserve(1) = c;
    ++FUsed;
  }

 private:
  void Grow(size_t n);
  void OpenAttribute(std::string_view name);
  void EscapeUtf8(std::string_view text, bool attribute);
  void CheckStartTag();

  Sink FSink;
  std::vector<char> FBuffer;
  size_t FUsed = 0;
  uint64_t FFlushed = 0;
  uint64_t FTagStart = 0;
  int FAttributes = 0;
};

}  // namespace workbook
