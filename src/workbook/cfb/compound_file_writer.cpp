/*
 * Serializes a TCompoundEntry tree as a version 3 compound file. TDirectoryBuilder flattens the
 * tree into TDirNode entries with red-black sibling links. TCompoundFileBuilder then sizes each
 * stream, plans where the FAT, DIFAT, directory, mini FAT, mini stream and large streams go, fills
 * the metadata sectors in FMeta, and sends the header, FMeta and the large streams to a sink.
 * Emit's steps depend on their order: planning sets the counts and first sectors that the writers
 * use, and FFat must be complete before WriteFatAndDifat copies it. BuildCompoundFile collects the
 * output in memory, while WriteCompoundFile streams it into a TSafeFile committed only after Emit
 * returns.
 */
#include "workbook/cfb/compound_file_writer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>

#include "workbook/base/little_endian.h"
#include "workbook/base/safe_file.h"
#include "workbook/base/workbook_error.h"
#include "workbook/cfb/cfb_format.h"

namespace workbook {
namespace {

using namespace cfb;

constexpr uint32_t kSectorSize = 512;
// 128 sector numbers fit in one FAT, mini FAT or DIFAT sector.
constexpr uint32_t kIdsPerSector = kSectorSize / 4;

// Rounds up: 100 bytes in 64-byte units need 2, and 0 bytes need 0.
uint32_t SectorsFor(uint64_t bytes, uint32_t unit) {
  return uint32_t((bytes + unit - 1) / unit);
}

// Start is a mini sector index when Mini is set, otherwise a regular sector index; Size is 32-bit
// because version 3 stores no more.
struct TDirNode {
  const TCompoundEntry* Source = nullptr;
  uint8_t Type = kUnknown;
  uint8_t Color = kBlack;
  uint32_t Left = kNoStream, Right = kNoStream, Child = kNoStream;
  uint32_t Start = kEndOfChain;
  uint32_t Size = 0;
  bool Mini = false;
};

// Flattens the tree into directory entries (root first). The children of each
// storage are sorted and hung into a balanced binary tree; leaves on the
// deepest level are red, all others black, which satisfies the red-black rules
// because the depths of a midpoint-split tree differ by at most one.
class TDirectoryBuilder {
 public:
  // The root is index 0. Each storage's children are appended as one contiguous run, so Link can
  // address them as base plus position in sorted order.
  std::vector<TDirNode> Build(const TCompoundEntry& root) {
    FNodes.clear();
    FNodes.push_back({&root, kRoot});
    AddChildren(0);
    return std::move(FNodes);
  }

 private:
  std::vector<TDirNode> FNodes;

  void AddChildren(uint32_t parent) {
    const TCompoundEntry& storage = *FNodes[parent].Source;
    std::vector<const TCompoundEntry*> sorted;
    for (const auto& child : storage.Children) {
      // A name must have 1 to 31 units, because PutName stores it with a terminator in the 64-byte
      // name field.
      if (child.Name.empty() || child.Name.size() > 31)
        throw TWorkbookError("Invalid compound file entry name");
      sorted.push_back(&child);
    }
    std::sort(sorted.begin(), sorted.end(),
              [](auto* a, auto* b) { return CompareCompoundNames(a->Name, b->Name) < 0; });
    // After the sort, names equal under the format's comparison sit next to each other, so one
    // pass finds every duplicate.
    for (size_t i = 1; i < sorted.size(); ++i)
      if (CompareCompoundNames(sorted[i - 1]->Name, sorted[i]->Name) == 0)
        throw TWorkbookError("Duplicate compound file entry name");
    const uint32_t first = uint32_t(FNodes.size());
    for (auto* entry : sorted)
      FNodes.push_back({entry, entry->IsStorage() ? uint8_t(kStorage) : uint8_t(kStream)});
    // This is the 0-based depth of the deepest level. For example, 5 children give Depth 3
    // (5→2→1→0), so maxDepth is 2.
    const int maxDepth = Depth(uint32_t(sorted.size())) - 1;
    FNodes[parent].Child = Link(first, 0, uint32_t(sorted.size()), 0, maxDepth);
    for (uint32_t i = first; i < first + sorted.size(); ++i)
      if (FNodes[i].Type == kStorage) AddChildren(i);
  }

