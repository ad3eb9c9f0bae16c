#include "workbook/model/xc12_data_sst.h"

#include <algorithm>
#include <cstring>

#include "workbook/workbook_error.h"

namespace workbook {
namespace {

// Records: [u32 references, bit 31 = 16-bit characters, bit 30 = freed]
// [u16 length][chars]. A freed record keeps its place until a new text that
// fits takes it over.
constexpr uint32_t kHeaderSize = 6;
constexpr uint32_t kWideBit = 0x80000000u;
constexpr uint32_t kFreedBit = 0x40000000u;
constexpr uint32_t kRefMask = 0x3FFFFFFFu;
constexpr int kPageBits = 20;
constexpr uint32_t kPageSize = 1u << kPageBits;
constexpr uint32_t kMaxPages = 1u << (32 - kPageBits);
constexpr uint32_t kHandlesPerPage = 1u << 16;

bool IsNarrow(std::u16string_view text) {
  for (char16_t c : text)
    if (c >= 256) return false;
  return true;
}

uint64_t Mix(uint64_t h) {
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  return h;
}

// Hash of a text as 16-bit units, four units per step.
uint64_t HashUnits(const char16_t* p, size_t n) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ (n * 0xD6E8FEB86659FD93ull);
  while (n >= 4) {
    uint64_t chunk;
    std::memcpy(&chunk, p, 8);
    h = (h ^ chunk) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 32;
    p += 4;
    n -= 4;
  }
  uint64_t tail = 0;
  for (size_t i = 0; i < n; ++i) tail |= static_cast<uint64_t>(p[i]) << (16 * i);
  h = (h ^ tail) * 0x9E3779B97F4A7C15ull;
  return Mix(h);
}

uint64_t HashText(const TSSTText& t) {
  if (t.Wide) {
    std::u16string copy = t.ToU16();
    return HashUnits(copy.data(), copy.size());
  }
  char16_t buffer[256];
  uint64_t h = 0x9E3779B97F4A7C15ull ^ (t.Length * 0xD6E8FEB86659FD93ull);
  // Same steps as HashUnits, widening the 8-bit characters on the way.
  uint32_t i = 0;
  while (t.Length - i >= 4) {
    const uint32_t n = std::min<uint32_t>((t.Length - i) & ~3u, 256);
    for (uint32_t k = 0; k < n; ++k) buffer[k] = t.Data[i + k];
    for (uint32_t k = 0; k < n; k += 4) {
      uint64_t chunk;
      std::memcpy(&chunk, buffer + k, 8);
      h = (h ^ chunk) * 0x9E3779B97F4A7C15ull;
      h ^= h >> 32;
    }
    i += n;
  }
  uint64_t tail = 0;
  for (uint32_t k = 0; i + k < t.Length; ++k)
    tail |= static_cast<uint64_t>(t.Data[i + k]) << (16 * k);
  h = (h ^ tail) * 0x9E3779B97F4A7C15ull;
  return Mix(h);
}

bool Equal(const TSSTText& stored, std::u16string_view text) {
  if (stored.Length != text.size()) return false;
  if (stored.Wide) return std::memcmp(stored.Data, text.data(), 2 * text.size()) == 0;
  for (uint32_t i = 0; i < stored.Length; ++i)
    if (stored.Data[i] != text[i]) return false;
  return true;
}

uint8_t TagOf(uint64_t h) {
  return static_cast<uint8_t>(1 + (h >> 56) % 255);
}

}  // namespace

std::u16string TSSTText::ToU16() const {
  std::u16string out(Length, u'\0');
  if (Wide)
    std::memcpy(out.data(), Data, 2 * Length);
  else
    for (uint32_t i = 0; i < Length; ++i) out[i] = Data[i];
  return out;
}

// Record pages and the position -> record handle table.
struct TXc12DataSST::TPages {
  std::vector<std::unique_ptr<uint8_t[]>> Pages;
  uint32_t Used = kPageSize;  // bytes used in the last page
  std::vector<std::unique_ptr<uint32_t[]>> Handles;

  uint32_t& Handle(uint32_t position) {
    return Handles[position >> 16][position & (kHandlesPerPage - 1)];
  }
  uint32_t Handle(uint32_t position) const {
    return Handles[position >> 16][position & (kHandlesPerPage - 1)];
  }
  uint8_t* At(uint32_t handle) const {
    return Pages[handle >> kPageBits].get() + (handle & (kPageSize - 1));
  }
  uint32_t Allocate(uint32_t size) {
    if (Used + size > kPageSize) {
      if (Pages.size() >= kMaxPages) throw WorkbookError("Shared string table is full");
      Pages.push_back(std::make_unique<uint8_t[]>(kPageSize));
      Used = 0;
    }
    const uint32_t handle = static_cast<uint32_t>(Pages.size() - 1) << kPageBits | Used;
    Used += size;
    return handle;
  }
  void EnsurePosition(uint32_t position) {
    if ((position >> 16) >= Handles.size())
      Handles.push_back(std::make_unique<uint32_t[]>(kHandlesPerPage));
  }
};

