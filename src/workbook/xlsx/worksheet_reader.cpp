/*
 * Streams a worksheet part through TWorksheetHandler, which tracks element depth and flags for
 * sheetData, cols, row and cell. It writes sheet settings into the TXLSWorksheet as their elements
 * start. StartCell resets the per-cell state, v text and inline-string runs accumulate while the
 * cell is open, and EndCell chooses the stored value from the type and from what was seen. Values
 * pass through a TRowBuffer that is told each row start, so ReadWorksheet must call Finish after
 * parsing.
 */
#include "workbook/xlsx/worksheet_reader.h"

#include <cmath>
#include <string>

#include "workbook/base/workbook_error.h"
#include "workbook/model/xc12_data_sst.h"
#include "workbook/model/xls_worksheet.h"
#include "workbook/xlsx/ooxml_read_names.h"
#include "workbook/xlsx/ooxml_values.h"
#include "workbook/xlsx/rich_text_collector.h"
#include "workbook/xlsx/row_buffer.h"
#include "workbook/xlsx/xml_reader.h"

namespace workbook {
namespace {

// A v element holds a number, an index or a formula's text result; a cell
// holds at most 32767 characters of up to 7 bytes each (escaped).
constexpr size_t kMaxValueBytes = 32767 * 7;
// Caps the number of col entries kept; later entries are ignored.
constexpr size_t kMaxColumnRuns = 16384;

enum class TCellType { Number, Shared, FormulaText, Inline, Boolean, Error, Date };

// A missing t means a number, and so does any type not listed here.
TCellType TypeOf(const char* t) {
  const std::string_view type = t ? t : "n";
  if (type == "s") return TCellType::Shared;
  if (type == "str") return TCellType::FormulaText;
  if (type == "inlineStr") return TCellType::Inline;
  if (type == "b") return TCellType::Boolean;
  if (type == "e") return TCellType::Error;
  if (type == "d") return TCellType::Date;
  return TCellType::Number;
}

class TWorksheetHandler : public TXmlHandler {
 public:
  TWorksheetHandler(TXLSWorksheet& sheet, const TWorksheetReadContext& context)
      : FSheet(sheet), FContext(context), FCells(sheet, context.SST) {}

  void StartElement(std::string_view ns, std::string_view local, const TXmlAttributes& a) override {
    ++FDepth;
    // While a c element is open, every descendant goes to CellChild, so the sheet-level tests
    // below never see cell content.
    if (FInCell) {
      CellChild(ns, local);
      return;
    }
    if (!ooxml::IsSpreadsheetNamespace(ns)) return;
    if (FDepth == 2) {
      if (local == "sheetData") FInData = true;
      if (local == "cols") FInCols = true;
      if (local == "sheetFormatPr") FormatDefaults(a);
      if (local == "pageMargins") Margins(a);
      if (local == "autoFilter") AutoFilter(a);
    } else if (FDepth == 4 && !FInData && local == "pane") {
      Pane(a);
    } else if (FDepth == 3 && FInCols && local == "col") {
      Column(a);
    } else if (FDepth == 3 && FInData && local == "row") {
      Row(a);
    } else if (FDepth == 4 && FInRow && local == "c") {
      StartCell(a);
    }
  }

  void EndElement(std::string_view, std::string_view) override {
    if (FInCell) {
      if (FDepth == 4) {
        EndCell();
      } else {
        // Closing the v element stops Text from appending to FValue. Closing the is element at
        // depth 5 moves the collected inline text into FInlineText before the collector ends.
        if (FDepth == FValueDepth) FValueDepth = -1;
        if (FDepth == 5 && FInline.Active()) FInlineText = FInline.Take();
        FInline.End(FDepth);
      }
    } else if (FDepth == 3 && FInRow) {
      FInRow = false;
    } else if (FDepth == 2) {
      FInData = FInCols = false;
    }
    --FDepth;
  }

  // Stores the cells of the last row.
  void Finish() { FCells.Flush(); }

