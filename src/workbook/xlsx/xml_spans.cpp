/*
 * Finds the byte ranges of the elements of one whole part and edits the text around them.
 * ScanXmlSpans runs expat once over the full text while TScan keeps a stack of open elements; each
 * start gets its depth and start-tag range, and each end completes the range of the stack top
 * before the handler sees it. The string helpers work on those ranges: a start tag's prefix, where
 * an end tag begins, setting an attribute in a tag and prefixing writer output. TTextSplices
 * gathers replacements at original offsets and applies them in one ordered pass, so earlier edits
 * never shift later ranges.
 */
#include "workbook/xlsx/xml_spans.h"

#include <expat.h>

#include <algorithm>
#include <exception>

#include "workbook/base/workbook_error.h"

namespace workbook {
namespace {

constexpr char kSeparator = ' ';

// State the expat callbacks reach through the user-data pointer. Stack holds one span per open
// element, so its size is the depth of the innermost one. Parser is filled in after creation
// because the callbacks ask it for byte positions.
struct TScan {
  XML_Parser Parser = nullptr;
  TXmlSpanHandler& Handler;
  const std::string& PartName;
  std::vector<TXmlSpan> Stack;
  std::exception_ptr Error;

  template <class F>
  void Guard(F&& f) {
    // After the first failure every later callback returns at once, keeping the first exception.
    if (Error) return;
    try {
      f();
    } catch (...) {
      Error = std::current_exception();
      XML_StopParser(Parser, XML_FALSE);
    }
  }

  static void Split(const char* name, std::string_view& ns, std::string_view& local) {
    const std::string_view full(name);
    const size_t at = full.find(kSeparator);
    ns = at == std::string_view::npos ? std::string_view() : full.substr(0, at);
    local = at == std::string_view::npos ? full : full.substr(at + 1);
  }

  static void Start(void* data, const XML_Char* name, const XML_Char** attributes) {
    TScan& self = *static_cast<TScan*>(data);
    self.Guard([&] {
      TXmlSpan span;
      Split(name, span.Ns, span.Local);
      // Depth counts the new element itself, so the root, pushed onto an empty stack, gets 1.
      span.Depth = int(self.Stack.size()) + 1;
      span.Begin = size_t(XML_GetCurrentByteIndex(self.Parser));
      // The byte index is where the start tag's "<" stands and the count is the tag's length: "<a
      // x='1'>" at offset 10 has count 9, so StartEnd is 19.
      span.StartEnd = span.Begin + size_t(XML_GetCurrentByteCount(self.Parser));
      self.Stack.push_back(span);
      self.Handler.ElementStart(self.Stack.back(), TXmlAttributes(attributes));
    });
  }
  static void End(void* data, const XML_Char*) {
    TScan& self = *static_cast<TScan*>(data);
    self.Guard([&] {
      // A copy of the stack top: End is set only on the copy handed to the handler, and the
      // stacked span is then popped.
      TXmlSpan span = self.Stack.back();
      const int count = XML_GetCurrentByteCount(self.Parser);
      // The end of an element written as "<a/>" has no text of its own.
      span.End =
          count > 0 ? size_t(XML_GetCurrentByteIndex(self.Parser)) + size_t(count) : span.StartEnd;
      self.Handler.ElementEnd(span);
      self.Stack.pop_back();
    });
  }
  static void Doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    TScan& self = *static_cast<TScan*>(data);
    self.Guard([&] {
      throw TWorkbookError("Invalid XML in " + self.PartName + ": document type declaration");
    });
  }
};

}  // namespace

void ScanXmlSpans(std::string_view text, const std::string& partName, TXmlSpanHandler& handler) {
  // Aggregate order follows TScan's members: no parser yet, the handler, the part name, an empty
  // stack and no error.
  TScan scan{nullptr, handler, partName, {}, nullptr};
  XML_Parser parser = XML_ParserCreateNS(nullptr, kSeparator);
  if (!parser) throw TWorkbookError("Can not create XML parser");
  scan.Parser = parser;
  XML_SetUserData(parser, &scan);
  XML_SetElementHandler(parser, TScan::Start, TScan::End);
  XML_SetStartDoctypeDeclHandler(parser, TScan::Doctype);
  XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
  // One call, so that byte indexes count from the start of the text.
  const XML_Status status =
      text.size() > size_t(INT32_MAX)
          ? XML_STATUS_ERROR
          : XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE);
  // Built before XML_ParserFree, since the error code and line number are read from the parser.
  const std::string message =
      status == XML_STATUS_OK ? std::string()
                              : std::string(XML_ErrorString(XML_GetErrorCode(parser))) +
                                    " at line " + std::to_string(XML_GetCurrentLineNumber(parser));
  XML_ParserFree(parser);
  // A handler's exception takes precedence over the failed status it caused.
  if (scan.Error) std::rethrow_exception(scan.Error);
  if (status != XML_STATUS_OK) throw TWorkbookError("Invalid XML in " + partName + ": " + message);
}

