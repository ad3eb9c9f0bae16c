#pragma once
// What the program does with a workbook it has read, short of writing it:
// each sheet's dimension and the texts of its first cells, as the workbook
// inspector asks for them. Fuzz targets run it after a successful read.
#include "workbook/model/xls_workbook.h"

namespace fuzzing {

inline void ProbeWorkbook(workbook::TXLSWorkbook& wb) {
  for (int i = 0; i < wb.SheetCount(); ++i) {
    workbook::TXLSWorksheet& sheet = wb.Sheet(i);
    const auto& d = sheet.CalculateDimension();
    if (d.IsEmpty()) continue;
    for (int row = d.FirstRow; row <= d.LastRow && row < d.FirstRow + 4; ++row)
      for (int col = d.FirstCol; col <= d.LastCol && col < d.FirstCol + 4; ++col)
        (void)sheet.GetAsText(col, row);
  }
}

}  // namespace fuzzing