  void Text(std::string_view text) override {
    if (FValueDepth >= 0) {
      // Text may arrive in several pieces. Each piece is appended up to kMaxValueBytes in total
      // and the rest is dropped, so a 300000-byte value keeps its first 229369 bytes.
      if (FValue.size() < kMaxValueBytes)
        FValue.append(text.substr(0, kMaxValueBytes - FValue.size()));
    } else {
      FInline.Text(text);
    }
  }

 private:
  void FormatDefaults(const TXmlAttributes& a) {
    const double rowHeight = ooxml::NumberAttribute(a.Find("defaultRowHeight"), 0);
    // A missing height, or one outside (0, 4096), leaves DefaultRowHeight as it was; the base
    // column width falls back to 8.
    if (rowHeight > 0 && rowHeight < 4096) FSheet.DefaultRowHeight = rowHeight;
    FSheet.BaseColWidth =
        static_cast<int>(ooxml::IntegerAttribute(a.Find("baseColWidth"), 0, 255, 8));
    const double colWidth = ooxml::NumberAttribute(a.Find("defaultColWidth"), 0);
    if (colWidth > 0 && colWidth <= 255) FSheet.DefaultColWidth = colWidth;
  }

  // Frozen rows only; a split that is not frozen is not kept.
  void Pane(const TXmlAttributes& a) {
    const char* state = a.Find("state");
    if (!state || (std::string_view(state) != "frozen" && std::string_view(state) != "frozenSplit"))
      return;
    // ySplit becomes the number of frozen rows, and a missing or out-of-range value gives 0.
    FSheet.FrozenRows =
        static_cast<int>(ooxml::IntegerAttribute(a.Find("ySplit"), 0, ooxml::kMaxRows - 1, 0));
  }

  void AutoFilter(const TXmlAttributes& a) {
    const char* ref = a.Find("ref");
    if (!ref) return;
    const std::string_view text(ref);
    const size_t colon = text.find(':');
    int firstCol, firstRow, lastCol, lastRow;
    // A ref without a colon is one cell, so B2 gives a range whose first and last corners are both
    // B2. Reversed corners such as C5:A1 leave the filter unset.
    if (!ooxml::ParseCellReference(text.substr(0, colon), firstCol, firstRow)) return;
    lastCol = firstCol;
    lastRow = firstRow;
    if (colon != std::string_view::npos &&
        !ooxml::ParseCellReference(text.substr(colon + 1), lastCol, lastRow))
      return;
    if (lastCol < firstCol || lastRow < firstRow) return;
    FSheet.AutoFilter = {firstRow, lastRow, firstCol, lastCol};
  }

  void Margins(const TXmlAttributes& a) {
    TXLSPageMargins& m = FSheet.PageMargins;
    auto margin = [&a](const char* name, double& value) {
      // A missing margin keeps its current value, and a value outside [0, 100) is ignored.
      const double v = ooxml::NumberAttribute(a.Find(name), value);
      if (v >= 0 && v < 100) value = v;
    };
    margin("left", m.Left);
    margin("right", m.Right);
    margin("top", m.Top);
    margin("bottom", m.Bottom);
    margin("header", m.Header);
    margin("footer", m.Footer);
  }

  int CellFormat(const char* s) const {
    const int64_t format = ooxml::IntegerAttribute(s, 0, 65535, 0);
    // Format 0, and any index at or past CellFormatCount, becomes -1, meaning no explicit format:
    // with 5 cell formats, s="3" gives 3, while s="0" and s="7" give -1.
    return format > 0 && format < FContext.CellFormatCount ? static_cast<int>(format) : -1;
  }

