/*
 * Appends records to an in-memory vector. Record cuts data into chunks of at most kMaxRecordData,
 * each written by Single. Single checks the drain threshold after every record, so draining
 * happens only on record boundaries.
 */
#include "workbook/xls/biff_record_writer.h"

#include <algorithm>

#include "workbook/xls/biff_ids.h"

namespace workbook {

void TBiffRecordWriter::Single(uint16_t id, const uint8_t* data, size_t size) {
  const size_t at = FStream.size();
  FStream.resize(at + 4 + size);
  uint8_t* p = FStream.data() + at;
  le::Set16(p, id);
  le::Set16(p + 2, uint16_t(size));
  if (size) std::copy(data, data + size, p + 4);
  if (FDrain && FStream.size() >= FThreshold) Drain();
}

void TBiffRecordWriter::Drain() {
  FDrain(FStream.data(), FStream.size());
  FDrained += FStream.size();
  FStream.clear();
}

void TBiffRecordWriter::Record(uint16_t id, const uint8_t* data, size_t size) {
  size_t chunk = std::min<size_t>(size, biff::kMaxRecordData);
  Single(id, data, chunk);
  // With 20000 bytes and 8224 per record: 8224 under id, then CONTINUE records of 8224 and 3552.
  for (size_t done = chunk; done < size; done += chunk) {
    chunk = std::min<size_t>(size - done, biff::kMaxRecordData);
    Single(biff::rtContinue, data + done, chunk);
  }
}

}  // namespace workbook
