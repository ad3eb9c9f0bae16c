#pragma once
// Puts the cells that the BIFF reader decodes into a worksheet. Numbers are
// kept exactly as the file holds them (the model's 12-decimal rounding is for
// values the program produces, not for values read back from a workbook);
// texts from LABELSST refer to the shared-string entry the file names.
// Cells beyond the last column of the format (column 256 on) are dropped, as
// the xls writer drops them: no program writes them, and a hostile file full
// of such cells would make the rows of a block huge.
#include <cstdint>
#include <string_view>

#include "workbook/model/xls_cell_mmu.h"

namespace workbook {

class TXLSWorksheet;
class TXc12DataSST;

// Columns of an xls sheet: A to IV.
inline constexpr int kMaxBiffColumns = 256;

class TBiffCellTarget {
 public:
  TBiffCellTarget(TXLSWorksheet& sheet, TXc12DataSST& sst) : FSheet(sheet), FSST(sst) {}

  void Number(int col, int row, double value, int format);
  void Text(int col, int row, std::u16string_view text, int format);
  // A cell referring to shared-string entry `index`; false when the table has no such entry.
  bool SharedText(int col, int row, uint32_t index, int format);
  void Boolean(int col, int row, bool value, int format);
  void Error(int col, int row, uint8_t code, int format);
  void Blank(int col, int row, int format);
  // The cell as stored, for remembering a formula's cached result.
  bool Get(int col, int row, TCell& cell) const;

 private:
  TXLSWorksheet& FSheet;
  TXc12DataSST& FSST;
  void Store(int col, int row, const TEncodedCell& cell);
};

// The encoded form of a number that decodes to exactly `value`.
TEncodedCell EncodeExactNumber(double value, int format);

}  // namespace workbook
