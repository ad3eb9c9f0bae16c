#pragma once
// Cell styles of an xls workbook: the FONT, FORMAT and XF records a style
// needs, added to the workbook's style records where their kind ends (so the
// indexes of the records already there stay valid).
#include "workbook/model/cell_style.h"

namespace workbook {

class TBIFF5;

// The cell format value (XF index + 1) of a cell XF with the style, reusing
// equal FONT, FORMAT and XF records already present.
int AddBiffCellStyle(TBIFF5& state, const TCellStyle& style);

}  // namespace workbook
