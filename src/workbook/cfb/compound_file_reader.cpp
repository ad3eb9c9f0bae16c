/*
 * Parses a compound file held in memory into a TCompoundEntry tree. TCompoundFileParser runs fixed
 * stages, in this order: it reads the header fields and counts the sectors, loads the FAT through
 * the header's DIFAT slots and the DIFAT chain, and reads every directory entry. It then reads the
 * mini stream and mini FAT held by the root entry, and builds the tree from each storage's sibling
 * tree. Each stage relies on state filled by the stages before it: FFat comes before any chain
 * walk, FEntries before the mini stream, and FMiniStream and FMiniFat before short streams are
 * read. FSectorUsed and FMiniSectorUsed are shared by every chain walk, so a sector can be claimed
 * only once in the whole file.
 */
#include "workbook/cfb/compound_file_reader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "workbook/base/little_endian.h"
#include "workbook/base/workbook_error.h"
#include "workbook/cfb/cfb_format.h"

namespace workbook {
namespace {

using namespace cfb;

// Every structural defect ends here; being noreturn, it can stand where a function would otherwise
// need a value.
[[noreturn]] void Corrupt(const char* what) {
  throw TWorkbookError(std::string("Invalid compound file: ") + what);
}

// A directory entry as stored on disk. Left, Right and Child are indices into FEntries or
// kNoStream. Start names a regular sector chain or a mini sector chain, depending on Size.
struct TRawEntry {
  std::u16string Name;
  uint8_t Type = kUnknown;
  uint32_t Left = kNoStream, Right = kNoStream, Child = kNoStream;
  std::array<uint8_t, 16> Clsid{};
  uint32_t StateBits = 0;
  uint64_t CreationTime = 0, ModifiedTime = 0;
  uint32_t Start = 0;
  uint64_t Size = 0;
};

class TCompoundFileParser {
 public:
  explicit TCompoundFileParser(std::span<const uint8_t> bytes) : FBytes(bytes) {}

  // The stages must run in this order because each one reads fields filled by the ones before it.
  TCompoundEntry Parse() {
    ReadHeader();
    ReadFat();
    ReadDirectory();
    ReadMiniStream();
    return BuildTree();
  }

 private:
  std::span<const uint8_t> FBytes;
  uint32_t FSectorShift = 9;
  uint32_t FSectorSize = 512;
  // This count is rounded up, so a last sector cut short by the end of the input still counts. It
  // is capped at kMaxRegSect, so an index at or above that value is never a valid sector.
  uint32_t FSectorCount = 0;  // sectors that start inside the input
  uint32_t FFatSectorCount = 0, FFirstDir = 0, FFirstMiniFat = 0, FMiniFatCount = 0;
  uint32_t FFirstDifat = 0, FDifatCount = 0;
  std::vector<uint32_t> FFat;
  std::vector<uint32_t> FMiniFat;
  std::vector<uint8_t> FMiniStream;
  std::vector<TRawEntry> FEntries;
  std::vector<bool> FSectorUsed;  // across all chains: a sector serves one chain only
  std::vector<bool> FMiniSectorUsed;

  // Only two layouts are accepted: version 3 with shift 9 (512-byte sectors) and version 4 with
  // shift 12 (4096-byte sectors). The mini sector shift must be 6.
  void ReadHeader() {
    if (!IsCompoundFile(FBytes)) throw TWorkbookError("Not a compound file");
    if (FBytes.size() < kHeaderSize) Corrupt("truncated header");
    const uint8_t* h = FBytes.data();
    const uint16_t major = le::U16(h + 0x1A);
    FSectorShift = le::U16(h + 0x1E);
    if (!((major == 3 && FSectorShift == 9) || (major == 4 && FSectorShift == 12)))
      Corrupt("unsupported version or sector size");
    if (le::U16(h + 0x20) != 6) Corrupt("unsupported mini sector size");
    FSectorSize = 1u << FSectorShift;
    FFatSectorCount = le::U32(h + 0x2C);
    FFirstDir = le::U32(h + 0x30);
    FFirstMiniFat = le::U32(h + 0x3C);
    FMiniFatCount = le::U32(h + 0x40);
    FFirstDifat = le::U32(h + 0x44);
    FDifatCount = le::U32(h + 0x48);
    // The header occupies the first sector slot (512 bytes, padded to 4096 in version 4).
    const uint64_t dataBytes = FBytes.size() > FSectorSize ? FBytes.size() - FSectorSize : 0;
    // For example, a 512-byte-sector file of 512 + 1300 bytes gives dataBytes 1300, and (1300 +
    // 511) / 512 = 3 sectors; the third is short and is padded through Sector's scratch buffer.
    FSectorCount =
        uint32_t(std::min<uint64_t>((dataBytes + FSectorSize - 1) / FSectorSize, kMaxRegSect));
    FSectorUsed.assign(FSectorCount, false);
  }

