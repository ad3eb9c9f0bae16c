#pragma once
// ICellTarget: where a reader puts the cells it decodes, one call per cell,
// with the column and row (zero-based) and the cell's style index (-1: none).
// The BIFF reader puts them straight into a sheet (TBiffCellTarget, xls/), the
// xlsx worksheet reader collects a row first (TRowBuffer, xlsx/); both keep
// numbers exactly as the file holds them (EncodeExactNumber).
#include <cstdint>
#include <string_view>

#include "workbook/model/xls_cell_mmu.h"

namespace workbook {

class ICellTarget {
 public:
  virtual void Number(int col, int row, double value, int format) = 0;
  virtual void Text(int col, int row, std::u16string_view text, int format) = 0;
  // A cell referring to shared-string entry `index`; false when the table has
  // no such entry.
  virtual bool SharedText(int col, int row, uint32_t index, int format) = 0;
  virtual void Boolean(int col, int row, bool value, int format) = 0;
  virtual void Error(int col, int row, uint8_t code, int format) = 0;
  virtual void Blank(int col, int row, int format) = 0;

 protected:
  ~ICellTarget() = default;
};

// The encoded form of a number that decodes to exactly `value` (the model's
// 12-decimal rounding is for values the program produces, not for values read
// back from a workbook).
TEncodedCell EncodeExactNumber(double value, int format);

}  // namespace workbook
