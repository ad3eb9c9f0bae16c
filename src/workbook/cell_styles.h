#pragma once
// Cell styles of a workbook in whichever format it has: the xlsx style sheet
// (cellXfs with their number formats, fonts, fills and borders) or the xls
// FONT, FORMAT and XF records.
#include "workbook/model/cell_style.h"
#include "workbook/model/xls_workbook.h"

namespace workbook {

// The format value for the cell setters of book's sheets (TXLSWorksheet::
// SetNumber and the others). Adds what the workbook lacks; asking twice for
// the same style gives the same value and adds nothing.
int AddCellStyle(TXLSWorkbook& book, const TCellStyle& style);

}  // namespace workbook
