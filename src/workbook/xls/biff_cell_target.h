#pragma once
// Puts the cells that the BIFF reader decodes into a worksheet (ICellTarget).
// Numbers are kept exactly as the file holds them (EncodeExactNumber); texts
// from LABELSST refer to the shared-string entry the file names.
// Cells beyond the last column of the format (column 256 on) are dropped, as
// the xls writer drops them: no program writes them, and a hostile file full
// of such cells would make the rows of a block huge.
#include <cstdint>
#include <string_view>

#include "workbook/model/cell_target.h"
#include "workbook/model/xls_cell_mmu.h"

namespace workbook {

class TXLSWorksheet;
class TXc12DataSST;

// Columns of an xls sheet: A to IV.
inline constexpr int kMaxBiffColumns = 256;

class TBiffCellTarget final : public ICellTarget {
 public:
  TBiffCellTarget(TXLSWorksheet& sheet, TXc12DataSST& sst) : FSheet(sheet), FSST(sst) {}

  void Number(int col, int row, double value, int format) override;
  void Text(int col, int row, std::u16string_view text, int format) override;
  bool SharedText(int col, int row, uint32_t index, int format) override;
  void Boolean(int col, int row, bool value, int format) override;
  void Error(int col, int row, uint8_t code, int format) override;
  void Blank(int col, int row, int format) override;
  // The cell as stored, for remembering a formula's cached result.
  bool Get(int col, int row, TCell& cell) const;

 private:
  TXLSWorksheet& FSheet;
  TXc12DataSST& FSST;
  void Store(int col, int row, const TEncodedCell& cell);
};

}  // namespace workbook
