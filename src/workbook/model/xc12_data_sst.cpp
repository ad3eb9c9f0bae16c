#include "workbook/model/xc12_data_sst.h"

#include <algorithm>
#include <cstring>

#include "workbook/base/large_block.h"
#include "workbook/base/workbook_error.h"

namespace workbook {
namespace {

// Records: a head byte (0x80: 16-bit characters, 0x40: freed, low six bits:
// the length, or 63 when a 16-bit length follows), a 16-bit reference count
// (0xFFFF: the count is kept in a side table), [the 16-bit length], the
// characters. Short texts thus carry three bytes of header. A freed record
// keeps its place until a new text that fits takes it over.
constexpr uint8_t kWide = 0x80;
constexpr uint8_t kFreed = 0x40;
constexpr uint8_t kLongLength = 63;
constexpr uint16_t kRefsElsewhere = 0xFFFF;

uint32_t HeaderSize(size_t length) {
  return length < kLongLength ? 3 : 5;
}

struct TRecord {
  uint8_t* P;
  uint8_t Head() const { return P[0]; }
  bool Freed() const { return P[0] & kFreed; }
  bool Wide() const { return P[0] & kWide; }
  uint16_t Refs() const {
    uint16_t r;
    std::memcpy(&r, P + 1, 2);
    return r;
  }
  void SetRefs(uint16_t r) { std::memcpy(P + 1, &r, 2); }
  uint32_t Length() const {
    if ((P[0] & 63) != kLongLength) return P[0] & 63;
    uint16_t n;
    std::memcpy(&n, P + 3, 2);
    return n;
  }
  const uint8_t* Chars() const { return P + ((P[0] & 63) == kLongLength ? 5 : 3); }
  uint32_t Size() const { return HeaderSize(Length()) + Length() * (Wide() ? 2 : 1); }
};
constexpr int kPageBits = 21;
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

// 1 .. 31; 0 marks an empty slot.
uint8_t TagOf(uint64_t h) {
  return static_cast<uint8_t>(1 + (h >> 59) % 31);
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
  std::vector<TLargeBlock<uint8_t>> Pages;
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
      Pages.push_back(MakeLargeBlock<uint8_t>(kPageSize));
      Used = 0;
    }
    const uint32_t handle = static_cast<uint32_t>(Pages.size() - 1) << kPageBits | Used;
    Used += size;
    return handle;
  }
  void EnsurePosition(uint32_t position) {
    if ((position >> 16) >= Handles.size())
      Handles.push_back(std::make_unique_for_overwrite<uint32_t[]>(kHandlesPerPage));
  }
};

// Open addressing with linear probing. A slot is 32 bits: a five-bit tag
// from the hash (0 = empty slot) above the entry position, so a probe reads
// one word and most probes stay off the records. Positions therefore stay
// below 2^27.
struct TXc12DataSST::TIndex {
  static constexpr uint32_t kPositionBits = 27;
  static constexpr uint32_t kMaxPositions = 1u << kPositionBits;
  TLargeBlock<uint32_t> Slots;
  uint32_t Cap = 0;
  uint32_t Size = 0;

  void Reset(uint32_t capacity) {
    Slots = MakeLargeBlock<uint32_t>(capacity);
    std::memset(Slots.get(), 0, sizeof(uint32_t) * capacity);
    Cap = capacity;
  }
  uint32_t Capacity() const { return Cap; }
  uint32_t Home(uint64_t h) const {
    return static_cast<uint32_t>(((h & 0xFFFFFFFFull) * Cap) >> 32);
  }
  uint32_t Next(uint32_t slot) const { return slot + 1 == Cap ? 0 : slot + 1; }
  uint8_t Tag(uint32_t slot) const { return static_cast<uint8_t>(Slots[slot] >> kPositionBits); }
  uint32_t Position(uint32_t slot) const { return Slots[slot] & (kMaxPositions - 1); }
  void Set(uint32_t slot, uint8_t tag, uint32_t position) {
    Slots[slot] = uint32_t{tag} << kPositionBits | position;
  }
  void Prefetch(uint32_t slot) const { __builtin_prefetch(&Slots[slot], 1); }
};

TXc12DataSST::TXc12DataSST() {
  Clear();
}
TXc12DataSST::~TXc12DataSST() = default;

void TXc12DataSST::Clear() {
  FCount = 0;
  FPages = std::make_unique<TPages>();
  FIndex = std::make_unique<TIndex>();
  FIndex->Reset(1024);
  FFree.clear();
  FBigRefs.clear();
}

uint8_t* TXc12DataSST::Record(uint32_t position) const {
  if (position >= FCount) throw WorkbookError("Shared string index out of range");
  return FPages->At(FPages->Handle(position));
}

bool TXc12DataSST::IsFreed(uint32_t position) const {
  return TRecord{Record(position)}.Freed();
}

uint32_t TXc12DataSST::RefCount(uint32_t position) const {
  const TRecord record{Record(position)};
  if (record.Freed()) return 0;
  if (record.Refs() != kRefsElsewhere) return record.Refs();
  return static_cast<uint32_t>(FBigRefs.at(position));
}

TSSTText TXc12DataSST::Text(uint32_t position) const {
  const TRecord record{Record(position)};
  TSSTText t;
  t.Data = record.Chars();
  if (record.Freed()) return t;
  t.Length = record.Length();
  t.Wide = record.Wide();
  return t;
}

