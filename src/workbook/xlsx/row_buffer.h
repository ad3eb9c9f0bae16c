#pragma once
// The cells of one row of a worksheet being read, collected and then put into
// the sheet's cell store in ascending column order. The store appends cells
// that arrive in order without moving anything, while a cell put before
// others moves the rest of its block; collecting a row first keeps a file
// whose cells stand in any order (a hostile one: descending) linear. Of two
// cells at one place the later wins. Text cells hold their shared-string
// reference from the moment they are added; a cell that is replaced gives it
// back.
#include <cstdint>
#include <string_view>
#include <vector>

#include "workbook/model/cell_target.h"
#include "workbook/model/xls_cell_mmu.h"

namespace workbook {

class TXLSWorksheet;
class TXc12DataSST;

class TRowBuffer final : public ICellTarget {
 public:
  TRowBuffer(TXLSWorksheet& sheet, TXc12DataSST& sst) : FSheet(sheet), FSST(sst) {}
  ~TRowBuffer() = default;

  // The row the next cells belong to; stores the cells of the row before.
  void StartRow(int row);
  // Stores what is collected.
  void Flush();

  void Number(int col, int row, double value, int format) override;
  // text as the cell shows it; longer texts than a cell holds are cut.
  void Text(int col, int row, std::u16string_view text, int format) override;
  bool SharedText(int col, int row, uint32_t index, int format) override;
  void Boolean(int col, int row, bool value, int format) override;
  void Error(int col, int row, uint8_t code, int format) override;
  void Blank(int col, int row, int format) override;

 private:
  struct TPending {
    int Col;
    uint32_t Order;
    TEncodedCell Cell;
  };
  void Add(int col, int row, const TEncodedCell& cell);
  void Store(int col, int row, const TEncodedCell& cell);
  void Release(const TEncodedCell& cell);

  TXLSWorksheet& FSheet;
  TXc12DataSST& FSST;
  int FRow = -1;
  std::vector<TPending> FCells;
};

}  // namespace workbook
