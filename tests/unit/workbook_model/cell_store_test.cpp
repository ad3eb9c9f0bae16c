/*
 * Checks the cell store TXLSCellMMU through its public calls. EncodeNumber picks the smallest code
 * that decodes back to the same double, and the other Encode helpers pass a kind, an index and an
 * optional format index to Store. Cells are placed by column, then row, and read back with Get,
 * which returns false for unwritten places. A randomized run compares Store, ClearRow, CellCount
 * and the ascending ForEachRow walk against a std::map. Further tests cover the column and row
 * limits, ComputeDimension with and without blanks, and row attributes that ForEachRow lists even
 * for rows without cells.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "workbook/base/workbook_error.h"
#include "workbook/model/xls_cell_mmu.h"

using namespace workbook;

namespace {

// Each value gets a fresh store, so no earlier cell can affect its encoding. A missing cell marks
// the test failed and returns a default TCell.
TCell StoreAndGet(double value) {
  TXLSCellMMU cells;
  cells.Store(0, 0, EncodeNumber(value));
  TCell cell;
  EXPECT_TRUE(cells.Get(0, 0, cell));
  return cell;
}

}  // namespace

TEST(CellStore, NumbersTakeTheSmallestEncodingAndDecodeBack) {
  struct Case {
    double In;
    uint8_t Code;
    double Out;
  };
  // Whole numbers take the smallest integer code that holds them: 42 and -128 fit xcInt8, 128
  // needs xcInt16, and 40000 needs xcInt32. 21474836.47 times 100 is 2147483647, which still fits
  // 32 bits, so xcInt32Div100 applies.
  const Case cases[] = {
      {42, xcInt8, 42},
      {-128, xcInt8, -128},
      {128, xcInt16, 128},
      {-32768, xcInt16, -32768},
      {40000, xcInt32, 40000},
      {2147483647, xcInt32, 2147483647},
      {-2147483646, xcInt32, -2147483646},
      {-2147483647, xcDouble, -2147483647},  // below the 32-bit range the encoding admits
      {1e10, xcDouble, 1e10},
      {1234.5, xcInt32Div100, 1234.5},
      {0.25, xcInt32Div100, 0.25},
      {-19.99, xcInt32Div100, -19.99},
      {0.1, xcInt32Div100, 0.1},
      {3.1416, xcInt32Div10000, 3.1416},
      // Every digit is kept: a scaled form only where it decodes to the same double.
      {0.1 + 0.2, xcDouble, 0.1 + 0.2},
      {-1.0001, xcInt32Div10000, -1.0001},
      {3.14159265358979, xcDouble, 3.14159265358979},
      {3.141592653589793, xcDouble, 3.141592653589793},
      {2.00000000000001, xcDouble, 2.00000000000001},
      {1.2345678901234e-7, xcDouble, 1.2345678901234e-7},
      {9007.123456789012, xcDouble, 9007.123456789012},
      {21474836.47, xcInt32Div100, 21474836.47},
      {21474836.4701, xcDouble, 21474836.4701},  // x10000 does not fit 32 bits
      // (-1, 0.00000001) is kept exactly, zero included
      {0, xcDouble, 0},
      {-0.5, xcDouble, -0.5},
      {0.000000001234567, xcDouble, 0.000000001234567},
      {-0.123456789012345678, xcDouble, -0.123456789012345678},
  };
  for (const Case& c : cases) {
    const TCell cell = StoreAndGet(c.In);
    EXPECT_EQ(cell.Code, c.Code) << c.In;
    EXPECT_EQ(cell.Number(), c.Out) << c.In;
    EXPECT_EQ(cell.Kind(), TCellKind::Number);
  }
}

TEST(CellStore, FormatIndexAndValueKindsSurviveTheRoundTrip) {
  TXLSCellMMU cells;
  // EncodeText without a format gives Format -1. An index of 7 fits xcSST16, while 70000 needs
  // xcSST32.
  cells.Store(0, 0, EncodeText(7));
  cells.Store(1, 0, EncodeText(70000, 3));
  cells.Store(2, 0, EncodeBoolean(true));
  cells.Store(3, 0, EncodeError(errDiv0));
  cells.Store(4, 0, EncodeBlank(5));
  cells.Store(5, 0, EncodeNumber(1.5, 65535));
  TCell cell;
  ASSERT_TRUE(cells.Get(0, 0, cell));
  EXPECT_EQ(cell.Code, xcSST16);
  EXPECT_EQ(cell.SSTIndex(), 7u);
  EXPECT_EQ(cell.Format, -1);
  ASSERT_TRUE(cells.Get(1, 0, cell));
  EXPECT_EQ(cell.Code, xcSST32);
  EXPECT_EQ(cell.SSTIndex(), 70000u);
  EXPECT_EQ(cell.Format, 3);
  ASSERT_TRUE(cells.Get(2, 0, cell));
  EXPECT_EQ(cell.Kind(), TCellKind::Boolean);
  EXPECT_EQ(cell.Int, 1);
  ASSERT_TRUE(cells.Get(3, 0, cell));
  EXPECT_EQ(cell.Kind(), TCellKind::Error);
  EXPECT_EQ(cell.Int, errDiv0);
  ASSERT_TRUE(cells.Get(4, 0, cell));
  EXPECT_EQ(cell.Kind(), TCellKind::Blank);
  EXPECT_EQ(cell.Format, 5);
  ASSERT_TRUE(cells.Get(5, 0, cell));
  EXPECT_EQ(cell.Format, 65535);
  EXPECT_EQ(cell.Number(), 1.5);
  // Get returns false both for an unwritten column in a used row and for a row with no cells.
  EXPECT_FALSE(cells.Get(6, 0, cell));
  EXPECT_FALSE(cells.Get(0, 1, cell));
}

TEST(CellStore, UnknownCodeIsAnInternalError) {
  // Codes 13 and 0 are rejected with "Invalid XLate code", while 21 maps to a formula.
  EXPECT_THROW(KindOfCode(13), TWorkbookError);
  try {
    KindOfCode(0);
  } catch (const TWorkbookError& e) {
    EXPECT_STREQ(e.what(), "Invalid XLate code");
  }
  EXPECT_EQ(KindOfCode(21), TCellKind::Formula);
}

// Cells written in any order, replaced with values of other sizes, in rows of
// several blocks: the store must agree with a plain map at every step.
TEST(CellStore, AnyWriteOrderAndClearedRowsMatchAReferenceMap) {
  // The fixed seed makes every run draw the same sequence. The map is keyed by (row, col), so it
  // orders rows ascending and, within a row, columns ascending: the order ForEachRow must give.
  std::mt19937 random(12345);
  TXLSCellMMU cells;
  std::map<std::pair<int, int>, double> expected;  // (row, col) -> value
  const double values[] = {1, 300, 70000, 0.5, 3.14159, 1e300, -2};
  int lastRow = 0;
  for (int step = 0; step < 20000; ++step) {
    // Now and then a row is removed: the last one written (its next cell
    // appends again) or any other.
    if (step % 97 == 0) {
      // On odd multiples of 97 the last written row is cleared; on even ones, a random row in 0 to
      // 699.
      const int cleared = step % 2 ? lastRow : static_cast<int>(random() % 700);
      cells.ClearRow(cleared);
      // Removes every key of the cleared row, meaning all columns from 0 up to the next row's
      // first key.
      expected.erase(expected.lower_bound({cleared, 0}), expected.lower_bound({cleared + 1, 0}));
      ASSERT_FALSE(cells.Row(cleared).HasCells());
      continue;
    }
    // Two steps in every three stay on the last row, so cells are both appended to one row and
    // written among its existing ones.
    const int row = step % 3 ? lastRow : static_cast<int>(random() % 700);
    lastRow = row;
    const int col = static_cast<int>(random() % 40);
    const double value = values[random() % 7];
    TCell previous;
    // Store reports whether a cell already stood at that place and hands back the old cell in
    // previous. That cell must match the map's value and column.
    const bool replaced = cells.Store(col, row, EncodeNumber(value), &previous);
    const auto it = expected.find({row, col});
    ASSERT_EQ(replaced, it != expected.end());
    if (replaced) {
      EXPECT_EQ(previous.Number(), it->second);
      EXPECT_EQ(previous.Col, col);
    }
    expected[{row, col}] = value;
  }
  EXPECT_EQ(cells.CellCount(), static_cast<int64_t>(expected.size()));
  // Walking the rows gives every cell once, ascending.
  auto it = expected.begin();
  // The map iterator advances with each cell read, so a missing, extra or misplaced cell shows up
  // as a mismatch or as an iterator not at end.
  cells.ForEachRow([&](const TRowView& row) {
    TRowReader reader = row.Cells();
    TCell cell;
    while (reader.Next(cell)) {
      ASSERT_NE(it, expected.end());
      EXPECT_EQ(row.Row, it->first.first);
      EXPECT_EQ(cell.Col, it->first.second);
      EXPECT_EQ(cell.Number(), it->second);
      ++it;
    }
  });
  EXPECT_EQ(it, expected.end());
}

TEST(CellStore, PlacesOutsideTheLimitsAreRefused) {
  TXLSCellMMU cells;
  // A negative column, column kMaxCols and row kMaxRows throw. Column kMaxCols - 1 on row 1048575
  // is accepted and stored.
  EXPECT_THROW(cells.Store(-1, 0, EncodeNumber(1)), TWorkbookError);
  EXPECT_THROW(cells.Store(TXLSCellMMU::kMaxCols, 0, EncodeNumber(1)), TWorkbookError);
  EXPECT_THROW(cells.Store(0, TXLSCellMMU::kMaxRows, EncodeNumber(1)), TWorkbookError);
  cells.Store(TXLSCellMMU::kMaxCols - 1, 1048575, EncodeNumber(1));
  TCell cell;
  EXPECT_TRUE(cells.Get(TXLSCellMMU::kMaxCols - 1, 1048575, cell));
}

TEST(CellStore, DimensionCountsBlankCellsOnlyWhenAsked) {
  TXLSCellMMU cells;
  // An empty store gives -1 for all four bounds. The bounds read first row, last row, first
  // column, last column, so cells at (2, 3) and (5, 9) give {3, 9, 2, 5}. The blanks at rows 600
  // and 700 in columns 8 and 1 widen that to {3, 700, 1, 8} only when blanks count.
  EXPECT_EQ(cells.ComputeDimension(false), (TXLSDimension{-1, -1, -1, -1}));
  cells.Store(2, 3, EncodeNumber(1));
  cells.Store(5, 9, EncodeText(0));
  cells.Store(8, 600, EncodeBlank(0));
  cells.Store(1, 700, EncodeBlank(0));
  EXPECT_EQ(cells.ComputeDimension(false), (TXLSDimension{3, 9, 2, 5}));
  EXPECT_EQ(cells.ComputeDimension(true), (TXLSDimension{3, 700, 1, 8}));
}

TEST(CellStore, RowSettingsAreKeptAndListedWithTheRows) {
  TXLSCellMMU cells;
  cells.Store(0, 1, EncodeNumber(1));
  // Row 5 gets attributes but no cell, yet ForEachRow lists it after row 1, whose cells come
  // without attributes.
  TRowAttributes high;
  high.Height = 600;
  high.CustomHeight = true;
  cells.SetRowAttributes(5, high);
  std::vector<int> rows;
  cells.ForEachRow([&](const TRowView& row) {
    rows.push_back(row.Row);
    if (row.Row == 1) EXPECT_EQ(row.Attributes, nullptr);
    if (row.Row == 5) {
      ASSERT_NE(row.Attributes, nullptr);
      EXPECT_EQ(row.Attributes->Height, 600);
      EXPECT_FALSE(row.HasCells());
    }
  });
  EXPECT_EQ(rows, (std::vector<int>{1, 5}));
  // Setting default attributes removes the entry, so RowAttributes returns null again.
  cells.SetRowAttributes(5, TRowAttributes{});
  EXPECT_EQ(cells.RowAttributes(5), nullptr);
}