int64_t TXc12DataSST::Find(std::u16string_view text) const {
  const uint64_t h = HashUnits(text.data(), text.size());
  const uint8_t tag = TagOf(h);
  for (uint32_t slot = FIndex->Home(h);; slot = FIndex->Next(slot)) {
    const uint8_t t = FIndex->Tag(slot);
    if (t == 0) return -1;
    if (t == tag && Equal(Text(FIndex->Position(slot)), text)) return FIndex->Position(slot);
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
    const uint8_t t = index.Tag(slot);
    if (t == 0) break;
    if (dedupe && t == tag) {
      const uint32_t position = index.Position(slot);
      if (Equal(Text(position), text)) {
        if (addRef) AddRef(position);
        return position;
      }
    }
  }
  const uint32_t position = NewEntry(text);
  if (addRef) AddRef(position);
  index.Set(slot, tag, position);
  ++index.Size;
  if (index.Size * 5ull > index.Capacity() * 4ull) Rehash(index.Capacity() + index.Capacity() / 2);
  return position;
}

void TXc12DataSST::Rehash(uint32_t capacity) {
  TIndex& index = *FIndex;
  index.Reset(capacity);
  // Records are read in position order; the slots they land in are fetched a
  // batch ahead, since those are scattered over the table.
  constexpr uint32_t kBatch = 16;
  uint64_t hashes[kBatch];
  uint32_t positions[kBatch];
  uint32_t p = 0;
  while (p < FCount) {
    uint32_t n = 0;
    for (; p < FCount && n < kBatch; ++p) {
      if (IsFreed(p)) continue;
      hashes[n] = HashText(Text(p));
      positions[n] = p;
      index.Prefetch(index.Home(hashes[n]));
      ++n;
    }
    for (uint32_t i = 0; i < n; ++i) {
      uint32_t s = index.Home(hashes[i]);
      while (index.Tag(s) != 0) s = index.Next(s);
      index.Set(s, TagOf(hashes[i]), positions[i]);
    }
  }
}

uint32_t TXc12DataSST::NewEntry(std::u16string_view text) {
  const bool wide = !IsNarrow(text);
  const uint32_t size =
      HeaderSize(text.size()) + static_cast<uint32_t>(text.size()) * (wide ? 2 : 1);
  uint32_t position;
  uint32_t handle;
  if (!FFree.empty()) {
    position = FFree.back();
    FFree.pop_back();
    // The freed record keeps its bytes; reuse them when the new text fits.
    const TRecord old{Record(position)};
    old.P[0] &= static_cast<uint8_t>(~kFreed);
    handle = old.Size() >= size ? FPages->Handle(position) : FPages->Allocate(size);
  } else {
    if (FCount >= TIndex::kMaxPositions) throw WorkbookError("Shared string table is full");
    position = FCount;
    FPages->EnsurePosition(position);
    ++FCount;
    handle = FPages->Allocate(size);
  }
  FPages->Handle(position) = handle;
  TRecord record{FPages->At(handle)};
  uint8_t* p = record.P;
  const uint16_t length = static_cast<uint16_t>(text.size());
  *p++ = static_cast<uint8_t>((wide ? kWide : 0) | std::min<uint16_t>(length, kLongLength));
  *p++ = 0;  // references
  *p++ = 0;
  if (length >= kLongLength) {
    std::memcpy(p, &length, 2);
    p += 2;
  }
  if (wide)
    std::memcpy(p, text.data(), 2 * text.size());
  else
    for (size_t i = 0; i < text.size(); ++i) p[i] = static_cast<uint8_t>(text[i]);
  return position;
}

void TXc12DataSST::AddRef(uint32_t position) {
  TRecord record{Record(position)};
  if (record.Freed()) throw WorkbookError("Shared string index out of range");
  const uint16_t refs = record.Refs();
  if (refs == kRefsElsewhere) {
    ++FBigRefs[position];
  } else if (refs + 1 == kRefsElsewhere) {
    FBigRefs[position] = kRefsElsewhere;
    record.SetRefs(kRefsElsewhere);
  } else {
    record.SetRefs(refs + 1);
  }
}

void TXc12DataSST::Release(uint32_t position) {
  TRecord record{Record(position)};
  if (record.Freed() || record.Refs() == 0) return;
  if (record.Refs() == kRefsElsewhere) {
    auto it = FBigRefs.find(position);
    if (--it->second >= kRefsElsewhere) return;
    record.SetRefs(static_cast<uint16_t>(it->second));
    FBigRefs.erase(it);
    return;
  }
  record.SetRefs(record.Refs() - 1);
  if (record.Refs() != 0) return;

  // Free the entry: take it out of the index (backward-shift deletion keeps
  // every other entry reachable from its home slot) and remember the position.
  TIndex& index = *FIndex;
  const uint64_t h = HashText(Text(position));
  uint32_t slot = index.Home(h);
  while (!(index.Tag(slot) != 0 && index.Position(slot) == position)) slot = index.Next(slot);
  uint32_t hole = slot;
  for (uint32_t s = index.Next(hole); index.Tag(s) != 0; s = index.Next(s)) {
    const uint32_t home = index.Home(HashText(Text(index.Position(s))));
    // Move the entry into the hole unless its home lies cyclically in (hole, s].
    const bool stays = hole <= s ? (home > hole && home <= s) : (home > hole || home <= s);
    if (stays) continue;
    index.Set(hole, index.Tag(s), index.Position(s));
    hole = s;
  }
  index.Set(hole, 0, 0);
  --index.Size;
  record.P[0] |= kFreed;
  FFree.push_back(position);
}

size_t TXc12DataSST::MemoryBytes() const {
  return FPages->Pages.size() * kPageSize + FPages->Handles.size() * kHandlesPerPage * 4 +
         size_t{FIndex->Capacity()} * 4 + FFree.capacity() * 4;
}

}  // namespace workbook
