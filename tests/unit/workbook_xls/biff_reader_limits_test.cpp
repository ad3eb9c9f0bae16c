// The BIFF reader on streams no spreadsheet program writes: cells beyond the
// last column of the format, and rows arriving in descending order.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "workbook/base/little_endian.h"
#include "workbook/model/xls_workbook.h"
#include "workbook/xls/biff_reader.h"

using namespace workbook;

namespace {

class TStream {
 public:
  void Record(uint16_t id, const std::vector<uint16_t>& words) {
    Put(id);
    Put(uint16_t(words.size() * 2));
    for (uint16_t w : words) Put(w);
  }
  // A BIFF8 workbook stream with one worksheet "S"; cells() adds its records.
  template <class F>
  static std::vector<uint8_t> OneSheet(F&& cells) {
    TStream s;
    s.Bof(0x0005);
    s.Put(0x0085), s.Put(10), s.Put(uint16_t(38)), s.Put(0), s.Put(0), s.Put(0x0001), s.Put(0x0053);
    s.Record(0x000A, {});
    s.Bof(0x0010);  // at offset 38
    cells(s);
    s.Record(0x000A, {});
    return s.FBytes;
  }

 private:
  std::vector<uint8_t> FBytes;
  void Put(uint16_t w) { le::Put16(FBytes, w); }
  void Bof(uint16_t type) { Record(0x0809, {0x0600, type, 0, 0, 0, 0, 0, 0}); }
};

// MULBLANK: row, first column, one XF per cell, last column.
void MulBlank(TStream& s, int row, int first, int count) {
  std::vector<uint16_t> words{uint16_t(row), uint16_t(first)};
  words.insert(words.end(), size_t(count), 15);
  words.push_back(uint16_t(first + count - 1));
  s.Record(0x00BE, words);
}

TEST(BiffReaderLimits, CellsBeyondColumn256AreDropped) {
  const auto stream = TStream::OneSheet([](TStream& s) {
    s.Record(0x0203, {0, 255, 15, 0, 0, 0, 0x4014});  // NUMBER 5 in IV1
    s.Record(0x0203, {0, 256, 15, 0, 0, 0, 0x4018});  // NUMBER 6 one column further
    s.Record(0x00BD, {1, 254, 15, 0, 0x3FF0, 15, 0, 0x4000, 15, 0, 0x4008, 256});  // MULRK
    MulBlank(s, 2, 200, 4000);
  });
  ASSERT_EQ(stream[38], 0x09);  // the sheet's BOF sits where BOUNDSHEET says
  TXLSWorkbook wb;
  ReadBiffBytes(wb, stream);
  TXLSWorksheet& sheet = wb.Sheet(0);
  EXPECT_EQ(sheet.GetAsText(255, 0), u"5");
  EXPECT_EQ(sheet.GetAsText(254, 1), u"1");
  EXPECT_EQ(sheet.GetAsText(255, 1), u"2");
  const TXLSDimension& d = sheet.CalculateDimensionForWrite();
  EXPECT_EQ(d.LastCol, 255);
  EXPECT_EQ(d.LastRow, 2);
  EXPECT_EQ(sheet.Cells().CellCount(), 1 + 2 + 56);
}

TEST(BiffReaderLimits, RowsInDescendingOrderAreAllKept) {
  // Each row inserted in front of the rows read before it.
  const auto stream = TStream::OneSheet([](TStream& s) {
    for (int row = 511; row >= 0; --row) MulBlank(s, row, 0, 256);
    s.Record(0x0203, {7, 3, 15, 0, 0, 0, 0x4014});
  });
  TXLSWorkbook wb;
  ReadBiffBytes(wb, stream);
  EXPECT_EQ(wb.Sheet(0).Cells().CellCount(), 512 * 256);
  EXPECT_EQ(wb.Sheet(0).GetAsText(3, 7), u"5");
  EXPECT_EQ(wb.Sheet(0).CalculateDimensionForWrite(), (TXLSDimension{0, 511, 0, 255}));
}

}  // namespace
