#pragma once
// Builds a BIFF record stream in memory: each record is its 16-bit id, its
// 16-bit length and its data. Data longer than 8224 bytes is split into the
// record and CONTINUE records. Positions are byte offsets in the stream, which
// BOUNDSHEET and EXTSST refer to.
//
// With a drain (DrainTo), the bytes written so far go to the drain whenever
// they pass its threshold, so that a long stream (the shared strings of
// millions of texts) never sits in memory whole; positions still count from
// the stream's start, and Drained tells how many bytes left.
#include <cstdint>
#include <functional>
#include <vector>

#include "workbook/base/little_endian.h"

namespace workbook {

class TBiffRecordWriter {
 public:
  using TDrain = std::function<void(const uint8_t* data, size_t size)>;

  // Writes one record; data beyond 8224 bytes goes into CONTINUE records.
  void Record(uint16_t id, const uint8_t* data, size_t size);
  void Record(uint16_t id, const std::vector<uint8_t>& data) {
    Record(id, data.data(), data.size());
  }
  // Writes one record of at most 8224 bytes as given, without splitting.
  void Single(uint16_t id, const uint8_t* data, size_t size);

  void Reserve(size_t bytes) { FStream.reserve(bytes); }
  uint64_t Position() const { return FDrained + FStream.size(); }
  // Only bytes not drained yet can be patched.
  void Patch32(uint64_t at, uint32_t value) { le::Set32(FStream.data() + (at - FDrained), value); }

  // Hands the bytes held to drain whenever they reach threshold bytes.
  void DrainTo(TDrain drain, size_t threshold) {
    FDrain = std::move(drain);
    FThreshold = threshold;
  }
  uint64_t Drained() const { return FDrained; }

  // The bytes not drained.
  const std::vector<uint8_t>& Stream() const { return FStream; }
  std::vector<uint8_t> Take() { return std::move(FStream); }
  // Forgets the bytes held, keeping the room they took.
  void Clear() { FStream.clear(); }
  // Gives back the room beyond the bytes held.
  void ShrinkToFit() { FStream.shrink_to_fit(); }

 private:
  void Drain();

  std::vector<uint8_t> FStream;
  TDrain FDrain;
  size_t FThreshold = 0;
  uint64_t FDrained = 0;
};

}  // namespace workbook
