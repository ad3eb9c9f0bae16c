/*
 * Drives expat over one package part that arrives in pieces. The constructor makes a
 * namespace-aware parser whose callbacks find the reader through the user-data pointer, split each
 * reported name at the separator and pass it to the handler. Feed may be called any number of
 * times, then Finish once to end the document. An exception a handler throws inside a callback is
 * caught there, kept in FError and the parser stopped; Parse rethrows it once XML_Parse returns.
 * ParseXmlEntry connects this to the ZIP reader's piecewise inflate.
 */
#include "workbook/xlsx/xml_reader.h"

#include <expat.h>

#include <cstring>

#include "workbook/base/workbook_error.h"
#include "workbook/zip/zip_reader.h"

namespace workbook {
namespace {

// Separates namespace URI and local name in the names expat reports; it can
// stand in neither.
constexpr char kSeparator = ' ';

// A name without a namespace arrives as the local name alone and gets an empty ns; otherwise it
// splits at the first separator, so "u v" gives ns "u" and local "v".
void SplitName(const char* name, std::string_view& ns, std::string_view& local) {
  const std::string_view full(name);
  const size_t at = full.find(kSeparator);
  if (at == std::string_view::npos) {
    ns = {};
    local = full;
  } else {
    ns = full.substr(0, at);
    local = full.substr(at + 1);
  }
}

}  // namespace

// Walks the null-terminated name/value array from expat, with a name at each even index and its
// value after it. A name holding the separator is namespaced and skipped. A null FPairs finds
// nothing.
const char* TXmlAttributes::Find(std::string_view local) const {
  for (const char** p = FPairs; p && *p; p += 2)
    if (std::strchr(*p, kSeparator) == nullptr && local == *p) return p[1];
  return nullptr;
}

// Only namespaced attributes are compared, and accepts judges the namespace URI, so one call can
// take the attribute under several URIs; the first match in tag order wins.
const char* TXmlAttributes::FindQualified(std::string_view local,
                                          bool (*accepts)(std::string_view)) const {
  for (const char** p = FPairs; p && *p; p += 2) {
    std::string_view ns, name;
    SplitName(*p, ns, name);
    if (!ns.empty() && name == local && accepts(ns)) return p[1];
  }
  return nullptr;
}

struct TXmlReader::TCallbacks {
  static TXmlReader& Self(void* data) { return *static_cast<TXmlReader*>(data); }

  // Handlers may throw; expat is C, so the error is kept and the parse stopped.
  template <class F>
  static void Guard(TXmlReader& self, F&& f) {
    // Once a handler has failed, any later callback does nothing, so the first exception is the
    // one rethrown.
    if (self.FError) return;
    try {
      f();
    } catch (...) {
      // Exceptions must not unwind through expat's C frames, so this one is stored here and
      // rethrown by Parse.
      self.FError = std::current_exception();
      XML_StopParser(static_cast<XML_Parser>(self.FParser), XML_FALSE);
    }
  }

  static void Start(void* data, const XML_Char* name, const XML_Char** attributes) {
    TXmlReader& self = Self(data);
    Guard(self, [&] {
      std::string_view ns, local;
      SplitName(name, ns, local);
      self.FHandler.StartElement(ns, local, TXmlAttributes(attributes));
    });
  }
  static void End(void* data, const XML_Char* name) {
    TXmlReader& self = Self(data);
    Guard(self, [&] {
      std::string_view ns, local;
      SplitName(name, ns, local);
      self.FHandler.EndElement(ns, local);
    });
  }
  static void Characters(void* data, const XML_Char* text, int length) {
    TXmlReader& self = Self(data);
    Guard(self, [&] { self.FHandler.Text(std::string_view(text, static_cast<size_t>(length))); });
  }
  static void Doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    TXmlReader& self = Self(data);
    Guard(self, [&] {
      // Thrown through Guard, so any document type declaration stops the parse as soon as it
      // starts.
      throw TWorkbookError("Invalid XML in " + self.FPartName + ": document type declaration");
    });
  }
};

TXmlReader::TXmlReader(TXmlHandler& handler, std::string partName)
    : FHandler(handler), FPartName(std::move(partName)) {
  // Given a separator, expat reports qualified names as URI, separator, local name, which
  // SplitName takes apart again.
  XML_Parser parser = XML_ParserCreateNS(nullptr, kSeparator);
  if (!parser) throw TWorkbookError("Can not create XML parser");
  FParser = parser;
  XML_SetUserData(parser, this);
  XML_SetElementHandler(parser, TCallbacks::Start, TCallbacks::End);
  XML_SetCharacterDataHandler(parser, TCallbacks::Characters);
  XML_SetStartDoctypeDeclHandler(parser, TCallbacks::Doctype);
  // External parameter entities are never read, in addition to the refusal of any document type
  // declaration.
  XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
}

TXmlReader::~TXmlReader() {
  XML_ParserFree(static_cast<XML_Parser>(FParser));
}

void TXmlReader::Parse(const char* data, size_t size, bool last) {
  XML_Parser parser = static_cast<XML_Parser>(FParser);
  // A do-while loop, so Finish with size 0 still makes its one final XML_Parse call.
  do {
    // expat takes int lengths; large pieces go in slices.
    const int slice = size > (1u << 30) ? (1 << 30) : static_cast<int>(size);
    // Only the slice that ends the input may be final; 3 GiB with last set goes in as three 1 GiB
    // slices, and only the third is final.
    const bool final = last && static_cast<size_t>(slice) == size;
    const XML_Status status = XML_Parse(parser, data, slice, final);
    // Checked before status, so a handler's own exception wins over the aborted status expat
    // returns after XML_StopParser.
    if (FError) std::rethrow_exception(FError);
    if (status != XML_STATUS_OK)
      throw TWorkbookError("Invalid XML in " + FPartName + ": " +
                           XML_ErrorString(XML_GetErrorCode(parser)) + " at line " +
                           std::to_string(XML_GetCurrentLineNumber(parser)));
    data += slice;
    size -= static_cast<size_t>(slice);
  } while (size > 0);
}

void TXmlReader::Feed(const char* data, size_t size) {
  if (size > 0) Parse(data, size, false);
}

void TXmlReader::Finish() {
  // An empty final piece tells expat the input has ended; an unclosed element then fails as
  // malformed XML.
  Parse("", 0, true);
}

void ParseXmlEntry(const TZipReader& zip, const TZipEntry& entry, TXmlHandler& handler) {
  TXmlReader reader(handler, entry.Name);
  // Each inflated piece is parsed as it arrives, and Finish then checks that the document is
  // complete.
  zip.Stream(entry, [&reader](const uint8_t* data, size_t size) {
    reader.Feed(reinterpret_cast<const char*>(data), size);
  });
  reader.Finish();
}

}  // namespace workbook