  // Pointer to a sector's bytes; a last sector cut short by the end of the
  // input is copied into a zero-filled scratch sector.
  const uint8_t* Sector(uint32_t index, std::vector<uint8_t>& scratch) const {
    if (index >= FSectorCount) Corrupt("sector number out of range");
    // Sector n starts at (n + 1) << shift because the header fills slot 0; for example, sector 2
    // at shift 9 starts at byte 1536.
    const uint64_t offset = (uint64_t(index) + 1) << FSectorShift;
    if (offset + FSectorSize <= FBytes.size()) return FBytes.data() + offset;
    scratch.assign(FSectorSize, 0);
    // Since index < FSectorCount, offset lies inside the input, so this copies at least one byte
    // and the rest of the scratch sector stays zero.
    std::memcpy(scratch.data(), FBytes.data() + offset, FBytes.size() - offset);
    return scratch.data();
  }

  void ClaimSector(uint32_t index) {
    if (index >= FSectorCount) Corrupt("sector number out of range");
    if (FSectorUsed[index]) Corrupt("sector used twice");
    FSectorUsed[index] = true;
  }

  // The first FAT sector numbers, up to kHeaderDifatCount of them, come from the header at 0x4C.
  // The rest come from DIFAT sectors, each holding FSectorSize/4 - 1 numbers with a next-sector
  // link in its last slot.
  void ReadFat() {
    // A file cannot have more FAT sectors than sectors, and this bound also limits the DIFAT loop
    // and the reserve below.
    if (FFatSectorCount > FSectorCount) Corrupt("too many FAT sectors");
    std::vector<uint32_t> fatSectors;
    const uint8_t* h = FBytes.data();
    for (uint32_t i = 0; i < kHeaderDifatCount && fatSectors.size() < FFatSectorCount; ++i)
      fatSectors.push_back(le::U32(h + 0x4C + 4 * i));
    uint32_t difat = FFirstDifat;
    const uint32_t perDifat = FSectorSize / 4 - 1;
    std::vector<uint8_t> scratch;
    for (uint32_t n = 0; fatSectors.size() < FFatSectorCount; ++n) {
      // Reading more DIFAT sectors than the header's FDifatCount is refused as well.
      if (difat == kEndOfChain || difat == kFreeSect || n >= FDifatCount)
        Corrupt("DIFAT chain too short");
      ClaimSector(difat);  // also stops a DIFAT chain that loops
      const uint8_t* p = Sector(difat, scratch);
      for (uint32_t i = 0; i < perDifat && fatSectors.size() < FFatSectorCount; ++i)
        fatSectors.push_back(le::U32(p + 4 * i));
      difat = le::U32(p + 4 * perDifat);
    }
    FFat.reserve(uint64_t(FFatSectorCount) * (FSectorSize / 4));
    for (uint32_t s : fatSectors) {
      // Claiming the FAT sectors means that no stream or directory chain can pass through them
      // later.
      ClaimSector(s);
      const uint8_t* p = Sector(s, scratch);
      for (uint32_t i = 0; i < FSectorSize / 4; ++i) FFat.push_back(le::U32(p + 4 * i));
    }
  }

  // Follows a chain in the FAT. Every sector may belong to one chain only, so
  // a loop or two entries sharing sectors end in an error and the total read
  // stays within the input.
  std::vector<uint32_t> FollowChain(uint32_t start) {
    std::vector<uint32_t> chain;
    uint32_t s = start;
    while (s != kEndOfChain) {
      // An index beyond the FAT fails here, and ClaimSector refuses one beyond the input.
      if (s >= FFat.size()) Corrupt("broken sector chain");
      ClaimSector(s);
      chain.push_back(s);
      s = FFat[s];
    }
    return chain;
  }

