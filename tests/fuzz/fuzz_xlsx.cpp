// xlsx reader on untrusted bytes (a ZIP package): any input must end in a
// filled workbook or in WorkbookError. The workbook read is then asked for
// its texts and dimensions, as the workbook inspector does.
#include <cstddef>
#include <cstdint>

#include "workbook/model/xls_workbook.h"
#include "workbook/workbook_error.h"
#include "workbook/xlsx/xlsx_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  workbook::TXLSWorkbook wb;
  try {
    workbook::ReadXlsxBytes(wb, {data, size});
    for (int i = 0; i < wb.SheetCount(); ++i) {
      workbook::TXLSWorksheet& sheet = wb.Sheet(i);
      const auto& d = sheet.CalculateDimension();
      if (d.IsEmpty()) continue;
      for (int row = d.FirstRow; row <= d.LastRow && row < d.FirstRow + 4; ++row)
        for (int col = d.FirstCol; col <= d.LastCol && col < d.FirstCol + 4; ++col)
          (void)sheet.GetAsText(col, row);
    }
  } catch (const workbook::WorkbookError&) {
  }
  return 0;
}
