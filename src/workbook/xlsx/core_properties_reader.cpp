/*
 * Reads docProps/core.xml through an event handler. Depth is tracked so that only direct children
 * of the root are captured, matched by local name so any namespace prefix works. Their text is
 * collected, then stored in the properties when the child ends, with the two dates parsed as
 * W3CDTF.
 */
#include "workbook/xlsx/core_properties_reader.h"

#include <string>

#include "workbook/model/xls_workbook.h"
#include "workbook/xlsx/ooxml_values.h"
#include "workbook/xlsx/xml_reader.h"

namespace workbook {
namespace {

// Values are capped at this many bytes, so an oversized element cannot grow memory without bound.
constexpr size_t kMaxValueBytes = 4096;

class TCorePropertiesHandler : public TXmlHandler {
 public:
  explicit TCorePropertiesHandler(TXLSDocumentProperties& out) : FOut(out) {}

  void StartElement(std::string_view, std::string_view local, const TXmlAttributes&) override {
    ++FDepth;
    FText.clear();
    // Depth 1 is the root, so only its direct children set a field name.
    FField = FDepth == 2 ? std::string(local) : std::string();
  }
  void EndElement(std::string_view, std::string_view) override {
    if (FDepth == 2) {
      if (FField == "creator") FOut.Creator = FText;
      if (FField == "lastModifiedBy") FOut.LastModifiedBy = FText;
      if (FField == "created") FOut.Created = ooxml::ParseW3cdtf(FText);
      if (FField == "modified") FOut.Modified = ooxml::ParseW3cdtf(FText);
      FField.clear();
    }
    --FDepth;
  }
  void Text(std::string_view text) override {
    // Text can arrive in several pieces; they are appended up to 4096 bytes, and the rest of a
    // longer value is dropped.
    if (!FField.empty() && FText.size() < kMaxValueBytes)
      FText.append(text.substr(0, kMaxValueBytes - FText.size()));
  }

 private:
  TXLSDocumentProperties& FOut;
  int FDepth = 0;
  std::string FField;
  std::string FText;
};

}  // namespace

void ReadCoreProperties(const TZipReader& zip, const TZipEntry& entry,
                        TXLSDocumentProperties& properties) {
  TCorePropertiesHandler handler(properties);
  // Fields that are absent from the XML keep whatever values the properties already held.
  ParseXmlEntry(zip, entry, handler);
}

}  // namespace workbook
