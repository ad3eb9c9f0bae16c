#pragma once
// xl/worksheets/sheetN.xml of one worksheet: dimension (when not empty),
// sheet view, sheet format, columns (when set), the cells row by row straight
// from the cell store, and the page margins. The caller has recomputed the
// sheet's dimension for writing.
#include <string>

#include "workbook/model/xls_worksheet.h"
#include "workbook/xlsx/xml_writer.h"

namespace workbook {

class TXc12DataSST;

void WriteSheet(TXmlWriter& xml, const TXLSWorksheet& sheet);

// How a sheet of a workbook read from a package is written: its texts as
// inline strings, so that the package's shared-string table stays as it was
// (the cells of the other sheets point into it).
struct TSheetWriteOptions {
  const TXc12DataSST* InlineStrings = nullptr;
};
void WriteSheet(TXmlWriter& xml, const TXLSWorksheet& sheet, const TSheetWriteOptions& options);
// Only the row elements from row firstRow (0-based) on, as they stand inside
// sheetData.
// The row elements of a cell store taken from a sheet (TXlsxSheetSpool).
void WriteCellRows(TXmlWriter& xml, const TXLSCellMMU& cells);
void WriteSheetRows(TXmlWriter& xml, const TXLSWorksheet& sheet, int firstRow,
                    const TSheetWriteOptions& options);
// The part in two halves around row elements written apart from the cell
// store: everything up to the sheetData start tag (an empty sheetData element
// when hasRows is false), with dimension as the used area; then the sheetData
// end tag and the rest. Between them they write what WriteSheet writes.
void WriteSheetHead(TXmlWriter& xml, const TXLSWorksheet& sheet, const TXLSDimension& dimension,
                    bool hasRows);
void WriteSheetFoot(TXmlWriter& xml, const TXLSWorksheet& sheet, bool hasRows);
// The used area as a reference: "A1" for one cell, "A1:C10" for a range.
std::string RangeReference(const TXLSDimension& d);

}  // namespace workbook
