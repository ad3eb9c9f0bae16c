#pragma once
// Builds a BIFF record stream in memory: each record is its 16-bit id, its
// 16-bit length and its data. Data longer than 8224 bytes is split into the
// record and CONTINUE records. Positions are byte offsets in the stream, which
// BOUNDSHEET and EXTSST refer to.
#include <cstdint>
#include <vector>

#include "workbook/base/little_endian.h"

namespace workbook {

class TBiffRecordWriter {
 public:
  // Writes one record; data beyond 8224 bytes goes into CONTINUE records.
  void Record(uint16_t id, const uint8_t* data, size_t size);
  void Record(uint16_t id, const std::vector<uint8_t>& data) {
    Record(id, data.data(), data.size());
  }
  // Writes one record of at most 8224 bytes as given, without splitting.
  void Single(uint16_t id, const uint8_t* data, size_t size);

  void Reserve(size_t bytes) { FStream.reserve(bytes); }
  uint64_t Position() const { return FStream.size(); }
  void Patch32(uint64_t at, uint32_t value) { le::Set32(FStream.data() + at, value); }

  const std::vector<uint8_t>& Stream() const { return FStream; }
  std::vector<uint8_t> Take() { return std::move(FStream); }

 private:
  std::vector<uint8_t> FStream;
};

}  // namespace workbook
