#pragma once
// Writes the shared-string table of a workbook as the SST record with its
// CONTINUE records, followed by EXTSST, the index Excel uses to find strings
// in the stream. Freed entries are written as empty texts so that positions
// stay aligned with the LABELSST cells that refer to them.
#include "workbook/model/xc12_data_sst.h"
#include "workbook/xls/biff_record_writer.h"

namespace workbook {

void WriteSharedStrings(TBiffRecordWriter& out, const TXc12DataSST& sst);

}  // namespace workbook
