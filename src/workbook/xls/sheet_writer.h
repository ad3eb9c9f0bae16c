#pragma once
// Writes one sheet part: the sheet's stored record list (a sheet read from a
// file) or the built-in sheet template (a sheet the program created), with
// the generated records and groups filled from the model. Returns the stream
// position of the sheet's BOF record.
#include <cstdint>

#include "workbook/xls/biff_record_writer.h"

namespace workbook {

class TXLSWorksheet;

uint64_t WriteSheet(TBiffRecordWriter& out, const TXLSWorksheet& sheet);

}  // namespace workbook
