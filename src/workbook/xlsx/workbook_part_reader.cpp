/*
 * Parses the workbook part with a streaming handler that tracks element depth and fills a
 * TWorkbookPartContent with the date system, the sheet list in document order and the first
 * workbook view. Only the root's name and namespace are checked; a mismatch raises TWorkbookError.
 * Any element below the root that is outside the SpreadsheetML namespace is skipped.
 */
#include "workbook/xlsx/workbook_part_reader.h"

#include "workbook/base/text_util.h"
#include "workbook/base/workbook_error.h"
#include "workbook/xlsx/ooxml_read_names.h"
#include "workbook/xlsx/ooxml_values.h"
#include "workbook/xlsx/xml_reader.h"

namespace workbook {
namespace {

// More sheets than a workbook can hold are not read.
constexpr size_t kMaxSheets = 32767;

// A missing attribute, or text that does not parse as an integer within the int range, gives
// fallback.
int IntAttribute(const TXmlAttributes& a, std::string_view name, int fallback) {
  int64_t value;
  const char* text = a.Find(name);
  return text && ooxml::ParseInteger(text, -2147483647, 2147483647, value) ? int(value) : fallback;
}

class TWorkbookHandler : public TXmlHandler {
 public:
  explicit TWorkbookHandler(TWorkbookPartContent& out) : FOut(out) {}

  void StartElement(std::string_view ns, std::string_view local, const TXmlAttributes& a) override {
    ++FDepth;
    if (FDepth == 1) {
      if (local != "workbook" || !ooxml::IsSpreadsheetNamespace(ns))
        throw TWorkbookError("The file is not an Excel workbook");
      return;
    }
    // The tests match depth as well as name: workbookPr and sheets sit directly under the root at
    // depth 2, and sheet and workbookView sit one level lower.
    if (!ooxml::IsSpreadsheetNamespace(ns)) return;
    if (FDepth == 2 && local == "workbookPr") {
      FOut.Date1904 = ooxml::ParseBoolean(a.Find("date1904"), false);
    } else if (FDepth == 2 && local == "sheets") {
      FInSheets = true;
    } else if (FDepth == 3 && FInSheets && local == "sheet") {
      const char* name = a.Find("name");
      const char* id = a.FindQualified("id", ooxml::IsRelationshipsNamespace);
      // An entry lacking a name or a relationship id is dropped silently rather than raising.
      if (!name || !id || FOut.Sheets.size() >= kMaxSheets) return;
      // Sheet names are taken as written: our writer and other readers
      // leave them out of the _xHHHH_ escape.
      TWorkbookPartSheet sheet{FromUtf8(name), TSheetState::Visible, id};
      if (const char* state = a.Find("state")) {
        const std::string_view s(state);
        if (s == "hidden") sheet.State = TSheetState::Hidden;
        if (s == "veryHidden") sheet.State = TSheetState::VeryHidden;
      }
      FOut.Sheets.push_back(std::move(sheet));
    } else if (FDepth == 3 && local == "workbookView" && !FOut.HasView) {
      TXLSWorkbookView& v = FOut.View;
      v.XWindow = IntAttribute(a, "xWindow", v.XWindow);
      v.YWindow = IntAttribute(a, "yWindow", v.YWindow);
      v.WindowWidth = IntAttribute(a, "windowWidth", v.WindowWidth);
      v.WindowHeight = IntAttribute(a, "windowHeight", v.WindowHeight);
      v.TabRatio = IntAttribute(a, "tabRatio", v.TabRatio);
      v.FirstSheet = IntAttribute(a, "firstSheet", 0);
      v.ActiveTab = IntAttribute(a, "activeTab", 0);
      FOut.HasView = true;
    }
  }

  void EndElement(std::string_view, std::string_view local) override {
    // FInSheets is cleared when sheets closes, so a sheet element at depth 3 under some other
    // parent is not taken for a sheet.
    if (FDepth == 2 && local == "sheets") FInSheets = false;
    --FDepth;
  }

 private:
  TWorkbookPartContent& FOut;
  int FDepth = 0;
  bool FInSheets = false;
};

}  // namespace

TWorkbookPartContent ReadWorkbookPart(const TZipReader& zip, const TZipEntry& entry) {
  TWorkbookPartContent content;
  TWorkbookHandler handler(content);
  ParseXmlEntry(zip, entry, handler);
  return content;
}

}  // namespace workbook
