/*
 * Each cell setter records the lowest row it touches through NoteChange and keeps the workbook's
 * shared-string table in step: a text cell adds its string, and a replaced or cleared text cell
 * releases the one it held. The dimension is computed on demand and kept in FDimension, so
 * Dimension, LastRow and LastCol return the last computed value until one of the Calculate methods
 * runs again.
 */
#include "workbook/model/xls_worksheet.h"

#include <cmath>

#include "workbook/base/number_text.h"
#include "workbook/base/text_util.h"
#include "workbook/model/cell_reference.h"
#include "workbook/model/xls_workbook.h"

namespace workbook {

TXLSWorksheet::TXLSWorksheet(TXLSWorkbook& owner, std::u16string name)
    : FOwner(owner), FName(std::move(name)) {}

TXLSWorksheet::~TXLSWorksheet() = default;

void TXLSWorksheet::SetName(std::u16string_view name) {
  const std::u16string cut(name.substr(0, CutLength(name, kMaxNameLength)));
  // The sheet skips itself, so renaming "Data" to "DATA" succeeds.
  for (int i = 0; i < FOwner.SheetCount(); ++i) {
    const TXLSWorksheet& other = FOwner.Sheet(i);
    if (&other != this && SameTextIgnoreCase(other.Name(), cut)) {
      FOwner.Errors().Add(xwDuplicateSheetName,
                          "There is allready a sheet with name \"" + ToUtf8(cut) + "\"");
      return;
    }
  }
  FName = cut;
}

void TXLSWorksheet::Store(int col, int row, const TEncodedCell& cell) {
  NoteChange(row);
  TCell previous;
  // Store reports whether a cell was already there and fills previous; only a replaced text cell
  // releases its string.
  if (FCells.Store(col, row, cell, &previous) && previous.Kind() == TCellKind::Text)
    FOwner.SST().Release(previous.SSTIndex());
}

void TXLSWorksheet::SetNumber(int col, int row, double value, int format) {
  // A cell cannot hold NaN or an infinity; Excel shows them as #NUM!.
  if (!std::isfinite(value)) return SetError(col, row, errNum, format);
  Store(col, row, EncodeNumber(value, format));
}

void TXLSWorksheet::SetText(int col, int row, std::u16string_view text, int format) {
  // The length counts UTF-16 units; CutLength chooses where to cut.
  if (text.size() > kMaxTextLength) {
    text = text.substr(0, CutLength(text, kMaxTextLength));
    FOwner.Errors().Add(xwTextCut, "Text in cell " + CellReference(col, row) + " of sheet \"" +
                                       ToUtf8(FName) + "\" was cut to 32767 characters");
  }
  NoteChange(row);
  TXc12DataSST& sst = FOwner.SST();
  // The string is added before the store call; if that call throws, the catch releases it again,
  // so the table is left as it was.
  const uint32_t index = sst.Add(text);
  TCell previous;
  try {
    // Add comes before the old cell's Release, so when the old and new text are the same entry,
    // that entry is never released while no cell holds it.
    if (FCells.Store(col, row, EncodeText(index, format), &previous) &&
        previous.Kind() == TCellKind::Text)
      sst.Release(previous.SSTIndex());
  } catch (...) {
    sst.Release(index);
    throw;
  }
}

void TXLSWorksheet::SetBoolean(int col, int row, bool value, int format) {
  Store(col, row, EncodeBoolean(value, format));
}

void TXLSWorksheet::SetError(int col, int row, uint8_t error, int format) {
  Store(col, row, EncodeError(error, format));
}

void TXLSWorksheet::SetBlank(int col, int row, int format) {
  Store(col, row, EncodeBlank(format));
}

void TXLSWorksheet::ClearRow(int row) {
  const TRowView view = FCells.Row(row);
  // A row without cells does not count as a change.
  if (!view.HasCells()) return;
  NoteChange(row);
  // The indexes are gathered while the row is still readable and released only after the store has
  // cleared it.
  std::vector<uint32_t> texts;
  TRowReader cells = view.Cells();
  TCell cell;
  while (cells.Next(cell))
    if (cell.Kind() == TCellKind::Text) texts.push_back(cell.SSTIndex());
  FCells.ClearRow(row);
  for (const uint32_t text : texts) FOwner.SST().Release(text);
}

std::u16string TXLSWorksheet::GetAsText(int col, int row, char16_t decimalSeparator) const {
  TCell cell;
  if (!FCells.Get(col, row, cell)) return {};
  std::string ascii;
  switch (cell.Kind()) {
    case TCellKind::Text:
      return FOwner.SST().Text(cell.SSTIndex()).ToU16();
    case TCellKind::Number:
      // The text is formatted with '.' and each '.' is swapped afterwards: 1.5 with u',' gives
      // "1,5".
      ascii = NumberText(cell.Number(), '.');
      break;
    case TCellKind::Boolean:
      ascii = cell.Int ? "TRUE" : "FALSE";
      break;
    case TCellKind::Error:
      ascii = ErrorText(static_cast<uint8_t>(cell.Int));
      break;
    default:
      return {};
  }
  // The ASCII text is widened character by character.
  std::u16string out(ascii.begin(), ascii.end());
  if (cell.Kind() == TCellKind::Number)
    for (char16_t& c : out)
      if (c == u'.') c = decimalSeparator;
  return out;
}

const TXLSDimension& TXLSWorksheet::CalculateDimension() {
  // false leaves blank cells out of the bounds.
  FDimension = FCells.ComputeDimension(false);
  return FDimension;
}

const TXLSDimension& TXLSWorksheet::CalculateDimensionForWrite() {
  // Blank cells count here; a LastCol of 16384 makes Bounded return 0 in all four values.
  FDimension = FCells.ComputeDimension(true).Bounded();
  return FDimension;
}

}  // namespace workbook
