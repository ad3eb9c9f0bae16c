/*
 * Writes decoded cell values into the worksheet's cell store and keeps the shared-string reference
 * counts in step with the cells that use each entry. Numbers, booleans, errors, blanks and shared
 * texts all go through Store, which drops columns from kMaxBiffColumns on. Store also releases the
 * entry of any text cell it overwrites. SharedText takes a reference on its entry before storing,
 * so each text cell holds one.
 */
#include "workbook/xls/biff_cell_target.h"

#include <cmath>

#include "workbook/model/xc12_data_sst.h"
#include "workbook/model/xls_worksheet.h"

namespace workbook {

void TBiffCellTarget::Store(int col, int row, const TEncodedCell& cell) {
  if (col >= kMaxBiffColumns) return;
  TCell previous;
  // When the store hands back a replaced text cell, its shared-string reference is released, so
  // the entry's count matches the cells still using it.
  if (FSheet.Cells().Store(col, row, cell, &previous) && previous.Kind() == TCellKind::Text)
    FSST.Release(previous.SSTIndex());
}

void TBiffCellTarget::Number(int col, int row, double value, int format) {
  // A cell cannot hold NaN or an infinity; Excel shows them as #NUM!.
  if (!std::isfinite(value)) return Error(col, row, errNum, format);
  Store(col, row, EncodeExactNumber(value, format));
}

void TBiffCellTarget::Text(int col, int row, std::u16string_view text, int format) {
  if (col >= kMaxBiffColumns) return;
  FSheet.SetText(col, row, text, format);
}

bool TBiffCellTarget::SharedText(int col, int row, uint32_t index, int format) {
  if (index >= FSST.Count()) return false;
  // An index inside the table with a column past the format's last still reports success, so only
  // a bad index counts as a failure; the reference is taken only for a cell that is actually
  // stored.
  if (col >= kMaxBiffColumns) return true;
  FSST.AddRef(index);
  Store(col, row, EncodeText(index, format));
  return true;
}

void TBiffCellTarget::Boolean(int col, int row, bool value, int format) {
  Store(col, row, EncodeBoolean(value, format));
}

void TBiffCellTarget::Error(int col, int row, uint8_t code, int format) {
  Store(col, row, EncodeError(code, format));
}

void TBiffCellTarget::Blank(int col, int row, int format) {
  Store(col, row, EncodeBlank(format));
}

bool TBiffCellTarget::Get(int col, int row, TCell& cell) const {
  return FSheet.Cells().Get(col, row, cell);
}

}  // namespace workbook