  static int Depth(uint32_t count) {
    int depth = 0;
    while (count > 0) {
      count = count / 2;  // the larger half of a midpoint split
      ++depth;
    }
    return depth;
  }

  // For 3 sorted children, entry 1 becomes the black root at depth 0, and entries 0 and 2 are
  // leaves at depth 1 = maxDepth, so they are red. A single child has maxDepth 0 and stays black.
  uint32_t Link(uint32_t base, uint32_t from, uint32_t to, int depth, int maxDepth) {
    if (from >= to) return kNoStream;
    const uint32_t mid = from + (to - from) / 2;
    TDirNode& node = FNodes[base + mid];
    node.Color = (depth == maxDepth && depth > 0) ? kRed : kBlack;
    node.Left = Link(base, from, mid, depth + 1, maxDepth);
    FNodes[base + mid].Right = Link(base, mid + 1, to, depth + 1, maxDepth);
    return base + mid;
  }
};

// The terminator is not written here; it relies on FMeta being zero-filled. The length counts it,
// so "Book" gives 10.
void PutName(uint8_t* entry, const std::u16string& name) {
  for (size_t i = 0; i < name.size(); ++i) le::Set16(entry + dir::kName + 2 * i, name[i]);
  le::Set16(entry + dir::kNameLength, uint16_t((name.size() + 1) * 2));
}

class TCompoundFileBuilder {
 public:
  // The directory is built at construction, so name errors are thrown before any byte reaches the
  // sink.
  explicit TCompoundFileBuilder(const TCompoundEntry& root)
      : FNodes(TDirectoryBuilder().Build(root)) {}

  // Lays the file out and hands it to `sink` in order: the header, the
  // sectors up to the mini stream (built in memory), then the large streams
  // straight from their entries, each padded to whole sectors.
  template <class Sink>
  void Emit(Sink&& sink) {
    PlanStreams();
    PlanSectors();
    // FMeta covers sectors 0..FFirstData-1 and starts zeroed, so unused slots and padding are
    // written as zeros.
    FMeta.assign(uint64_t(FFirstData) * kSectorSize, 0);
    FFat.assign(uint64_t(FFatSectors) * kIdsPerSector, kFreeSect);
    WriteStreams();
    WriteMiniFat();
    WriteDirectory();
    WriteFatAndDifat();
    uint8_t header[kHeaderSize] = {};
    WriteHeader(header);
    // The header sits outside the sector numbering; sector 0 is the first block after it.
    sink(header, kHeaderSize);
    sink(FMeta.data(), FMeta.size());
    static const uint8_t kZeros[kSectorSize] = {};
    // Large streams are emitted in FNodes order, the same order in which WriteStreams gave them
    // consecutive sectors from FFirstData, so the bytes land where the FAT points.
    for (const auto& node : FNodes) {
      if (node.Type != kStream || node.Mini || node.Size == 0) continue;
      const TCompoundEntry& source = *node.Source;
      if (source.Produce) {
        uint64_t produced = 0;
        // The running total is checked during production, so an oversize producer stops before it
        // spills into the next stream's sectors.
        source.Produce([&](const uint8_t* data, size_t size) {
          produced += size;
          if (produced > node.Size)
            throw TWorkbookError("Stream size differs from the announced size");
          sink(data, size);
        });
        if (produced != node.Size)
          throw TWorkbookError("Stream size differs from the announced size");
      } else {
        sink(source.Data.data(), source.Data.size());
      }
      // For example, a 5000-byte stream leaves 5000 % 512 = 392 bytes in its last sector and gets
      // 120 zero bytes of padding.
      if (node.Size % kSectorSize) sink(kZeros, kSectorSize - node.Size % kSectorSize);
    }
  }