  void Column(const TXmlAttributes& a) {
    const int64_t first = ooxml::IntegerAttribute(a.Find("min"), 1, ooxml::kMaxColumns, 0);
    const int64_t last = ooxml::IntegerAttribute(a.Find("max"), 1, ooxml::kMaxColumns, 0);
    if (first == 0 || last < first || FSheet.Columns.size() >= kMaxColumnRuns) return;
    TXLSColumnInfo column;
    // min and max are 1-based in the file and 0-based in the model, so min=2 max=4 gives First 1
    // and Last 3. A missing min gives 0, and a missing max gives a run that ends before it starts;
    // both are dropped above.
    column.First = static_cast<int>(first - 1);
    column.Last = static_cast<int>(last - 1);
    column.Hidden = ooxml::ParseBoolean(a.Find("hidden"), false);
    column.CustomWidth = ooxml::ParseBoolean(a.Find("customWidth"), false);
    const double width = ooxml::NumberAttribute(a.Find("width"), -1);
    // Without a usable width, the run takes the sheet's default column width, or 9.140625 when the
    // sheet has none.
    if (width >= 0 && width <= 255)
      column.Width = width;
    else
      column.Width = FSheet.DefaultColWidth > 0 ? FSheet.DefaultColWidth : 9.140625;
    column.Format = CellFormat(a.Find("style"));
    FSheet.Columns.push_back(column);
  }

  void Row(const TXmlAttributes& a) {
    int64_t number;
    const char* r = a.Find("r");
    if (r) {
      if (!ooxml::ParseInteger(r, 1, ooxml::kMaxRows, number))
        throw TWorkbookError("Invalid row number in worksheet");
      // An explicit r jumps to that row. Without one, the row follows the previous row, and since
      // FRow starts at -1, the first unnumbered row is row 0.
      FRow = static_cast<int>(number - 1);
    } else {
      ++FRow;
      if (FRow >= ooxml::kMaxRows) throw TWorkbookError("Invalid row number in worksheet");
    }
    FInRow = true;
    // Resetting FCol makes the first unnumbered cell of each row fall in column 0.
    FCol = -1;
    FCells.StartRow(FRow);

    TRowAttributes attributes;
    const double height = ooxml::NumberAttribute(a.Find("ht"), -1);
    // Heights are in points and are stored in twentieths, so ht=15 gives 300. The upper limit of
    // 409.5*8 = 3276 gives 65520, which still fits uint16_t. A row without a valid ht takes the
    // default row height, converted the same way.
    if (height >= 0 && height <= 409.5 * 8)
      attributes.Height = static_cast<uint16_t>(std::lround(height * 20));
    else if (FSheet.DefaultRowHeight > 0)
      attributes.Height = static_cast<uint16_t>(std::lround(FSheet.DefaultRowHeight * 20));
    attributes.CustomHeight = ooxml::ParseBoolean(a.Find("customHeight"), false);
    attributes.Hidden = ooxml::ParseBoolean(a.Find("hidden"), false);
    if (ooxml::ParseBoolean(a.Find("customFormat"), false))
      attributes.Format = CellFormat(a.Find("s"));
    attributes.OutlineLevel =
        static_cast<uint8_t>(ooxml::IntegerAttribute(a.Find("outlineLevel"), 0, 7, 0));
    attributes.Collapsed = ooxml::ParseBoolean(a.Find("collapsed"), false);
    // A row whose attributes all equal the defaults leaves no attribute entry in the model.
    if (!(attributes == TRowAttributes{})) FSheet.Cells().SetRowAttributes(FRow, attributes);
  }

  void StartCell(const TXmlAttributes& a) {
    const char* r = a.Find("r");
    if (r) {
      int col, row;
      if (!ooxml::ParseCellReference(r, col, row))
        throw TWorkbookError("Invalid cell reference in worksheet");
      FCol = col;
      // A reference naming another row than its row element is taken as given.
      FCellRow = row;
    } else {
      ++FCol;
      if (FCol >= ooxml::kMaxColumns) throw TWorkbookError("Invalid cell reference in worksheet");
      FCellRow = FRow;
    }
    FInCell = true;
    FType = TypeOf(a.Find("t"));
    FFormat = CellFormat(a.Find("s"));
    // Per-cell state is reset here so that v and is content from the previous cell cannot leak
    // into this one.
    FValue.clear();
    FInlineText.clear();
    FHasValue = false;
    FHasInline = false;
    FValueDepth = -1;
  }