// A colon counts only inside the tag name, before the first space, "/" or ">": "<x:sheet>" gives
// "x:", while "<sheet r:id="1">" gives "" because the colon comes after the name ends.
std::string ElementPrefix(std::string_view text, const TXmlSpan& span) {
  const std::string_view tag = text.substr(span.Begin + 1, span.StartEnd - span.Begin - 1);
  const size_t colon = tag.find(':');
  const size_t nameEnd = tag.find_first_of(" \t\r\n/>");
  if (colon == std::string_view::npos || colon > nameEnd) return {};
  return std::string(tag.substr(0, colon + 1));
}

// Adds prefix after each "<" and after each "</": with "x:", "<c><v>1</v></c>" becomes
// "<x:c><x:v>1</x:v></x:c>". Every "<" gets it, "<?" and "<!" included, so the text is expected to
// hold elements only.
std::string WithPrefix(std::string text, const std::string& prefix) {
  if (prefix.empty()) return text;
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    if (text[i] != '<') continue;
    if (i + 1 < text.size() && text[i + 1] == '/') {
      out += '/';
      ++i;
    }
    out += prefix;
  }
  return out;
}

// With an end tag, End - 1 is that tag's ">", and the last "<" before it is where the tag begins.
size_t EndTagBegin(std::string_view text, const TXmlSpan& span) {
  return span.End == span.StartEnd ? span.End : text.rfind('<', span.End - 1);
}

// Replaces only the five markup characters; control characters and non-ASCII bytes pass unchanged.
std::string EscapeXml(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string SetTagAttribute(std::string_view tag, std::string_view name, std::string_view value) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  // Attribute names follow white space and precede "=" (white space allowed
  // around it); values are quoted with " or '.
  for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    if (at == 0 || !isSpace(tag[at - 1])) continue;
    size_t p = at + name.size();
    while (p < tag.size() && isSpace(tag[p])) ++p;
    if (p >= tag.size() || tag[p] != '=') continue;
    ++p;
    while (p < tag.size() && isSpace(tag[p])) ++p;
    if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) continue;
    const size_t close = tag.find(tag[p], p + 1);
    // An unterminated value stops the search, and the attribute is appended as if the tag lacked
    // it.
    if (close == std::string_view::npos) break;
    return std::string(tag.substr(0, p + 1)) + EscapeXml(value) + std::string(tag.substr(close));
  }
  // No match: the attribute goes before ">" or "/>", so "<a x="1"/>" becomes "<a x="1" n="v" />"
  // and "<a>" becomes "<a n="v">".
  size_t end = tag.size() - 1;  // the ">"
  if (end > 0 && tag[end - 1] == '/') --end;
  std::string out(tag.substr(0, end));
  if (!out.empty() && !isSpace(out.back())) out += ' ';
  out += std::string(name) + "=\"" + EscapeXml(value) + "\"";
  if (tag[end] == '/') out += ' ';
  out += tag.substr(end);
  return out;
}

// Offsets refer to the original text, never to the result of earlier replacements; nothing is
// checked until Apply.
void TTextSplices::Replace(size_t begin, size_t end, std::string text) {
  FSplices.push_back({begin, end, std::move(text)});
}

// A stable sort by Begin keeps insertions at one offset in the order they were recorded. Each
// splice copies the untouched original up to its Begin, then its text, and resumes at its End: on
// "abcdef", (1,2,"X") and (4,4,"Y") give "aXcdYef".
std::string TTextSplices::Apply(std::string_view original) const {
  std::vector<const TSplice*> order;
  for (const TSplice& s : FSplices) order.push_back(&s);
  std::stable_sort(order.begin(), order.end(),
                   [](const TSplice* a, const TSplice* b) { return a->Begin < b->Begin; });
  std::string out;
  out.reserve(original.size() + 256);
  size_t at = 0;
  for (const TSplice* s : order) {
    // A Begin before the previous splice's End means two ranges overlap; a Begin equal to it is
    // allowed.
    if (s->Begin < at) throw TWorkbookError("Overlapping changes of one XML part");
    out.append(original.substr(at, s->Begin - at));
    out += s->Text;
    at = s->End;
  }
  out.append(original.substr(at));
  return out;
}

}  // namespace workbook