 private:
  std::vector<TDirNode> FNodes;
  // Keyed by entry address, this holds bytes that Emit must not ask the producer for a second
  // time.
  std::map<const TCompoundEntry*, std::vector<uint8_t>> FMade;  // short produced streams
  std::vector<uint8_t> FMeta;  // sectors before the first large stream
  std::vector<uint32_t> FFat;
  std::vector<uint32_t> FMiniFat;
  uint32_t FMiniSectors = 0;
  uint32_t FBigSectors = 0;
  uint32_t FFatSectors = 0, FDifatSectors = 0, FDirSectors = 0, FMiniFatSectors = 0;
  uint32_t FMiniStreamSectors = 0;
  uint32_t FFirstDir = 0, FFirstMiniFat = 0, FFirstMiniStream = 0, FFirstData = 0;
  uint32_t FTotalSectors = 0;

  // Sets each stream's size and its Mini flag (size below kMiniStreamCutoff), and totals the mini
  // and regular sectors needed. Empty streams take no sectors and keep Start at kEndOfChain.
  void PlanStreams() {
    for (auto& node : FNodes) {
      if (node.Type != kStream) continue;
      const TCompoundEntry& source = *node.Source;
      const uint64_t size = source.Produce ? source.ProducedSize : source.Data.size();
      if (size > std::numeric_limits<uint32_t>::max())
        throw TWorkbookError("Stream too large for a compound file");
      node.Size = uint32_t(size);
      node.Mini = size < kMiniStreamCutoff;
      if (size == 0) continue;
      // A short produced stream is made here, for the mini stream.
      if (node.Mini && source.Produce) {
        std::vector<uint8_t>& data = FMade[&source];
        // A short produced stream is run only here; Emit skips mini streams, so the producer is
        // called once.
        source.Produce([&](const uint8_t* p, size_t n) { data.insert(data.end(), p, p + n); });
        if (data.size() != size)
          throw TWorkbookError("Stream size differs from the announced size");
      }
      if (node.Mini)
        FMiniSectors += SectorsFor(size, kMiniSectorSize);
      else
        FBigSectors += SectorsFor(size, kSectorSize);
    }
  }

  // Sectors are laid out in this order: FAT, DIFAT, directory, mini FAT, mini stream, then large
  // streams. The mini FAT needs 4 bytes per mini sector.
  void PlanSectors() {
    FDirSectors = SectorsFor(FNodes.size(), kSectorSize / kDirEntrySize);
    FMiniFatSectors = SectorsFor(uint64_t(FMiniSectors) * 4, kSectorSize);
    FMiniStreamSectors = SectorsFor(uint64_t(FMiniSectors) * kMiniSectorSize, kSectorSize);
    const uint64_t data =
        uint64_t(FDirSectors) + FMiniFatSectors + FMiniStreamSectors + FBigSectors;
    // The FAT describes itself and the DIFAT sectors, so their counts depend on each other.
    uint64_t fat = 0, difat = 0;
    // This repeats until the counts stop changing. For example, 300 data sectors need
    // ceil(300/128) = 3 FAT sectors; ceil(303/128) is still 3, so the loop stops, with no DIFAT
    // because 3 ≤ kHeaderDifatCount.
    for (;;) {
      const uint64_t needFat = SectorsFor(data + fat + difat, kIdsPerSector);
      const uint64_t needDifat = needFat > kHeaderDifatCount
                                     ? SectorsFor(needFat - kHeaderDifatCount, kIdsPerSector - 1)
                                     : 0;
      if (needFat == fat && needDifat == difat) break;
      fat = needFat;
      difat = needDifat;
    }
    const uint64_t total = data + fat + difat;
    // Every sector number must stay below kMaxRegSect.
    if (total >= kMaxRegSect) throw TWorkbookError("Stream too large for a compound file");
    FFatSectors = uint32_t(fat);
    FDifatSectors = uint32_t(difat);
    FTotalSectors = uint32_t(total);
    FFirstDir = FFatSectors + FDifatSectors;
    FFirstMiniFat = FFirstDir + FDirSectors;
    FFirstMiniStream = FFirstMiniFat + FMiniFatSectors;
    FFirstData = FFirstMiniStream + FMiniStreamSectors;
  }

  // This is only valid for metadata sectors, index < FFirstData; large-stream sectors have no
  // bytes in FMeta.
  uint8_t* Sector(uint32_t index) { return FMeta.data() + uint64_t(index) * kSectorSize; }

