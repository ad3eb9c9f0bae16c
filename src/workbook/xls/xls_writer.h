#pragma once
// The xls writer (BIFF8 in a compound file of version 3). WriteFile of a
// workbook whose version is xvExcel97 uses it: the workbook-globals part and
// each sheet part are written from the record lists of the BIFF state
// (biff5.h), the shared strings and cells from the model. Cells in columns 256
// and above or rows 65536 and above do not fit the format and are skipped.
//
// The "Workbook" stream is written together with the extra storage of the
// BIFF state (the other streams of the file last read, or the property sets
// of a new workbook) into a new compound file, which replaces the target only
// once complete. Errors raise TWorkbookError.
#include <cstdint>
#include <string>
#include <vector>

namespace workbook {

class TXLSWorkbook;

class TXLSWriteXLS {
 public:
  explicit TXLSWriteXLS(const TXLSWorkbook& workbook);

  // The BIFF8 record stream of the workbook (the "Workbook" stream).
  std::vector<uint8_t> BuildWorkbookStream();
  void WriteFile(const std::string& path);

 private:
  const TXLSWorkbook& FWorkbook;
};

}  // namespace workbook
