#pragma once
// Where the elements of one XML part stand in its text, for the writer that
// changes a few elements of a part it otherwise keeps to the byte (the
// workbook part's sheet list, a style list's new entries, a sheet's appended
// rows). The part is parsed whole with expat under the rules of xml_reader.h
// (namespaces processed, no document type declaration); a handler receives
// every element with its depth (the root is 1), its namespace and local name,
// and its byte offsets: Begin..StartEnd is the start tag, Begin..End the whole
// element (for an element written as "<a/>" StartEnd and End are the same).
//
// The text edits themselves: TTextSplices collects replacements of byte
// ranges of the original and applies them in one pass.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/xlsx/xml_reader.h"
#include "workbook/xlsx/xml_writer.h"

namespace workbook {

struct TXmlSpan {
  int Depth = 0;
  std::string_view Ns;
  std::string_view Local;
  size_t Begin = 0;
  size_t StartEnd = 0;
  size_t End = 0;  // valid in ElementEnd only
};

class TXmlSpanHandler {
 public:
  virtual ~TXmlSpanHandler() = default;
  virtual void ElementStart(const TXmlSpan& span, const TXmlAttributes& attributes) = 0;
  virtual void ElementEnd(const TXmlSpan& span) = 0;
};

// Malformed XML raises TWorkbookError naming partName.
void ScanXmlSpans(std::string_view text, const std::string& partName, TXmlSpanHandler& handler);

// The prefix ("x:" or "") an element's start tag was written with.
std::string ElementPrefix(std::string_view text, const TXmlSpan& span);

// A start tag (the text from "<" to ">") with the attribute name set to value
// (escaped here): its value replaced when the tag has it, else the attribute
// added before the tag's end.
std::string SetTagAttribute(std::string_view tag, std::string_view name, std::string_view value);

// Where the end tag of an element begins (its End for "<a/>").
size_t EndTagBegin(std::string_view text, const TXmlSpan& span);

// Text made by our writers (elements of one namespace, no prefix) given the
// prefix of the part it goes into. Our texts escape every "<" in content, so
// each "<" starts a tag.
std::string WithPrefix(std::string text, const std::string& prefix);

// Collects what an TXmlWriter produces into a text.
template <class F>
std::string XmlText(F&& write) {
  std::string out;
  TXmlWriter xml([&out](const char* data, size_t size) { out.append(data, size); });
  write(xml);
  xml.Flush();
  return out;
}

// Text escaped for an attribute value or text content.
std::string EscapeXml(std::string_view utf8);

class TTextSplices {
 public:
  // Replaces original[begin, end) with text; an empty range inserts.
  void Replace(size_t begin, size_t end, std::string text);
  bool Empty() const { return FSplices.empty(); }
  // The original with every replacement made; ranges may not overlap.
  std::string Apply(std::string_view original) const;

 private:
  struct TSplice {
    size_t Begin, End;
    std::string Text;
  };
  std::vector<TSplice> FSplices;
};

}  // namespace workbook
