/*
 * Parses the shared-string part with a handler that counts element depth. Each si directly under
 * the root starts a rich-text collection, and the elements inside it feed the collector. When the
 * si ends, its text is decoded, cut to a cell's limit, converted with TableForm, cut to the
 * table's limit and appended. Entries therefore keep file order.
 */
#include "workbook/xlsx/shared_strings_reader.h"

#include <string>

#include "workbook/base/text_util.h"
#include "workbook/model/xc12_data_sst.h"
#include "workbook/model/xls_worksheet.h"
#include "workbook/xlsx/ooxml_read_names.h"
#include "workbook/xlsx/ooxml_values.h"
#include "workbook/xlsx/rich_text_collector.h"
#include "workbook/xlsx/xml_reader.h"

namespace workbook {
namespace {

class TSharedStringsHandler : public TXmlHandler {
 public:
  explicit TSharedStringsHandler(TXc12DataSST& sst) : FSST(sst) {}

  // The depth is raised before the checks, so the root is depth 1 and its si children are depth 2.
  void StartElement(std::string_view ns, std::string_view local, const TXmlAttributes&) override {
    ++FDepth;
    if (FDepth == 2 && local == "si" && ooxml::IsSpreadsheetNamespace(ns)) {
      FText.Begin(FDepth);
      return;
    }
    FText.Start(ns, local, FDepth);
  }

  void EndElement(std::string_view, std::string_view local) override {
    // An si from another namespace never began a collection, so it is not active and its end goes
    // to the collector like any other element.
    if (FDepth == 2 && local == "si" && FText.Active()) {
      std::u16string text = ooxml::DecodeText(FText.Take());
      text.resize(CutLength(text, TXLSWorksheet::kMaxTextLength));
      std::u16string stored = ooxml::TableForm(text);
      stored.resize(CutLength(stored, TXc12DataSST::kMaxLength));
      FSST.Append(stored);
    } else {
      FText.End(FDepth);
    }
    --FDepth;
  }

  void Text(std::string_view text) override { FText.Text(text); }

 private:
  TXc12DataSST& FSST;
  TRichTextCollector FText;
  int FDepth = 0;
};

}  // namespace

void ReadSharedStrings(const TZipReader& zip, const TZipEntry& entry, TXc12DataSST& sst) {
  TSharedStringsHandler handler(sst);
  ParseXmlEntry(zip, entry, handler);
}

}  // namespace workbook
