/*
 * Walks BIFF records held in memory and reads little-endian fields from one record's data. Next
 * reads the 4-byte header (id, then data length), checks the data fits in what remains, returns a
 * view into the stream and advances. TByteCursor checks each read through Need before it moves, so
 * any short data ends in ThrowBadRecord.
 */
#include "workbook/xls/biff_record_reader.h"

#include "workbook/base/little_endian.h"
#include "workbook/base/workbook_error.h"

namespace workbook {

void ThrowBadRecord() {
  throw TWorkbookError("Bad record in file");
}

TBiffRecordReader::TBiffRecordReader(std::span<const uint8_t> stream, size_t offset)
    : FStream(stream), FOffset(offset) {}

uint16_t TBiffRecordReader::PeekId() const {
  return AtEnd() ? 0xFFFF : le::U16(FStream.data() + FOffset);
}

TBiffRecordView TBiffRecordReader::Next() {
  if (AtEnd()) ThrowBadRecord();
  const uint8_t* p = FStream.data() + FOffset;
  TBiffRecordView r;
  r.Id = le::U16(p);
  const uint16_t size = le::U16(p + 2);
  // AtEnd leaves at least 4 bytes past FOffset, so this subtraction cannot underflow; with 10
  // bytes left, data of up to 6 bytes passes.
  if (size > FStream.size() - FOffset - 4) ThrowBadRecord();
  r.Data = FStream.subspan(FOffset + 4, size);
  r.Offset = FOffset;
  FOffset += 4 + size_t(size);
  return r;
}

uint8_t TByteCursor::U8() {
  Need(1);
  return FData[FPos++];
}

uint16_t TByteCursor::U16() {
  Need(2);
  const uint16_t v = le::U16(FData.data() + FPos);
  FPos += 2;
  return v;
}

uint32_t TByteCursor::U32() {
  Need(4);
  const uint32_t v = le::U32(FData.data() + FPos);
  FPos += 4;
  return v;
}

double TByteCursor::F64() {
  Need(8);
  const double v = le::F64(FData.data() + FPos);
  FPos += 8;
  return v;
}

std::span<const uint8_t> TByteCursor::Bytes(size_t n) {
  Need(n);
  const auto s = FData.subspan(FPos, n);
  FPos += n;
  return s;
}

}  // namespace workbook
