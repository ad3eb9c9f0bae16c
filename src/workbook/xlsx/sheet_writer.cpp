/*
 * Writes a worksheet part as XML in three stages. The head runs from the declaration to the
 * sheetData start tag, the row elements follow, and the foot holds autoFilter and pageMargins.
 * WriteSheet runs all three on one sheet, while WriteSheetHead and WriteSheetFoot can wrap rows
 * written elsewhere, with the caller passing the dimension and hasRows. WriteRowElements walks the
 * cell store row by row and builds each cell reference from cached column letters plus the 1-based
 * row number. Most cells are assembled straight into space reserved in the writer (Reserve, then
 * Commit). Shared-string cells are written as inline text only when the options carry a string
 * table.
 */
#include "workbook/xlsx/sheet_writer.h"

#include <array>
#include <cstring>
#include <vector>

#include "workbook/base/number_text.h"
#include "workbook/model/cell_reference.h"
#include "workbook/model/xc12_data_sst.h"
#include "workbook/xlsx/ooxml_names.h"

namespace workbook {
namespace {

// Column letters by column, filled on first use.
class TColumnNames {
 public:
  // An entry with Length 0 is not filled yet, so ColumnLetters runs once per column and later rows
  // reuse the letters. ColumnLetters writes into Text and returns the end pointer, and the length
  // is that pointer minus the start.
  std::string_view operator()(int col) {
    if (static_cast<size_t>(col) >= FNames.size()) FNames.resize(col + 1);
    TName& name = FNames[col];
    if (name.Length == 0)
      name.Length = static_cast<uint8_t>(ColumnLetters(col, name.Text.data()) - name.Text.data());
    return {name.Text.data(), name.Length};
  }