  // For example, Chain(5, 3) sets FFat[5]=6, FFat[6]=7 and FFat[7]=kEndOfChain; a count of 0
  // writes nothing.
  void Chain(uint32_t first, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
      FFat[first + i] = (i + 1 < count) ? first + i + 1 : kEndOfChain;
  }

  // Mini streams are packed from mini sector 0 and copied into FMeta now, while large streams only
  // get their FAT chains; their bytes come later in Emit.
  void WriteStreams() {
    uint32_t nextMini = 0;
    uint32_t nextBig = FFirstData;
    FMiniFat.assign(FMiniSectors, kFreeSect);
    uint8_t* miniBase = FMiniStreamSectors ? Sector(FFirstMiniStream) : nullptr;
    for (auto& node : FNodes) {
      if (node.Type != kStream || node.Size == 0) continue;
      if (node.Mini) {
        const auto made = FMade.find(node.Source);
        const auto& data = made != FMade.end() ? made->second : node.Source->Data;
        const uint32_t count = SectorsFor(node.Size, kMiniSectorSize);
        node.Start = nextMini;
        for (uint32_t i = 0; i < count; ++i)
          FMiniFat[nextMini + i] = (i + 1 < count) ? nextMini + i + 1 : kEndOfChain;
        // data.size() equals node.Size here, and the tail of the last mini sector stays zero.
        std::memcpy(miniBase + uint64_t(nextMini) * kMiniSectorSize, data.data(), data.size());
        nextMini += count;
      } else {
        const uint32_t count = SectorsFor(node.Size, kSectorSize);
        node.Start = nextBig;
        Chain(nextBig, count);
        nextBig += count;
      }
    }
    TDirNode& root = FNodes[0];
    // The root's size covers whole mini sectors; for example, 3 mini sectors give 192 bytes.
    root.Size = FMiniSectors * kMiniSectorSize;
    root.Start = FMiniStreamSectors ? FFirstMiniStream : kEndOfChain;
    if (FMiniStreamSectors) Chain(FFirstMiniStream, FMiniStreamSectors);
  }

  // Slots past the used mini sectors are marked free, up to the end of the last mini FAT sector.
  void WriteMiniFat() {
    if (FMiniFatSectors == 0) return;
    Chain(FFirstMiniFat, FMiniFatSectors);
    uint8_t* p = Sector(FFirstMiniFat);
    const uint32_t slots = FMiniFatSectors * kIdsPerSector;
    for (uint32_t i = 0; i < slots; ++i)
      le::Set32(p + 4 * i, i < FMiniSectors ? FMiniFat[i] : kFreeSect);
  }

  void WriteDirectory() {
    Chain(FFirstDir, FDirSectors);
    uint8_t* base = Sector(FFirstDir);
    const uint32_t slots = FDirSectors * (kSectorSize / kDirEntrySize);
    // Every slot, used or not, gets kNoStream links; the other fields of unused slots stay zero.
    for (uint32_t i = 0; i < slots; ++i) {
      uint8_t* e = base + uint64_t(i) * kDirEntrySize;
      le::Set32(e + dir::kLeft, kNoStream);
      le::Set32(e + dir::kRight, kNoStream);
      le::Set32(e + dir::kChild, kNoStream);
      if (i >= FNodes.size()) continue;
      const TDirNode& node = FNodes[i];
      const TCompoundEntry& src = *node.Source;
      PutName(e, i == 0 ? std::u16string(u"Root Entry") : src.Name);
      e[dir::kType] = node.Type;
      e[dir::kColor] = node.Color;
      le::Set32(e + dir::kLeft, node.Left);
      le::Set32(e + dir::kRight, node.Right);
      le::Set32(e + dir::kChild, node.Child);
      // Only storages and the root carry a CLSID. Storages carry both times, the root only its
      // modified time, and a storage's start sector is written as 0.
      if (node.Type != kStream) std::memcpy(e + dir::kClsid, src.Clsid.data(), 16);
      le::Set32(e + dir::kStateBits, src.StateBits);
      if (node.Type == kStorage) {
        le::Set64(e + dir::kCreationTime, src.CreationTime);
        le::Set64(e + dir::kModifiedTime, src.ModifiedTime);
      }
      if (node.Type == kRoot) le::Set64(e + dir::kModifiedTime, src.ModifiedTime);
      le::Set32(e + dir::kStartSector, node.Type == kStorage ? 0 : node.Start);
      le::Set32(e + dir::kStreamSize, node.Size);
    }
  }

