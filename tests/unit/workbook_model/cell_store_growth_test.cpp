// Growth of a block's byte buffer when cells are added to a block that was
// trimmed when the next block was started.
#include <gtest/gtest.h>

#include "workbook/model/xls_cell_mmu.h"

using namespace workbook;

namespace {

// Row 0 gets `before` cells, row 256 starts the next block (which trims block
// 0 to its size), then row 0 gets more cells appended behind its last one:
// every size of the trimmed buffer meets each growth step once.
TEST(CellStoreGrowth, AppendingToATrimmedBlockKeepsEveryCell) {
  for (int before = 1; before <= 12; ++before) {
    SCOPED_TRACE(before);
    TXLSCellMMU store;
    int col = 0;
    for (; col < before; ++col) store.Store(col, 0, EncodeNumber(col + 0.5));
    store.Store(0, 256, EncodeNumber(1));
    for (int i = 0; i < 20; ++i, ++col) store.Store(col, 0, EncodeNumber(col + 0.5));
    for (int c = 0; c < col; ++c) {
      TCell cell;
      ASSERT_TRUE(store.Get(c, 0, cell)) << c;
      EXPECT_EQ(cell.Number(), c + 0.5);
    }
  }
}

}  // namespace