 private:
  struct TName {
    // Holds only the letters, with no terminator; Length gives their count.
    std::array<char, 7> Text;
    uint8_t Length = 0;
  };
  std::vector<TName> FNames;
};

// An empty dimension writes no element. A single cell gives one reference, and anything wider
// gives "first:last", as RangeReference builds it.
void WriteDimension(TXmlWriter& xml, const TXLSDimension& d) {
  if (d.IsEmpty()) return;
  std::string ref = CellReference(d.FirstCol, d.FirstRow);
  if (d.FirstCol != d.LastCol || d.FirstRow != d.LastRow)
    ref += ":" + CellReference(d.LastCol, d.LastRow);
  xml.Start("dimension");
  xml.Attribute("ref", ref);
  xml.CloseEmpty();
}

}  // namespace

// Does not check IsEmpty; callers such as WriteSheetFoot check first.
std::string RangeReference(const TXLSDimension& d) {
  std::string ref = CellReference(d.FirstCol, d.FirstRow);
  if (d.FirstCol != d.LastCol || d.FirstRow != d.LastRow)
    ref += ":" + CellReference(d.LastCol, d.LastRow);
  return ref;
}

namespace {

// The one sheet view; with frozen rows the pane below them, where the
// selection is.
void WriteSheetView(TXmlWriter& xml, int frozenRows) {
  xml.Start("sheetViews");
  xml.CloseStart();
  xml.Start("sheetView");
  xml.Attribute("workbookViewId", 0);
  // Without frozen rows the sheetView closes empty. Otherwise it holds a frozen pane split after
  // frozenRows rows.
  if (frozenRows <= 0) {
    xml.CloseEmpty();
  } else {
    xml.CloseStart();
    // The cell at column 0, row frozenRows serves as the pane's top-left cell, the active cell and
    // the selection.
    const std::string topLeft = CellReference(0, frozenRows);
    xml.Start("pane");
    xml.Attribute("ySplit", frozenRows);
    xml.Attribute("topLeftCell", topLeft);
    xml.Attribute("activePane", "bottomLeft");
    xml.Attribute("state", "frozen");
    xml.CloseEmpty();
    xml.Start("selection");
    xml.Attribute("pane", "bottomLeft");
    xml.Attribute("activeCell", topLeft);
    xml.Attribute("sqref", topLeft);
    xml.CloseEmpty();
    xml.End("sheetView");
  }
  xml.End("sheetViews");
}

void WriteColumns(TXmlWriter& xml, const std::vector<TXLSColumnInfo>& columns) {
  if (columns.empty()) return;
  xml.Start("cols");
  xml.CloseStart();
  for (const TXLSColumnInfo& c : columns) {
    xml.Start("col");
    // Columns are stored from 0 and written from 1, so First 0 and Last 2 give min="1" max="3".
    xml.Attribute("min", c.First + 1);
    xml.Attribute("max", c.Last + 1);
    xml.AttributeNumber("width", c.Width);
    if (c.Format > 0) xml.Attribute("style", c.Format);
    if (c.Hidden) xml.Attribute("hidden", 1);
    if (c.CustomWidth) xml.Attribute("customWidth", 1);
    xml.CloseEmpty();
  }
  xml.End("cols");
}

// Leaves the start tag open; the caller closes it with CloseEmpty for a row without cells or with
// CloseStart before the cells. A null attribute pointer falls back to default-constructed
// attributes.
void StartRow(TXmlWriter& xml, std::string_view rowNumber, const TRowAttributes* a) {
  const TRowAttributes defaults;
  if (!a) a = &defaults;
  xml.Start("row");
  xml.AttributeRaw("r", rowNumber);
  if (a->Format > 0) {
    xml.Attribute("s", a->Format);
    xml.Attribute("customFormat", 1);
  }
  // The stored height is divided by 20, so Height 300 is written as ht="15".
  xml.AttributeNumber("ht", a->Height / 20.0);
  if (a->Hidden) xml.Attribute("hidden", 1);
  if (a->CustomHeight) xml.Attribute("customHeight", 1);
  if (a->OutlineLevel > 0) xml.Attribute("outlineLevel", a->OutlineLevel);
  if (a->Collapsed) xml.Attribute("collapsed", 1);
}

// Only shared-string, boolean and error cells get a t attribute; numbers go without one. PutCell
// copies just the first character, so each type here is one letter.
const char* CellType(uint8_t code) {
  switch (code) {
    case xcSST16:
    case xcSST32:
      return "s";
    case xcBoolean:
      return "b";
    case xcError:
      return "e";
    default:
      return nullptr;
  }
}

// Copies the literal without its terminating zero and returns the position just past it.
template <size_t N>
char* PutLiteral(char* p, const char (&text)[N]) {
  std::memcpy(p, text, N - 1);
  return p + N - 1;
}

// The text of the v element of a cell that has one; end == out for none.
char* PutCellValue(char* out, const TCell& cell) {
  // Shared-string cells write their index into the string table as the value. The two scaled
  // integer codes pass 2 or 4 to FormatScaled. Error codes copy the text ErrorText gives, and any
  // other code, blank included, writes nothing.
  switch (cell.Code) {
    case xcInt8:
    case xcInt16:
    case xcInt32:
    case xcSST16:
    case xcSST32:
    case xcBoolean:
      return FormatInteger(cell.Int, out);
    case xcInt32Div100:
      return FormatScaled(cell.Int, 2, out);
    case xcInt32Div10000:
      return FormatScaled(cell.Int, 4, out);
    case xcFloat32:
    case xcDouble:
      return FormatExactNumber(cell.Float, out);
    case xcError: {
      const std::string_view text = ErrorText(static_cast<uint8_t>(cell.Int));
      std::memcpy(out, text.data(), text.size());
      return out + text.size();
    }
    default:
      return out;
  }
}

// Room one cell's XML takes at most: the tags, a reference of up to seven
// letters and eight digits, a format index and the longest value.
constexpr size_t kMaxCellXml = 64 + kNumberTextMax;

// One cell, assembled in place: the start tag with r, s (format above 0) and
// t, then the v element and the end tag; a blank cell closes as "/>". The
// text follows the writer's rules (attributes each followed by a space, every
// line ended by a carriage return).
char* PutCell(char* p, std::string_view reference, const TCell& cell) {
  // The caller must supply at least kMaxCellXml bytes, which WriteRowElements gets from Reserve.
  // The returned end pointer is what goes to Commit.
  p = PutLiteral(p, "<c r=\"");
  std::memcpy(p, reference.data(), reference.size());
  p += reference.size();
  p = PutLiteral(p, "\" ");
  if (cell.Format > 0) {
    p = PutLiteral(p, "s=\"");
    p = FormatInteger(cell.Format, p);
    p = PutLiteral(p, "\" ");
  }
  if (const char* type = CellType(cell.Code)) {
    p = PutLiteral(p, "t=\"");
    *p++ = *type;
    p = PutLiteral(p, "\" ");
  }
  // A blank cell keeps its r and s attributes but has no value, so it closes at once.
  if (cell.Code == xcBlank) return PutLiteral(p, "/>\r");
  p = PutLiteral(p, ">\r<v>");
  p = PutCellValue(p, cell);
  return PutLiteral(p, "</v>\r</c>\r");
}

// Only space, carriage return and line feed count; a tab at either end does not trigger xml:space.
bool IsEdgeSpace(char16_t c) {
  return c == u' ' || c == u'\r' || c == u'\n';
}

// A text cell with its text in place: t="inlineStr" and an is element.
void PutInlineCell(TXmlWriter& xml, std::string_view reference, const TCell& cell,
                   const TXc12DataSST& sst) {
  // Only the start tag goes through the fixed reservation. The text has no length bound, so it
  // goes through the writer's escaping calls after Commit.
  char* p = xml.Reserve(kMaxCellXml);
  p = PutLiteral(p, "<c r=\"");
  std::memcpy(p, reference.data(), reference.size());
  p += reference.size();
  p = PutLiteral(p, "\" ");
  if (cell.Format > 0) {
    p = PutLiteral(p, "s=\"");
    p = FormatInteger(cell.Format, p);
    p = PutLiteral(p, "\" ");
  }
  p = PutLiteral(p, "t=\"inlineStr\" >\r<is>\r");
  xml.Commit(p);
  const TSSTText text = sst.Text(static_cast<uint32_t>(cell.Int));
  // Empty text is written as an empty t element.
  if (text.Length == 0) {
    xml.Put("<t/>\r</is>\r</c>\r");
    return;
  }
  // Text starting or ending with a space, CR or LF gets xml:space="preserve", so readers keep
  // those characters.
  if (IsEdgeSpace(text.At(0)) || IsEdgeSpace(text.At(text.Length - 1)))
    xml.Put("<t xml:space=\"preserve\" >");
  else
    xml.Put("<t>");
  // Wide text is passed as UTF-16 and narrow text as Latin-1, with the length in characters in
  // both cases.
  if (text.Wide)
    xml.TextUtf16(text.Data, text.Length);
  else
    xml.TextLatin1(text.Data, text.Length);
  xml.Put("</t>\r</is>\r</c>\r");
}

void WriteRowElements(TXmlWriter& xml, const TXLSCellMMU& cells, int firstRow,
                      const TSheetWriteOptions& options) {
  TColumnNames columns;
  // Holds up to seven column letters followed by the row digits.
  char reference[24];
  cells.ForEachRow([&](const TRowView& row) {
    // ForEachRow still visits rows above firstRow; they are skipped here, not in the store.
    if (row.Row < firstRow) return;
    char rowNumber[16];
    // Store rows count from 0, so Row 0 is written as "1".
    const size_t rowLength = static_cast<size_t>(FormatInteger(row.Row + 1, rowNumber) - rowNumber);
    StartRow(xml, std::string_view(rowNumber, rowLength), row.Attributes);
    // A row with attributes but no cells still gets a self-closed row element, which keeps its
    // height, hidden and outline flags.
    if (!row.HasCells()) {
      xml.CloseEmpty();
      return;
    }
    xml.CloseStart();
    TRowReader reader = row.Cells();
    TCell cell;
    while (reader.Next(cell)) {
      // The reference is the column letters followed by the row number.
      const std::string_view letters = columns(cell.Col);
      std::memcpy(reference, letters.data(), letters.size());
      std::memcpy(reference + letters.size(), rowNumber, rowLength);
      const std::string_view ref(reference, letters.size() + rowLength);
      // Inline output needs both a string table in the options and a shared-string code; every
      // other cell goes through PutCell.
      if (options.InlineStrings && (cell.Code == xcSST16 || cell.Code == xcSST32))
        PutInlineCell(xml, ref, cell, *options.InlineStrings);
      else
        xml.Commit(PutCell(xml.Reserve(kMaxCellXml), ref, cell));
    }
    xml.End("row");
  });
}

}  // namespace

void WriteSheetRows(TXmlWriter& xml, const TXLSWorksheet& sheet, int firstRow,
                    const TSheetWriteOptions& options) {
  WriteRowElements(xml, sheet.Cells(), firstRow, options);
}

void WriteCellRows(TXmlWriter& xml, const TXLSCellMMU& cells) {
  // No options, so shared-string cells stay as indexes into the workbook's table.
  WriteRowElements(xml, cells, 0, {});
}

void WriteSheet(TXmlWriter& xml, const TXLSWorksheet& sheet) {
  WriteSheet(xml, sheet, TSheetWriteOptions{});
}

// The dimension comes from the caller instead of sheet.Dimension(), so rows spooled out of the
// store can still be covered.
void WriteSheetHead(TXmlWriter& xml, const TXLSWorksheet& sheet, const TXLSDimension& dimension,
                    bool hasRows) {
  xml.Declaration();
  xml.Start("worksheet");
  xml.Attribute("xmlns", ooxml::kNsMain);
  xml.Attribute("xmlns:r", ooxml::kNsRelationships);
  xml.CloseStart();
  WriteDimension(xml, dimension);

  WriteSheetView(xml, sheet.FrozenRows);

  xml.Start("sheetFormatPr");
  // baseColWidth is written only when it differs from 8, and defaultColWidth only when positive.
  // defaultRowHeight is always written.
  if (sheet.BaseColWidth != 8) xml.Attribute("baseColWidth", sheet.BaseColWidth);
  if (sheet.DefaultColWidth > 0) xml.AttributeNumber("defaultColWidth", sheet.DefaultColWidth);
  xml.AttributeNumber("defaultRowHeight", sheet.DefaultRowHeight);
  xml.CloseEmpty();

  WriteColumns(xml, sheet.Columns);
  xml.Start("sheetData");
  // The same hasRows must reach WriteSheetFoot: an open sheetData is ended there, and a
  // self-closed one must not be.
  if (hasRows)
    xml.CloseStart();
  else
    xml.CloseEmpty();
}

void WriteSheetFoot(TXmlWriter& xml, const TXLSWorksheet& sheet, bool hasRows) {
  if (hasRows) xml.End("sheetData");
  // An empty autoFilter is left out, while pageMargins is always written with all six values.
  if (!sheet.AutoFilter.IsEmpty()) {
    xml.Start("autoFilter");
    xml.Attribute("ref", RangeReference(sheet.AutoFilter));
    xml.CloseEmpty();
  }

  const TXLSPageMargins& m = sheet.PageMargins;
  xml.Start("pageMargins");
  xml.AttributeNumber("left", m.Left);
  xml.AttributeNumber("right", m.Right);
  xml.AttributeNumber("top", m.Top);
  xml.AttributeNumber("bottom", m.Bottom);
  xml.AttributeNumber("header", m.Header);
  xml.AttributeNumber("footer", m.Footer);
  xml.CloseEmpty();
  xml.End("worksheet");
}

void WriteSheet(TXmlWriter& xml, const TXLSWorksheet& sheet, const TSheetWriteOptions& options) {
  bool any = false;
  // Any visited row counts, even one without cells, so a sheet with only row attributes still
  // opens sheetData.
  sheet.Cells().ForEachRow([&any](const TRowView&) { any = true; });
  WriteSheetHead(xml, sheet, sheet.Dimension(), any);
  if (any) WriteRowElements(xml, sheet.Cells(), 0, options);
  WriteSheetFoot(xml, sheet, any);
}

}  // namespace workbook
