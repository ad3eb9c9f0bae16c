#pragma once
// Reading side of the BIFF record stream: TBiffRecordReader walks the records
// of a stream held in memory, TByteCursor reads the fields of one record.
// Both check every length against the data they hold; reading past the end
// raises TWorkbookError("Bad record in file").
#include <cstdint>
#include <span>
#include <string>

namespace workbook {

[[noreturn]] void ThrowBadRecord();

struct TBiffRecordView {
  uint16_t Id = 0;
  std::span<const uint8_t> Data;
  size_t Offset = 0;  // stream offset of the record header
};

class TBiffRecordReader {
 public:
  TBiffRecordReader(std::span<const uint8_t> stream, size_t offset);

  // True when no complete record header is left.
  bool AtEnd() const { return FOffset + 4 > FStream.size(); }
  // Id of the next record without reading it; 0xFFFF at the end.
  uint16_t PeekId() const;
  TBiffRecordView Next();
  size_t Offset() const { return FOffset; }

 private:
  std::span<const uint8_t> FStream;
  size_t FOffset;
};

class TByteCursor {
 public:
  explicit TByteCursor(std::span<const uint8_t> data, size_t at = 0) : FData(data), FPos(at) {}

  size_t Left() const { return FPos <= FData.size() ? FData.size() - FPos : 0; }
  size_t Pos() const { return FPos; }
  void Need(size_t n) const {
    if (n > Left()) ThrowBadRecord();
  }
  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  double F64();
  std::span<const uint8_t> Bytes(size_t n);
  void Skip(size_t n) { Bytes(n); }

 private:
  std::span<const uint8_t> FData;
  size_t FPos;
};

}  // namespace workbook