  void CellChild(std::string_view ns, std::string_view local) {
    if (!ooxml::IsSpreadsheetNamespace(ns)) return;
    // Only a v or an is directly under c counts. Every other element in the cell is handed to the
    // rich text collector.
    if (FDepth == 5 && local == "v") {
      FValueDepth = FDepth;
      FHasValue = true;
    } else if (FDepth == 5 && local == "is") {
      FInline.Begin(FDepth);
      FHasInline = true;
    } else {
      FInline.Start(ns, local, FDepth);
    }
  }

  void EndCell() {
    FInCell = false;
    FValueDepth = -1;
    const int col = FCol, row = FCellRow;
    // The is content is used when the type is inlineStr or when no v was given; an inlineStr cell
    // without an is element is blank.
    if (FType == TCellType::Inline || (FHasInline && !FHasValue)) {
      if (!FHasInline) return Blank(col, row);
      return StoreText(col, row, FInlineText);
    }
    if (!FHasValue) return Blank(col, row);
    switch (FType) {
      case TCellType::Shared: {
        int64_t index;
        // A shared-string index must parse as an unsigned 32-bit number and exist in the table. If
        // either check fails, the cell raises an error instead of storing a wrong string.
        if (!ooxml::ParseInteger(FValue, 0, 0xFFFFFFFF, index) ||
            !FCells.SharedText(col, row, static_cast<uint32_t>(index), FFormat))
          throw TWorkbookError("Invalid shared string index in worksheet");
        return;
      }
      case TCellType::FormulaText:
        // A formula giving an empty text shows an empty cell.
        if (FValue.empty()) return Blank(col, row);
        return StoreText(col, row, FValue);
      case TCellType::Boolean:
        return FCells.Boolean(col, row, ooxml::ParseBoolean(FValue.c_str(), false), FFormat);
      case TCellType::Error:
        return FCells.Error(col, row, ooxml::ErrorCode(FValue), FFormat);
      case TCellType::Date: {
        double serial;
        // An ISO date becomes a serial number in the workbook's date system; a date that does not
        // parse is kept as its text.
        if (ooxml::ParseIsoDate(FValue, FContext.Date1904, serial))
          return FCells.Number(col, row, serial, FFormat);
        return StoreText(col, row, FValue);
      }
      default: {
        // An empty v (a formula never calculated) holds no value.
        if (FValue.find_first_not_of(" \t\r\n") == std::string::npos) return Blank(col, row);
        double number;
        if (ooxml::ParseNumber(FValue, number)) return FCells.Number(col, row, number, FFormat);
        // Not a number after all: keep what the cell shows.
        return StoreText(col, row, FValue);
      }
    }
  }

  void Blank(int col, int row) {
    // A blank cell is stored only when it carries a cell format, so an empty cell with no format
    // leaves nothing in the sheet.
    if (FFormat > 0) FCells.Blank(col, row, FFormat);
  }

  void StoreText(int col, int row, const std::string& utf8) {
    FCells.Text(col, row, ooxml::DecodeText(utf8), FFormat);
  }

  TXLSWorksheet& FSheet;
  const TWorksheetReadContext& FContext;
  TRowBuffer FCells;
  TRichTextCollector FInline;
  int FDepth = 0;
  bool FInData = false, FInCols = false, FInRow = false, FInCell = false;
  // FRow and FCol hold the last position, used for rows and cells without a reference. FCellRow is
  // the row of the open cell, taken from the cell's own reference when one is given.
  int FRow = -1, FCol = -1, FCellRow = 0;
  TCellType FType = TCellType::Number;
  int FFormat = -1;
  // Depth of the open v element, or -1 when none is open; Text appends to FValue only while it is
  // set.
  int FValueDepth = -1;
  bool FHasValue = false, FHasInline = false;
  std::string FValue, FInlineText;
};

}  // namespace

void ReadWorksheet(const TZipReader& zip, const TZipEntry& entry, TXLSWorksheet& sheet,
                   const TWorksheetReadContext& context) {
  TWorksheetHandler handler(sheet, context);
  ParseXmlEntry(zip, entry, handler);
  handler.Finish();
}

}  // namespace workbook