  // An empty stream returns before its chain is touched, so its Start may hold any value.
  std::vector<uint8_t> ReadChain(uint32_t start, uint64_t size) {
    std::vector<uint8_t> data;
    if (size == 0) return data;
    const auto chain = FollowChain(start);
    // The chain must cover the size; surplus sectors are claimed but not copied. For example, size
    // 1000 needs 2 sectors and copies 512 bytes, then 488.
    if (uint64_t(chain.size()) * FSectorSize < size) Corrupt("stream shorter than its size");
    data.resize(size);
    std::vector<uint8_t> scratch;
    uint64_t at = 0;
    for (uint32_t s : chain) {
      if (at >= size) break;
      const uint64_t n = std::min<uint64_t>(FSectorSize, size - at);
      std::memcpy(data.data() + at, Sector(s, scratch), n);
      at += n;
    }
    return data;
  }

  // Unused slots are parsed too and keep their position, because Left, Right and Child refer to
  // entries by index.
  void ReadDirectory() {
    const auto chain = FollowChain(FFirstDir);
    if (chain.empty()) Corrupt("no directory");
    std::vector<uint8_t> scratch;
    for (uint32_t s : chain) {
      const uint8_t* p = Sector(s, scratch);
      for (uint32_t off = 0; off + kDirEntrySize <= FSectorSize; off += kDirEntrySize)
        FEntries.push_back(ParseEntry(p + off));
    }
    // Entry 0 must be the root; later stages read the mini stream and the top-level children from
    // it.
    if (FEntries[0].Type != kRoot) Corrupt("no root entry");
  }

  TRawEntry ParseEntry(const uint8_t* e) const {
    TRawEntry r;
    r.Type = e[dir::kType];
    const uint16_t nameBytes = le::U16(e + dir::kNameLength);
    // The length field counts bytes including the terminator. Outside 2..64 the whole 32-unit
    // field is scanned, and the name still stops at the first zero unit.
    const uint32_t units = (nameBytes >= 2 && nameBytes <= 64) ? nameBytes / 2 : 32;
    for (uint32_t i = 0; i < units; ++i) {
      const char16_t c = le::U16(e + dir::kName + 2 * i);
      if (c == 0) break;
      r.Name.push_back(c);
    }
    r.Left = le::U32(e + dir::kLeft);
    r.Right = le::U32(e + dir::kRight);
    r.Child = le::U32(e + dir::kChild);
    std::memcpy(r.Clsid.data(), e + dir::kClsid, 16);
    r.StateBits = le::U32(e + dir::kStateBits);
    r.CreationTime = le::U64(e + dir::kCreationTime);
    r.ModifiedTime = le::U64(e + dir::kModifiedTime);
    r.Start = le::U32(e + dir::kStartSector);
    // Version 3 files may hold garbage in the high half of the size.
    r.Size = FSectorShift == 9 ? le::U32(e + dir::kStreamSize) : le::U64(e + dir::kStreamSize);
    return r;
  }

  // The root entry's Start and Size describe the mini stream, stored in regular sectors. Only
  // whole 64-byte mini sectors get a flag, so no chain can reach a partial trailing one.
  void ReadMiniStream() {
    const TRawEntry& root = FEntries[0];
    FMiniStream = ReadChain(root.Start, root.Size);
    FMiniSectorUsed.assign(FMiniStream.size() / kMiniSectorSize, false);
    // Without a mini FAT, FMiniFat stays empty and any short stream later fails in ReadMiniChain.
    if (FMiniFatCount == 0 || FFirstMiniFat == kEndOfChain) return;
    std::vector<uint8_t> scratch;
    for (uint32_t s : FollowChain(FFirstMiniFat)) {
      const uint8_t* p = Sector(s, scratch);
      for (uint32_t i = 0; i < FSectorSize / 4; ++i) FMiniFat.push_back(le::U32(p + 4 * i));
    }
  }

  // The loop ends when the size is reached, not at an end-of-chain marker; a marker met too early
  // fails the range check. For example, size 100 reads 64 bytes, then 36.
  std::vector<uint8_t> ReadMiniChain(uint32_t start, uint64_t size) {
    std::vector<uint8_t> data;
    data.reserve(size);
    uint32_t s = start;
    while (data.size() < size) {
      // Checking s against FMiniSectorUsed keeps the whole 64-byte read inside FMiniStream.
      if (s >= FMiniFat.size() || s >= FMiniSectorUsed.size()) Corrupt("broken mini sector chain");
      if (FMiniSectorUsed[s]) Corrupt("mini sector used twice");
      FMiniSectorUsed[s] = true;
      const uint64_t n = std::min<uint64_t>(kMiniSectorSize, size - data.size());
      const uint8_t* p = FMiniStream.data() + uint64_t(s) * kMiniSectorSize;
      data.insert(data.end(), p, p + n);
      s = FMiniFat[s];
    }
    return data;
  }

