// xlsx reader on untrusted bytes (a ZIP package): any input must end in a
// filled workbook or in TWorkbookError. The workbook read is then asked for
// its texts and dimensions, as the workbook inspector does.
#include <cstddef>
#include <cstdint>

#include "tools/probe_workbook.h"
#include "workbook/base/workbook_error.h"
#include "workbook/model/xls_workbook.h"
#include "workbook/xlsx/xlsx_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  workbook::TXLSWorkbook wb;
  try {
    workbook::ReadXlsxBytes(wb, {data, size});
    fuzzing::ProbeWorkbook(wb);
  } catch (const workbook::TWorkbookError&) {
  }
  return 0;
}
