#pragma once
// The cell group of one sheet: ROW records for every stored row, then the
// cells row by row in column order as LABELSST, RK/MULRK, NUMBER,
// BLANK/MULBLANK and BOOLERR records (no INDEX or DBCELL). Adjacent RK cells
// of a row share one MULRK, adjacent blank cells one MULBLANK. Formula cells
// read from a file are written back as their stored records while the model
// still holds their cached result.
#include "workbook/xls/biff_record_writer.h"

namespace workbook {

class TXLSWorksheet;
class TBIFF5Sheet;

void WriteCellGroup(TBiffRecordWriter& out, const TXLSWorksheet& sheet, const TBIFF5Sheet* state);

// XF index written for a model format index: k - 1, or 15 (the default cell
// XF) for cells without a format.
uint16_t XfOfFormat(int format);

}  // namespace workbook