// Open addressing with linear probing: a tag byte per slot (0 = empty) keeps
// most probes off the records.
struct TXc12DataSST::TIndex {
  std::vector<uint8_t> Tags;
  std::vector<uint32_t> Positions;
  uint32_t Size = 0;

  uint32_t Capacity() const { return static_cast<uint32_t>(Tags.size()); }
  uint32_t Home(uint64_t h) const {
    return static_cast<uint32_t>(((h & 0xFFFFFFFFull) * Capacity()) >> 32);
  }
  uint32_t Next(uint32_t slot) const { return slot + 1 == Capacity() ? 0 : slot + 1; }
};

TXc12DataSST::TXc12DataSST() {
  Clear();
}
TXc12DataSST::~TXc12DataSST() = default;

void TXc12DataSST::Clear() {
  FCount = 0;
  FPages = std::make_unique<TPages>();
  FIndex = std::make_unique<TIndex>();
  FIndex->Tags.assign(1024, 0);
  FIndex->Positions.assign(1024, 0);
  FFree.clear();
}

uint8_t* TXc12DataSST::Record(uint32_t position) const {
  if (position >= FCount) throw WorkbookError("Shared string index out of range");
  return FPages->At(FPages->Handle(position));
}

namespace {
uint32_t RefsOf(const uint8_t* record) {
  uint32_t refs;
  std::memcpy(&refs, record, 4);
  return refs;
}
}  // namespace

bool TXc12DataSST::IsFreed(uint32_t position) const {
  return RefsOf(Record(position)) & kFreedBit;
}

uint32_t TXc12DataSST::RefCount(uint32_t position) const {
  return RefsOf(Record(position)) & kRefMask;
}

TSSTText TXc12DataSST::Text(uint32_t position) const {
  const uint8_t* record = Record(position);
  TSSTText t;
  const uint32_t refs = RefsOf(record);
  t.Data = record + kHeaderSize;
  if (refs & kFreedBit) return t;
  uint16_t length;
  std::memcpy(&length, record + 4, 2);
  t.Length = length;
  t.Wide = refs & kWideBit;
  return t;
}

uint32_t TXc12DataSST::EntryRecordSize(uint32_t position) const {
  const uint8_t* record = Record(position);
  uint16_t length;
  std::memcpy(&length, record + 4, 2);
  return kHeaderSize + length * (RefsOf(record) & kWideBit ? 2 : 1);
}

int64_t TXc12DataSST::Find(std::u16string_view text) const {
  const uint64_t h = HashUnits(text.data(), text.size());
  const uint8_t tag = TagOf(h);
  for (uint32_t slot = FIndex->Home(h);; slot = FIndex->Next(slot)) {
    const uint8_t t = FIndex->Tags[slot];
    if (t == 0) return -1;
    if (t == tag && Equal(Text(FIndex->Positions[slot]), text)) return FIndex->Positions[slot];
  }
}

uint32_t TXc12DataSST::Add(std::u16string_view text) {
  if (FEscapeOnAdd) {
    // "_x" + four characters + "_" would read back as an escaped character.
    bool found = false;
    for (size_t i = 0; i + 6 < text.size(); ++i)
      if (text[i] == u'_' && text[i + 1] == u'x' && text[i + 6] == u'_') {
        found = true;
        break;
      }
    if (found) {
      std::u16string escaped;
      escaped.reserve(text.size() + 12);
      for (size_t i = 0; i < text.size(); ++i) {
        if (i + 6 < text.size() && text[i] == u'_' && text[i + 1] == u'x' && text[i + 6] == u'_')
          escaped += u"_x005F";
        escaped += text[i];
      }
      return AddUnescaped(escaped, true, true);
    }
  }
  return AddUnescaped(text, true, true);
}

uint32_t TXc12DataSST::Append(std::u16string_view text) {
  return AddUnescaped(text, false, false);
}

