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
//
// With a spool (sheet_spool.h), the cell groups of the sheets it holds come
// from it, and the stream is never held whole: the globals (with the shared
// strings) go through the spool's temporary file, the sheet positions of the
// BOUNDSHEET records are filled in there once the sheets' sizes are known,
// and the compound file takes the stream piece by piece as it is written. The
// bytes are those of the workbook with the same cells in its cell stores.
#include <cstdint>
#include <string>
#include <vector>

#include "workbook/cfb/compound_entry.h"

namespace workbook {

class TXLSWorkbook;
class TXlsSheetSpool;

class TXLSWriteXLS {
 public:
  explicit TXLSWriteXLS(const TXLSWorkbook& workbook, TXlsSheetSpool* spool = nullptr);

  // The BIFF8 record stream of the workbook (the "Workbook" stream).
  std::vector<uint8_t> BuildWorkbookStream();
  void WriteFile(const std::string& path);

 private:
  // The "Workbook" stream made from the spool while the file is written.
  TCompoundEntry SpooledWorkbookStream();

  const TXLSWorkbook& FWorkbook;
  TXlsSheetSpool* FSpool;
};

}  // namespace workbook
