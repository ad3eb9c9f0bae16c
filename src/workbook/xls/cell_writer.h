#pragma once
// The cell group of one sheet: ROW records for every stored row, then the
// cells row by row in column order as LABELSST, RK/MULRK, NUMBER,
// BLANK/MULBLANK and BOOLERR records (no INDEX or DBCELL). Adjacent RK cells
// of a row share one MULRK, adjacent blank cells one MULBLANK. Formula cells
// read from a file are written back as their stored records while the model
// still holds their cached result.
#include <cstdint>

#include "workbook/model/xls_dimension.h"
#include "workbook/xls/biff_record_writer.h"

namespace workbook {

class TXLSCellMMU;
class TXLSWorksheet;
class TBIFF5Sheet;

void WriteCellGroup(TBiffRecordWriter& out, const TXLSWorksheet& sheet, const TBIFF5Sheet* state);

// The two halves of the cell group of a sheet the program created, for a
// group written in pieces (xls/sheet_spool.h): the ROW records of the rows
// cells holds, each 20 bytes, whose third field is colLimit (ColumnLimit of
// the sheet's used area); and the cell records of those rows. Rows from
// 65536 on are left out.
void WriteRowRecords(TBiffRecordWriter& out, const TXLSCellMMU& cells, uint16_t colLimit);
void WriteCellRecords(TBiffRecordWriter& out, const TXLSCellMMU& cells);
// One past the last column of a used area, at most 256; 0 for none.
uint16_t ColumnLimit(const TXLSDimension& dimension);

// XF index written for a model format index: k - 1, or 15 (the default cell
// XF) for cells without a format.
uint16_t XfOfFormat(int format);

}  // namespace workbook
