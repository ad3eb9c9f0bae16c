#pragma once
// Reads a worksheet part into a worksheet: the cells of sheetData with their
// cell formats, the column settings, row heights and row settings, the
// default row height and column widths, and the page margins. Cells of every
// type are kept as values: numbers, shared and inline strings, booleans,
// errors, ISO dates (as serial numbers) and formulas as their cached result.
// Cells and rows without a reference follow the previous one. A reference
// beyond the sheet limits (16384 columns, 1048576 rows) or an index into the
// shared-string table that it does not hold raises TWorkbookError; cell
// format indexes outside the style sheet are dropped. The declared dimension
// is ignored: the model computes its own.
namespace workbook {

class TXLSWorksheet;
class TXc12DataSST;
class TZipReader;
struct TZipEntry;

struct TWorksheetReadContext {
  TXc12DataSST& SST;
  int CellFormatCount = 1;  // cell formats of the style sheet
  bool Date1904 = false;
};

void ReadWorksheet(const TZipReader& zip, const TZipEntry& entry, TXLSWorksheet& sheet,
                   const TWorksheetReadContext& context);

}  // namespace workbook
