#pragma once
// xl/worksheets/sheetN.xml of one worksheet: dimension (when not empty),
// sheet view, sheet format, columns (when set), the cells row by row straight
// from the cell store, and the page margins. The caller has recomputed the
// sheet's dimension for writing.
#include "workbook/model/xls_worksheet.h"
#include "workbook/xlsx/xml_writer.h"

namespace workbook {

void WriteSheet(XmlWriter& xml, const TXLSWorksheet& sheet);

}  // namespace workbook