uint32_t TXc12DataSST::AddUnescaped(std::u16string_view text, bool dedupe, bool addRef) {
  if (text.size() > kMaxLength) throw WorkbookError("Text too long for the shared-string table");
  const uint64_t h = HashUnits(text.data(), text.size());
  const uint8_t tag = TagOf(h);
  TIndex& index = *FIndex;
  uint32_t slot = index.Home(h);
  for (;; slot = index.Next(slot)) {
    const uint8_t t = index.Tags[slot];
    if (t == 0) break;
    if (dedupe && t == tag) {
      const uint32_t position = index.Positions[slot];
      if (Equal(Text(position), text)) {
        if (addRef) AddRef(position);
        return position;
      }
    }
  }
  const uint32_t position = NewEntry(text);
  if (addRef) AddRef(position);
  index.Tags[slot] = tag;
  index.Positions[slot] = position;
  ++index.Size;
  if (index.Size * 5ull > index.Capacity() * 4ull) {
    // Grow by half and place every live entry again.
    const uint32_t capacity = index.Capacity() + index.Capacity() / 2;
    index.Tags.assign(capacity, 0);
    index.Positions.assign(capacity, 0);
    index.Tags.shrink_to_fit();
    index.Positions.shrink_to_fit();
    for (uint32_t p = 0; p < FCount; ++p) {
      if (IsFreed(p)) continue;
      const TSSTText entry = Text(p);
      const uint64_t eh = HashText(entry);
      uint32_t s = index.Home(eh);
      while (index.Tags[s] != 0) s = index.Next(s);
      index.Tags[s] = TagOf(eh);
      index.Positions[s] = p;
    }
  }
  return position;
}

uint32_t TXc12DataSST::NewEntry(std::u16string_view text) {
  const bool wide = !IsNarrow(text);
  const uint32_t size = kHeaderSize + static_cast<uint32_t>(text.size()) * (wide ? 2 : 1);
  uint32_t position;
  uint32_t handle;
  if (!FFree.empty()) {
    position = FFree.back();
    FFree.pop_back();
    // The freed record keeps its bytes; reuse them when the new text fits.
    handle = EntryRecordSize(position) >= size ? FPages->Handle(position) : FPages->Allocate(size);
  } else {
    if (FCount == UINT32_MAX) throw WorkbookError("Shared string table is full");
    position = FCount;
    FPages->EnsurePosition(position);
    ++FCount;
    handle = FPages->Allocate(size);
  }
  FPages->Handle(position) = handle;
  uint8_t* record = FPages->At(handle);
  const uint32_t refs = wide ? kWideBit : 0;
  const uint16_t length = static_cast<uint16_t>(text.size());
  std::memcpy(record, &refs, 4);
  std::memcpy(record + 4, &length, 2);
  if (wide)
    std::memcpy(record + kHeaderSize, text.data(), 2 * text.size());
  else
    for (size_t i = 0; i < text.size(); ++i)
      record[kHeaderSize + i] = static_cast<uint8_t>(text[i]);
  return position;
}

void TXc12DataSST::AddRef(uint32_t position) {
  uint8_t* record = Record(position);
  uint32_t refs = RefsOf(record);
  if (refs & kFreedBit) throw WorkbookError("Shared string index out of range");
  if ((refs & kRefMask) != kRefMask) ++refs;  // saturates: such an entry is never freed
  std::memcpy(record, &refs, 4);
}

void TXc12DataSST::Release(uint32_t position) {
  uint8_t* record = Record(position);
  uint32_t refs = RefsOf(record);
  if (refs & kFreedBit) return;
  if ((refs & kRefMask) == 0 || (refs & kRefMask) == kRefMask) return;
  --refs;
  std::memcpy(record, &refs, 4);
  if ((refs & kRefMask) != 0) return;

  // Free the entry: take it out of the index (backward-shift deletion keeps
  // every other entry reachable from its home slot) and remember the position.
  TIndex& index = *FIndex;
  const uint64_t h = HashText(Text(position));
  uint32_t slot = index.Home(h);
  while (!(index.Tags[slot] != 0 && index.Positions[slot] == position)) slot = index.Next(slot);
  uint32_t hole = slot;
  for (uint32_t s = index.Next(hole); index.Tags[s] != 0; s = index.Next(s)) {
    const uint32_t home = index.Home(HashText(Text(index.Positions[s])));
    // Move the entry into the hole unless its home lies cyclically in (hole, s].
    const bool stays = hole <= s ? (home > hole && home <= s) : (home > hole || home <= s);
    if (stays) continue;
    index.Tags[hole] = index.Tags[s];
    index.Positions[hole] = index.Positions[s];
    hole = s;
  }
  index.Tags[hole] = 0;
  --index.Size;
  refs |= kFreedBit;
  std::memcpy(record, &refs, 4);
  FFree.push_back(position);
}

size_t TXc12DataSST::MemoryBytes() const {
  return FPages->Pages.size() * kPageSize + FPages->Handles.size() * kHandlesPerPage * 4 +
         FIndex->Tags.capacity() + FIndex->Positions.capacity() * 4 + FFree.capacity() * 4;
}

}  // namespace workbook