  // A size larger than the input is refused before anything is allocated. Sizes below
  // kMiniStreamCutoff are read from the mini stream, and the rest from regular sectors.
  std::vector<uint8_t> StreamData(const TRawEntry& e) {
    if (e.Size == 0) return {};
    if (e.Size > FBytes.size()) Corrupt("stream larger than the file");
    if (e.Size < kMiniStreamCutoff) return ReadMiniChain(e.Start, e.Size);
    return ReadChain(e.Start, e.Size);
  }

  // Walks the sibling tree under `child` without recursion; an entry reached
  // twice (a cycle, or an entry hung under two storages) is refused.
  std::vector<uint32_t> Siblings(uint32_t child, std::vector<bool>& seen) const {
    std::vector<uint32_t> result, stack;
    if (child != kNoStream) stack.push_back(child);
    while (!stack.empty()) {
      const uint32_t i = stack.back();
      stack.pop_back();
      if (i >= FEntries.size()) Corrupt("directory entry out of range");
      if (seen[i]) Corrupt("directory tree loops");
      seen[i] = true;
      result.push_back(i);
      if (FEntries[i].Left != kNoStream) stack.push_back(FEntries[i].Left);
      if (FEntries[i].Right != kNoStream) stack.push_back(FEntries[i].Right);
    }
    return result;
  }

  TCompoundEntry BuildTree() {
    std::vector<bool> seen(FEntries.size(), false);
    // Marking the root as seen keeps it from being hung in as anyone's child.
    seen[0] = true;
    TCompoundEntry root = TCompoundEntry::MakeStorage(u"Root Entry");
    root.Clsid = FEntries[0].Clsid;
    root.StateBits = FEntries[0].StateBits;
    root.ModifiedTime = FEntries[0].ModifiedTime;
    // Work list of (directory index of a storage, its node in the tree). The
    // children are filled breadth first; pointers stay valid because each
    // storage's child vector is filled completely before it is reached.
    std::vector<std::pair<uint32_t, TCompoundEntry*>> work{{0, &root}};
    for (size_t w = 0; w < work.size(); ++w) {
      auto [index, node] = work[w];
      auto members = Siblings(FEntries[index].Child, seen);
      // Sorting by directory index keeps the children in directory order, not name order, so the
      // result does not depend on how the sibling tree was shaped.
      std::sort(members.begin(), members.end());
      for (uint32_t m : members) {
        const TRawEntry& e = FEntries[m];
        if (e.Type == kStream) {
          node->Children.push_back(TCompoundEntry::MakeStream(e.Name, StreamData(e)));
        } else if (e.Type == kStorage) {
          TCompoundEntry storage = TCompoundEntry::MakeStorage(e.Name);
          storage.Clsid = e.Clsid;
          storage.CreationTime = e.CreationTime;
          storage.ModifiedTime = e.ModifiedTime;
          node->Children.push_back(std::move(storage));
        } else {
          continue;  // unused slot hung into the tree: ignored
        }
        node->Children.back().StateBits = e.StateBits;
      }
      // k counts only the children actually pushed, so Children[k] is the node made for m.
      size_t k = 0;
      for (uint32_t m : members) {
        if (FEntries[m].Type != kStream && FEntries[m].Type != kStorage) continue;
        if (FEntries[m].Type == kStorage) work.push_back({m, &node->Children[k]});
        ++k;
      }
    }
    return root;
  }
};

}  // namespace

// The signature is compared over the first 8 bytes; shorter input is simply not a compound file.
bool IsCompoundFile(std::span<const uint8_t> bytes) {
  return bytes.size() >= 8 && std::memcmp(bytes.data(), kSignature, 8) == 0;
}

// The parser lives only for this call; the returned tree owns copies of every stream's bytes.
TCompoundEntry ReadCompoundFile(std::span<const uint8_t> bytes) {
  return TCompoundFileParser(bytes).Parse();
}

}  // namespace workbook
