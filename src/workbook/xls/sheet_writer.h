#pragma once
// Writes one sheet part: the sheet's stored record list (a sheet read from a
// file) or the built-in sheet template (a sheet the program created), with
// the generated records and groups filled from the model. Returns the stream
// position of the sheet's BOF record.
#include <cstdint>
#include <functional>

#include "workbook/model/xls_dimension.h"
#include "workbook/xls/biff_record_writer.h"

namespace workbook {

class TXLSWorksheet;

// A cell group written elsewhere (xls/sheet_spool.h): the sheet's used area,
// blank cells included, and what writes the group in place of the cell store.
struct TSheetCellGroup {
  TXLSDimension Dimension;
  std::function<void(TBiffRecordWriter&)> Write;
};

uint64_t WriteSheet(TBiffRecordWriter& out, const TXLSWorksheet& sheet,
                    const TSheetCellGroup* cells = nullptr);

}  // namespace workbook
