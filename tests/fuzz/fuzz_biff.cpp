// BIFF reader on untrusted bytes (a compound file or a bare record stream):
// any input must end in a filled workbook or in TWorkbookError. The workbook
// read is then asked for its texts and dimensions, and written back to a BIFF8
// stream, as appending to an existing xls file does.
#include <cstddef>
#include <cstdint>
#include <span>

#include "tools/probe_workbook.h"
#include "workbook/base/workbook_error.h"
#include "workbook/model/xls_workbook.h"
#include "workbook/xls/biff_reader.h"
#include "workbook/xls/xls_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  workbook::TXLSWorkbook wb;
  try {
    workbook::ReadBiffBytes(wb, {data, size});
    fuzzing::ProbeWorkbook(wb);
    (void)workbook::TXLSWriteXLS(wb).BuildWorkbookStream();
  } catch (const workbook::TWorkbookError&) {
  }
  return 0;
}
