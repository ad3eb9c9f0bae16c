#include "workbook/zip/zip_directory.h"

#include <algorithm>

#include "workbook/base/little_endian.h"
#include "workbook/base/workbook_error.h"
#include "workbook/zip/zip_inflater.h"

namespace workbook {
namespace {

constexpr uint32_t kLocalHeader = 0x04034B50;
constexpr uint32_t kCentralHeader = 0x02014B50;
constexpr uint32_t kEndRecord = 0x06054B50;
constexpr uint32_t kZip64EndRecord = 0x06064B50;
constexpr uint32_t kZip64Locator = 0x07064B50;
constexpr uint32_t kDataDescriptor = 0x08074B50;
constexpr size_t kLocalSize = 30;
constexpr size_t kCentralSize = 46;
constexpr size_t kEndSize = 22;
constexpr size_t kEndSearch = 256;
constexpr uint16_t kDescriptorFlag = 8;
// Deflate cannot inflate beyond about 1032 times its input; a walk measuring
// an entry never needs more than this.
constexpr uint64_t kMaxMeasured = uint64_t(1) << 31;

[[noreturn]] void Invalid() {
  throw TWorkbookError("File is not a valid ZIP file");
}

// Bounds-checked view of the archive.
class TBytes {
 public:
  explicit TBytes(std::span<const uint8_t> data) : FData(data) {}
  uint64_t Size() const { return FData.size(); }
  bool Has(uint64_t offset, uint64_t length) const {
    return offset <= FData.size() && length <= FData.size() - offset;
  }
  const uint8_t* At(uint64_t offset, uint64_t length) const {
    if (!Has(offset, length)) Invalid();
    return FData.data() + offset;
  }
  uint16_t U16(uint64_t offset) const { return le::U16(At(offset, 2)); }
  uint32_t U32(uint64_t offset) const { return le::U32(At(offset, 4)); }
  uint64_t U64(uint64_t offset) const { return le::U64(At(offset, 8)); }
  std::span<const uint8_t> Span(uint64_t offset, uint64_t length) const {
    return {At(offset, length), static_cast<size_t>(length)};
  }

