#pragma once
// Event reader of one XML part of the xlsx package, on expat with namespace
// processing: a handler receives start and end tags as namespace URI plus
// local name, and character data in pieces. Parts are fed in pieces as the
// ZIP reader inflates them, so a large sheet is never held whole.
//
// A document type declaration is refused: package parts may not carry one,
// and refusing it keeps entity expansion out entirely. Malformed XML and any
// error a handler raises end the parse with TWorkbookError; for malformed XML
// the message names the part and the line.
#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

namespace workbook {

class TZipReader;
struct TZipEntry;

// The attributes of one start tag.
class TXmlAttributes {
 public:
  explicit TXmlAttributes(const char** pairs) : FPairs(pairs) {}
  // Value of the attribute without a namespace named local, or nullptr.
  const char* Find(std::string_view local) const;
  // Value of the attribute named local in a namespace that accepts, or nullptr.
  const char* FindQualified(std::string_view local, bool (*accepts)(std::string_view)) const;

 private:
  const char** FPairs;
};

class TXmlHandler {
 public:
  virtual ~TXmlHandler() = default;
  virtual void StartElement(std::string_view ns, std::string_view local,
                            const TXmlAttributes& attributes) = 0;
  virtual void EndElement(std::string_view ns, std::string_view local) = 0;
  virtual void Text(std::string_view) {}
};

class TXmlReader {
 public:
  // partName is used in error messages.
  TXmlReader(TXmlHandler& handler, std::string partName);
  ~TXmlReader();
  TXmlReader(const TXmlReader&) = delete;
  TXmlReader& operator=(const TXmlReader&) = delete;

  void Feed(const char* data, size_t size);
  // Ends the document; an unfinished document is an error.
  void Finish();

 private:
  struct TCallbacks;
  void Parse(const char* data, size_t size, bool last);

  TXmlHandler& FHandler;
  std::string FPartName;
  void* FParser = nullptr;
  std::exception_ptr FError;
};

// Parses the whole entry through handler, inflating it piece by piece.
void ParseXmlEntry(const TZipReader& zip, const TZipEntry& entry, TXmlHandler& handler);

}  // namespace workbook
