#pragma once
// Writes the workbook-globals part from the BIFF state's record list: stored
// records as they are, generated records from the model (WRITEACCESS, TABID,
// PASSWORD, WINDOW1, BACKUP, DATEMODE, PRECISION, REFRESHALL, BOOKBOOL), and
// the styles, sheets and shared-strings groups. The positions of the sheets'
// BOF records are not known yet: the BOUNDSHEET records get placeholders whose
// stream offsets are returned, one per sheet, for PatchSheetPosition.
// A failing record raises "Error on writing record # n" + CR + the reason.
#include <cstdint>
#include <vector>

#include "workbook/xls/biff_record_writer.h"

namespace workbook {

class TXLSWorkbook;
class TBIFF5;

std::vector<uint64_t> WriteGlobals(TBiffRecordWriter& out, const TXLSWorkbook& workbook,
                                   const TBIFF5& state);

}  // namespace workbook