 private:
  std::span<const uint8_t> FData;
};

struct TDirectoryEnd {
  uint64_t Count = 0;
  uint64_t Size = 0;
  uint64_t Offset = 0;
};

// Offset of the end record within the last 256 bytes, or -1.
int64_t FindEndRecord(const TBytes& b) {
  if (b.Size() < kEndSize) return -1;
  const uint64_t lowest = b.Size() > kEndSearch ? b.Size() - kEndSearch : 0;
  for (uint64_t p = b.Size() - kEndSize + 1; p-- > lowest;) {
    if (b.U32(p) != kEndRecord) continue;
    // The comment must fit into the archive.
    if (b.Has(p + kEndSize, b.U16(p + 20))) return static_cast<int64_t>(p);
  }
  return -1;
}

TDirectoryEnd ReadEnd(const TBytes& b, uint64_t at) {
  if (b.U16(at + 4) != 0 || b.U16(at + 6) != 0) Invalid();  // multi-disk archives
  TDirectoryEnd end{b.U16(at + 10), b.U32(at + 12), b.U32(at + 16)};
  if (end.Count == 0xFFFF || end.Size == 0xFFFFFFFF || end.Offset == 0xFFFFFFFF) {
    // ZIP64: the locator stands right before the end record.
    if (at < 20 || b.U32(at - 20) != kZip64Locator) Invalid();
    const uint64_t record = b.U64(at - 20 + 8);
    if (b.U32(record) != kZip64EndRecord) Invalid();
    end = {b.U64(record + 32), b.U64(record + 40), b.U64(record + 48)};
  }
  if (!b.Has(end.Offset, end.Size) || end.Offset + end.Size > at) Invalid();
  return end;
}

// Sizes and offset of a central entry from its ZIP64 extra field where the
// 32-bit fields are saturated.
void ApplyZip64Extra(const TBytes& b, uint64_t extra, uint64_t length, TZipEntry& e,
                     uint64_t& localOffset) {
  const bool wantU = e.UncompressedSize == 0xFFFFFFFF;
  const bool wantC = e.CompressedSize == 0xFFFFFFFF;
  const bool wantO = localOffset == 0xFFFFFFFF;
  if (!wantU && !wantC && !wantO) return;
  for (uint64_t p = extra; p + 4 <= extra + length;) {
    const uint16_t id = b.U16(p);
    const uint16_t size = b.U16(p + 2);
    if (p + 4 + size > extra + length) Invalid();
    if (id == 1) {
      uint64_t q = p + 4;
      const uint64_t end = q + size;
      auto next = [&](uint64_t& field) {
        if (q + 8 > end) Invalid();
        field = b.U64(q);
        q += 8;
      };
      if (wantU) next(e.UncompressedSize);
      if (wantC) next(e.CompressedSize);
      if (wantO) next(localOffset);
      return;
    }
    p += 4 + size;
  }
  Invalid();
}

// The fields a local header (at p) shares with the central one: flags,
// method, CRC and both sizes.
void ReadHeaderFields(const TBytes& b, uint64_t p, TZipEntry& e) {
  e.Flags = b.U16(p + 6);
  e.Method = b.U16(p + 8);
  e.Crc = b.U32(p + 14);
  e.CompressedSize = b.U32(p + 18);
  e.UncompressedSize = b.U32(p + 22);
}

std::vector<TZipEntry> ReadCentralDirectory(const TBytes& b, const TDirectoryEnd& end) {
  std::vector<TZipEntry> entries;
  entries.reserve(static_cast<size_t>(std::min<uint64_t>(end.Count, end.Size / kCentralSize)));
  uint64_t p = end.Offset;
  const uint64_t limit = end.Offset + end.Size;
  for (uint64_t i = 0; i < end.Count; ++i) {
    if (p + kCentralSize > limit || b.U32(p) != kCentralHeader) Invalid();
    TZipEntry e;
    // A central header is a local header with "version made by" in front.
    ReadHeaderFields(b, p + 2, e);
    const uint16_t nameLength = b.U16(p + 28);
    const uint16_t extraLength = b.U16(p + 30);
    const uint16_t commentLength = b.U16(p + 32);
    uint64_t localOffset = b.U32(p + 42);
    const uint64_t next = p + kCentralSize + nameLength + extraLength + commentLength;
    if (next > limit) Invalid();
    const uint8_t* name = b.At(p + kCentralSize, nameLength);
    e.Name.assign(reinterpret_cast<const char*>(name), nameLength);
    ApplyZip64Extra(b, p + kCentralSize + nameLength, extraLength, e, localOffset);

    // The local header must be there and the data must lie within the archive.
    if (localOffset >= end.Offset || b.U32(localOffset) != kLocalHeader) Invalid();
    e.DataOffset = localOffset + kLocalSize + b.U16(localOffset + 26) + b.U16(localOffset + 28);
    if (!b.Has(e.DataOffset, e.CompressedSize) || e.DataOffset + e.CompressedSize > end.Offset)
      Invalid();
    entries.push_back(std::move(e));
    p = next;
  }
  return entries;
}

// Finds the data descriptor after a stored entry: the first descriptor
// signature whose compressed size equals its distance from the data start.
bool FindStoredEnd(const TBytes& b, TZipEntry& e) {
  for (uint64_t q = e.DataOffset; b.Has(q, 16); ++q) {
    if (b.U32(q) == kDataDescriptor && b.U32(q + 8) == q - e.DataOffset) {
      e.Crc = b.U32(q + 4);
      e.CompressedSize = e.UncompressedSize = q - e.DataOffset;
      return true;
    }
  }
  return false;
}

// Bytes of the data descriptor that follows an entry measured by inflating.
uint64_t DescriptorLength(const TBytes& b, uint64_t at, const TZipEntry& e) {
  const bool signature = b.Has(at, 4) && b.U32(at) == kDataDescriptor;
  const uint64_t body = at + (signature ? 4 : 0);
  if (!b.Has(body, 12)) return b.Has(at, 0) ? b.Size() - at : 0;
  // The 32-bit form holds CRC and both sizes; the ZIP64 form 8-byte sizes.
  if (b.U32(body + 4) == static_cast<uint32_t>(e.CompressedSize) &&
      b.U32(body + 8) == static_cast<uint32_t>(e.UncompressedSize))
    return (signature ? 4 : 0) + 12;
  return (signature ? 4 : 0) + 20;
}

std::vector<TZipEntry> WalkLocalHeaders(const TBytes& b) {
  std::vector<TZipEntry> entries;
  uint64_t p = 0;
  while (b.Has(p, kLocalSize) && b.U32(p) == kLocalHeader) {
    TZipEntry e;
    ReadHeaderFields(b, p, e);
    const uint16_t nameLength = b.U16(p + 26);
    const uint16_t extraLength = b.U16(p + 28);
    e.Name.assign(reinterpret_cast<const char*>(b.At(p + kLocalSize, nameLength)), nameLength);
    e.DataOffset = p + kLocalSize + nameLength + extraLength;
    if (!b.Has(e.DataOffset, 0)) Invalid();
    uint64_t next;
    if (!(e.Flags & kDescriptorFlag) || e.CompressedSize != 0) {
      if (!b.Has(e.DataOffset, e.CompressedSize)) Invalid();
      next = e.DataOffset + e.CompressedSize;
      if (e.Flags & kDescriptorFlag) next += DescriptorLength(b, next, e);
    } else if (e.Method == 8 && !e.Encrypted()) {
      TInflateResult measured;
      const auto rest = b.Span(e.DataOffset, b.Size() - e.DataOffset);
      if (!InflateRaw(rest, kMaxMeasured, {}, measured)) Invalid();
      e.CompressedSize = measured.Consumed;
      e.UncompressedSize = measured.Produced;
      e.Crc = measured.Crc;
      next = e.DataOffset + e.CompressedSize;
      next += DescriptorLength(b, next, e);
    } else if (e.Method == 0 && !e.Encrypted()) {
      if (!FindStoredEnd(b, e)) Invalid();
      next = e.DataOffset + e.CompressedSize + 16;
    } else {
      Invalid();
    }
    entries.push_back(std::move(e));
    p = next;
  }
  if (entries.empty()) Invalid();
  return entries;
}

}  // namespace

std::vector<TZipEntry> ReadZipDirectory(std::span<const uint8_t> archive) {
  const TBytes bytes(archive);
  const int64_t end = FindEndRecord(bytes);
  if (end < 0) return WalkLocalHeaders(bytes);
  return ReadCentralDirectory(bytes, ReadEnd(bytes, static_cast<uint64_t>(end)));
}

}  // namespace workbook
