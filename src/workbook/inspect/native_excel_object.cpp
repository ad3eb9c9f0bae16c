/*
 * Reads workbooks into the TXLSWorkbook the inspector owns and answers the inspector's questions
 * from that model. ReadWorkbook loads FWorkbookFile into FWorkbook. The sheet queries take a
 * position in the workbook's sheet list, and the cell accessors read the sheet at FCurrentSheet.
 * The cell accessors take rows and columns counted from 1 and hand the model 0-based pairs, column
 * first. The formatted text looks up the cell's number format code and passes number and text
 * cells to the number_format_text functions, with the separators given at construction.
 */
#include "workbook/inspect/native_excel_object.h"

#include <exception>

#include "workbook/base/workbook_error.h"
#include "workbook/inspect/number_format_text.h"
#include "workbook/model/xls_cell_mmu.h"
#include "workbook/workbook_file.h"

namespace workbook {

TNativeExcelObject::TNativeExcelObject(char16_t decimalSeparator, char16_t groupSeparator)
    : FDecimalSeparator(decimalSeparator), FGroupSeparator(groupSeparator) {}

// Any std::exception from naming or reading the file is rethrown as TWorkbookError carrying the
// path and the original reason text; other exception types pass through unchanged.
void TNativeExcelObject::ReadWorkbook() {
  try {
    FWorkbook.SetFilename(FWorkbookFile);
    ReadWorkbookFile(FWorkbook);
  } catch (const std::exception& e) {
    throw TWorkbookError("Can not read file \"" + FWorkbookFile + "\" as Excel file: " + e.what());
  }
}

// Uses the count recorded in FRowCounts under the sheet's name instead of reading the sheet, so a
// sheet with no entry there counts as not empty; SheetNameAt throws for a position outside
// FSheetList.
bool TNativeExcelObject::IsEmptySheet(int position) {
  const auto found = FRowCounts.find(SheetNameAt(position));
  return found != FRowCounts.end() && found->second == 0;
}

void TNativeExcelObject::LoadSheetNames() {
  for (int i = 0; i < FWorkbook.SheetCount(); ++i) FSheetList.push_back(FWorkbook.Sheet(i).Name());
}

// LastRow counts from 0, so a sheet whose last used row is LastRow 4 gives 5.
int TNativeExcelObject::GetRowCount(int position) {
  const TXLSDimension& d = FWorkbook.Sheet(position).CalculateDimension();
  return d.IsEmpty() ? 0 : d.LastRow + 1;
}

// The model's text accessor takes the column first, then the row; row 0 is the header row, and
// every column up to LastCol gives one entry, gaps included.
TExcelObject::TStringList TNativeExcelObject::GetHeaderNames(int position) {
  TXLSWorksheet& sheet = FWorkbook.Sheet(position);
  const TXLSDimension& d = sheet.CalculateDimension();
  TStringList names;
  for (int col = 0; col <= d.LastCol; ++col)
    names.push_back(sheet.GetAsText(col, 0, FDecimalSeparator));
  return names;
}

void TNativeExcelObject::SetCurrentSheet(int position) {
  FCurrentSheet = position;
}

TExcelCellValue TNativeExcelObject::GetCellValue(int row, int column) {
  TExcelCellValue value;
  TCell cell;
  // A row or column below 1, and a cell the sheet does not store, both give the default Empty
  // value; row 1, column 3 reads the model cell at column 2, row 0.
  if (row < 1 || column < 1 ||
      !FWorkbook.Sheet(FCurrentSheet).Cells().Get(column - 1, row - 1, cell))
    return value;
  switch (cell.Kind()) {
    case TCellKind::Number:
      value.Kind = TExcelCellValue::TKind::Number;
      value.Number = cell.Number();
      break;
    case TCellKind::Text:
      value.Kind = TExcelCellValue::TKind::Text;
      value.Text = FWorkbook.SST().Text(cell.SSTIndex()).ToU16();
      break;
    case TCellKind::Boolean:
      value.Kind = TExcelCellValue::TKind::Boolean;
      value.Boolean = cell.Int != 0;
      break;
    // The code is kept as a byte, and its ASCII text from ErrorText is widened character by
    // character into Text.
    case TCellKind::Error: {
      value.Kind = TExcelCellValue::TKind::Error;
      value.Error = static_cast<uint8_t>(cell.Int);
      const std::string text = ErrorText(value.Error);
      value.Text.assign(text.begin(), text.end());
      break;
    }
    default:
      break;  // a blank cell holds only a format
  }
  return value;
}

std::u16string TNativeExcelObject::GetCellText(int row, int column) {
  if (row < 1 || column < 1) return {};
  return FWorkbook.Sheet(FCurrentSheet).GetAsText(column - 1, row - 1, FDecimalSeparator);
}

// Numbers use the cell's format code, the construction separators and the workbook's 1904 setting;
// text cells go through the code's text section; booleans, errors and blanks fall back to
// GetCellText.
std::u16string TNativeExcelObject::GetCellFormattedText(int row, int column) {
  TCell cell;
  if (row < 1 || column < 1 ||
      !FWorkbook.Sheet(FCurrentSheet).Cells().Get(column - 1, row - 1, cell))
    return {};
  const std::string code = NumberFormatOf(cell.Format);
  if (cell.Kind() == TCellKind::Number) {
    const TNumberFormatSymbols symbols{FDecimalSeparator, FGroupSeparator,
                                       FWorkbook.Settings().Date1904};
    return FormatNumberText(cell.Number(), code, symbols);
  }
  if (cell.Kind() == TCellKind::Text)
    return FormatTextCell(FWorkbook.SST().Text(cell.SSTIndex()).ToU16(), code);
  return GetCellText(row, column);
}

// With xls, format 16 selects XF 15, and 0 or anything above 4096 selects the default XF 15; with
// xlsx, a negative format selects entry 0. The workbook's own formats are searched before the
// built-in ones, so an own code wins for the same id.
std::string TNativeExcelObject::NumberFormatOf(int format) const {
  // A cell of an xls file refers to XF record format - 1 (none: the default
  // cell XF 15); a cell of an xlsx file to cellXfs entry format (none: 0).
  size_t xf = 0;
  if (FWorkbook.Version() == xvExcel97)
    xf = format >= 1 && format <= 4096 ? size_t(format - 1) : 15;
  else
    xf = format >= 0 ? size_t(format) : 0;
  const TXc12DataStyleSheet& styles = FWorkbook.StyleSheet();
  if (xf >= styles.CellXFs.size()) return "General";
  const int id = styles.CellXFs[xf].NumFmtId;
  if (auto own = styles.NumberFormats.find(id); own != styles.NumberFormats.end())
    return own->second;
  const auto& builtIn = TXc12DataStyleSheet::BuiltInNumberFormats();
  if (auto found = builtIn.find(id); found != builtIn.end()) return found->second;
  return "General";
}

}  // namespace workbook
