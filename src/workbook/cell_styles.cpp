/*
 * Passes the style to the xls record builder when the workbook carries BIFF state, and otherwise
 * to its xlsx style sheet.
 */
#include "workbook/cell_styles.h"

#include "workbook/xls/biff5.h"
#include "workbook/xls/xls_cell_styles.h"

namespace workbook {

int AddCellStyle(TXLSWorkbook& book, const TCellStyle& style) {
  if (TBIFF5* state = BiffOf(book)) return AddBiffCellStyle(*state, style);
  return book.StyleSheet().AddCellStyle(style);
}

}  // namespace workbook