  // The FAT and DIFAT sectors are marked in FFat before it is copied out, so the FAT also
  // describes its own sectors.
  void WriteFatAndDifat() {
    for (uint32_t i = 0; i < FFatSectors; ++i) FFat[i] = kFatSect;
    for (uint32_t i = 0; i < FDifatSectors; ++i) FFat[FFatSectors + i] = kDifSect;
    for (uint32_t s = 0; s < FFatSectors; ++s) {
      uint8_t* p = Sector(s);
      for (uint32_t i = 0; i < kIdsPerSector; ++i)
        le::Set32(p + 4 * i, FFat[s * kIdsPerSector + i]);
    }
    // FAT sectors beyond the 109 of the header are listed in DIFAT sectors of
    // 127 entries each, the last slot pointing at the next DIFAT sector.
    for (uint32_t d = 0; d < FDifatSectors; ++d) {
      uint8_t* p = Sector(FFatSectors + d);
      for (uint32_t i = 0; i < kIdsPerSector - 1; ++i) {
        // FAT sectors are sectors 0..FFatSectors-1, so a FAT sector's number equals its FAT index;
        // DIFAT sector 0, slot 0 holds kHeaderDifatCount.
        const uint64_t fatIndex = kHeaderDifatCount + uint64_t(d) * (kIdsPerSector - 1) + i;
        le::Set32(p + 4 * i, fatIndex < FFatSectors ? uint32_t(fatIndex) : kFreeSect);
      }
      le::Set32(p + 4 * (kIdsPerSector - 1),
                d + 1 < FDifatSectors ? FFatSectors + d + 1 : kEndOfChain);
    }
  }

  // The header fields here match the offsets that the reader's ReadHeader checks.
  void WriteHeader(uint8_t* h) {
    std::memcpy(h, kSignature, 8);
    le::Set16(h + 0x18, 0x003E);  // minor version
    le::Set16(h + 0x1A, 0x0003);  // major version 3
    le::Set16(h + 0x1C, 0xFFFE);  // byte order mark
    le::Set16(h + 0x1E, 9);       // 512-byte sectors
    le::Set16(h + 0x20, 6);       // 64-byte mini sectors
    le::Set32(h + 0x2C, FFatSectors);
    le::Set32(h + 0x30, FFirstDir);
    le::Set32(h + 0x38, kMiniStreamCutoff);
    le::Set32(h + 0x3C, FMiniFatSectors ? FFirstMiniFat : kEndOfChain);
    le::Set32(h + 0x40, FMiniFatSectors);
    le::Set32(h + 0x44, FDifatSectors ? FFatSectors : kEndOfChain);
    le::Set32(h + 0x48, FDifatSectors);
    // Because the FAT comes first, the header's slot i names sector i.
    for (uint32_t i = 0; i < kHeaderDifatCount; ++i)
      le::Set32(h + 0x4C + 4 * i, i < FFatSectors ? i : kFreeSect);
  }
};

}  // namespace

// The whole file is held in memory; a produced stream's bytes are copied into it too.
std::vector<uint8_t> BuildCompoundFile(const TCompoundEntry& root) {
  std::vector<uint8_t> bytes;
  TCompoundFileBuilder(root).Emit(
      [&](const uint8_t* data, size_t size) { bytes.insert(bytes.end(), data, data + size); });
  return bytes;
}

// If Emit throws, Commit is never reached.
void WriteCompoundFile(const std::string& path, const TCompoundEntry& root) {
  TSafeFile file(path);
  TCompoundFileBuilder(root).Emit(
      [&](const uint8_t* data, size_t size) { file.Write(data, size); });
  file.Commit();
}

}  // namespace workbook
