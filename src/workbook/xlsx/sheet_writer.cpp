#include "workbook/xlsx/sheet_writer.h"

#include <array>
#include <vector>

#include "workbook/base/number_text.h"
#include "workbook/model/cell_reference.h"
#include "workbook/xlsx/ooxml_names.h"

namespace workbook {
namespace {

// Column letters by column, filled on first use.
class TColumnNames {
 public:
  std::string_view operator()(int col) {
    if (static_cast<size_t>(col) >= FNames.size()) FNames.resize(col + 1);
    TName& name = FNames[col];
    if (name.Length == 0)
      name.Length = static_cast<uint8_t>(ColumnLetters(col, name.Text.data()) - name.Text.data());
    return {name.Text.data(), name.Length};
  }

 private:
  struct TName {
    std::array<char, 7> Text;
    uint8_t Length = 0;
  };
  std::vector<TName> FNames;
};

void WriteDimension(XmlWriter& xml, const TXLSDimension& d) {
  if (d.IsEmpty()) return;
  std::string ref = CellReference(d.FirstCol, d.FirstRow);
  if (d.FirstCol != d.LastCol || d.FirstRow != d.LastRow)
    ref += ":" + CellReference(d.LastCol, d.LastRow);
  xml.Start("dimension");
  xml.Attribute("ref", ref);
  xml.CloseEmpty();
}

std::string RangeReference(const TXLSDimension& d) {
  std::string ref = CellReference(d.FirstCol, d.FirstRow);
  if (d.FirstCol != d.LastCol || d.FirstRow != d.LastRow)
    ref += ":" + CellReference(d.LastCol, d.LastRow);
  return ref;
}

// The one sheet view; with frozen rows the pane below them, where the
// selection is.
void WriteSheetView(XmlWriter& xml, int frozenRows) {
  xml.Start("sheetViews");
  xml.CloseStart();
  xml.Start("sheetView");
  xml.Attribute("workbookViewId", 0);
  if (frozenRows <= 0) {
    xml.CloseEmpty();
  } else {
    xml.CloseStart();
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

void WriteColumns(XmlWriter& xml, const std::vector<TXLSColumnInfo>& columns) {
  if (columns.empty()) return;
  xml.Start("cols");
  xml.CloseStart();
  for (const TXLSColumnInfo& c : columns) {
    xml.Start("col");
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

void StartRow(XmlWriter& xml, std::string_view rowNumber, const TRowAttributes* a) {
  const TRowAttributes defaults;
  if (!a) a = &defaults;
  xml.Start("row");
  xml.AttributeRaw("r", rowNumber);
  if (a->Format > 0) {
    xml.Attribute("s", a->Format);
    xml.Attribute("customFormat", 1);
  }
  xml.AttributeNumber("ht", a->Height / 20.0);
  if (a->Hidden) xml.Attribute("hidden", 1);
  if (a->CustomHeight) xml.Attribute("customHeight", 1);
  if (a->OutlineLevel > 0) xml.Attribute("outlineLevel", a->OutlineLevel);
  if (a->Collapsed) xml.Attribute("collapsed", 1);
}

// The text of the v element of a cell that has one; end == buffer for none.
char* CellValue(const TCell& cell, char* buffer) {
  switch (cell.Code) {
    case xcInt8:
    case xcInt16:
    case xcInt32:
    case xcSST16:
    case xcSST32:
    case xcBoolean:
      return FormatInteger(cell.Int, buffer);
    case xcInt32Div100:
      return FormatScaled(cell.Int, 2, buffer);
    case xcInt32Div10000:
      return FormatScaled(cell.Int, 4, buffer);
    case xcFloat32:
    case xcDouble:
      return FormatExactNumber(cell.Float, buffer);
    case xcError: {
      const std::string_view text = ErrorText(static_cast<uint8_t>(cell.Int));
      std::memcpy(buffer, text.data(), text.size());
      return buffer + text.size();
    }
    default:
      return buffer;
  }
}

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

void WriteRows(XmlWriter& xml, const TXLSCellMMU& cells) {
  bool any = false;
  cells.ForEachRow([&any](const TRowView&) { any = true; });
  xml.Start("sheetData");
  if (!any) {
    xml.CloseEmpty();
    return;
  }
  xml.CloseStart();

  TColumnNames columns;
  char reference[24];
  char value[kNumberTextMax];
  cells.ForEachRow([&](const TRowView& row) {
    char rowNumber[16];
    const size_t rowLength = static_cast<size_t>(FormatInteger(row.Row + 1, rowNumber) - rowNumber);
    StartRow(xml, std::string_view(rowNumber, rowLength), row.Attributes);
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
      xml.Start("c");
      xml.AttributeRaw("r", std::string_view(reference, letters.size() + rowLength));
      if (cell.Format > 0) xml.Attribute("s", cell.Format);
      if (const char* type = CellType(cell.Code)) xml.AttributeRaw("t", type);
      if (cell.Code == xcBlank) {
        xml.CloseEmpty();
        continue;
      }
      xml.CloseStart();
      xml.TextElementRaw("v", std::string_view(value, CellValue(cell, value) - value));
      xml.End("c");
    }
    xml.End("row");
  });
  xml.End("sheetData");
}

}  // namespace

void WriteSheet(XmlWriter& xml, const TXLSWorksheet& sheet) {
  xml.Declaration();
  xml.Start("worksheet");
  xml.Attribute("xmlns", ooxml::kNsMain);
  xml.Attribute("xmlns:r", ooxml::kNsRelationships);
  xml.CloseStart();
  WriteDimension(xml, sheet.Dimension());

  WriteSheetView(xml, sheet.FrozenRows);

  xml.Start("sheetFormatPr");
  if (sheet.BaseColWidth != 8) xml.Attribute("baseColWidth", sheet.BaseColWidth);
  if (sheet.DefaultColWidth > 0) xml.AttributeNumber("defaultColWidth", sheet.DefaultColWidth);
  xml.AttributeNumber("defaultRowHeight", sheet.DefaultRowHeight);
  xml.CloseEmpty();

  WriteColumns(xml, sheet.Columns);
  WriteRows(xml, sheet.Cells());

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

}  // namespace workbook
