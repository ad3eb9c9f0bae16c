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

uint64_t Mix(uint64_t h) {
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  return h;
}

constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

// Hash of the characters of an entry as the table stores them: size bytes of
// 8-bit characters or of native-order 16-bit units (the two forms never hold
// the same text), eight bytes a step.
uint64_t HashStored(const uint8_t* p, size_t size, bool wide) {
  uint64_t h = kMultiplier ^ (size * 0xD6E8FEB86659FD93ull) ^ (wide ? 0x5851F42D4C957F2Dull : 0);
  while (size >= 8) {
    uint64_t chunk;
    std::memcpy(&chunk, p, 8);
    h = (h ^ chunk) * kMultiplier;
    h ^= h >> 32;
    p += 8;
    size -= 8;
  }
  uint64_t tail = 0;
  if (size >= 4) {
    uint32_t a, b;
    std::memcpy(&a, p, 4);
    std::memcpy(&b, p + size - 4, 4);
    tail = uint64_t{a} | uint64_t{b} << 32;
  } else if (size > 0) {
    tail = uint64_t{p[0]} | uint64_t{p[size / 2]} << 8 | uint64_t{p[size - 1]} << 16;
  }
  h = (h ^ tail ^ size) * kMultiplier;
  return Mix(h);
}

uint64_t HashRecord(const TRecord& record) {
  const uint32_t length = record.Length();
  return HashStored(record.Chars(), record.Wide() ? 2 * length : length, record.Wide());
}

// Writes text in the stored form to out (room for 2 * text.size() bytes):
// 8-bit characters when all fit, else the 16-bit units. Returns whether the
// form is wide; *underscore tells whether the text holds a "_".
bool EncodeStored(std::u16string_view text, uint8_t* out, bool* underscore) {
  const char16_t* p = text.data();
  const size_t n = text.size();
  char16_t all = 0;
  bool under = false;
  for (size_t i = 0; i < n; ++i) {
    const char16_t c = p[i];
    all |= c;
    under |= c == u'_';
    out[i] = static_cast<uint8_t>(c);
  }
  *underscore = under;
  if (all < 256) return false;
  std::memcpy(out, p, 2 * n);
  return true;
}

// "_x" + four characters + "_" at i.
bool EscapeAt(std::u16string_view text, size_t i) {
  return i + 6 < text.size() && text[i] == u'_' && text[i + 1] == u'x' && text[i + 6] == u'_';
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
  void NewPage() {
    if (Pages.size() >= kMaxPages) throw TWorkbookError("Shared string table is full");
    Pages.push_back(MakeLargeBlock<uint8_t>(kPageSize));
    Used = 0;
  }
  // Where the next record of at most size bytes goes. A text is written
  // there before it is looked up: a new entry then stays in place (Commit)
  // and a text already held costs no copy elsewhere.
  uint8_t* Tail(uint32_t size) {
    if (Used + size > kPageSize) NewPage();
    return Pages.back().get() + Used;
  }
  // Keeps the size bytes written at Tail as a record; returns its handle.
  uint32_t Commit(uint32_t size) {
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

  // Drops the slots before taking the new ones: a rehash rebuilds the index
  // from the records, so the old and the new index never need to coexist.
  // When the new block cannot be had (std::bad_alloc) the table is left
  // without an index and must be cleared before further use.
  void Reset(uint32_t capacity) {
    Slots.reset();
    Cap = 0;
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
  // Slots that hold entries at most 4/5 full.
  static uint64_t CapacityFor(uint64_t entries) { return entries + entries / 4 + 1; }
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

void TXc12DataSST::Reserve(uint32_t entries) {
  const uint64_t capacity = TIndex::CapacityFor(std::min(entries, kMaxReserve));
  if (capacity > FIndex->Capacity()) Rehash(static_cast<uint32_t>(capacity));
}

uint8_t* TXc12DataSST::Record(uint32_t position) const {
  if (position >= FCount) throw TWorkbookError("Shared string index out of range");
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
  if (text.size() > kMaxLength) return -1;
  std::vector<uint8_t> stored(2 * text.size());
  bool underscore;
  const bool wide = EncodeStored(text, stored.data(), &underscore);
  const uint64_t h = HashStored(stored.data(), wide ? 2 * text.size() : text.size(), wide);
  return Lookup(h, stored.data(), static_cast<uint32_t>(text.size()), wide).Found;
}

void TXc12DataSST::Prefetch(std::u16string_view text) const {
  // Long texts cost more to hash than a wait for memory.
  constexpr size_t kMaxPrefetched = 64;
  if (text.size() > kMaxPrefetched) return;
  uint8_t stored[2 * kMaxPrefetched];
  bool underscore;
  const bool wide = EncodeStored(text, stored, &underscore);
  const uint64_t h = HashStored(stored, wide ? 2 * text.size() : text.size(), wide);
  FIndex->Prefetch(FIndex->Home(h));
}

TXc12DataSST::TLookup TXc12DataSST::Lookup(uint64_t h, const uint8_t* chars, uint32_t length,
                                           bool wide) const {
  const uint8_t tag = TagOf(h);
  const TIndex& index = *FIndex;
  const uint32_t size = wide ? 2 * length : length;
  for (uint32_t slot = index.Home(h);; slot = index.Next(slot)) {
    const uint8_t t = index.Tag(slot);
    if (t == 0) return {-1, slot};
    if (t != tag) continue;
    const uint32_t position = index.Position(slot);
    const TRecord record{FPages->At(FPages->Handle(position))};
    if (record.Length() == length && record.Wide() == wide &&
        std::memcmp(record.Chars(), chars, size) == 0)
      return {position, slot};
  }
}

uint32_t TXc12DataSST::Add(std::u16string_view text) {
  return Insert(text, FEscapeOnAdd, true);
}

uint32_t TXc12DataSST::Append(std::u16string_view text) {
  return Insert(text, false, false);
}

uint32_t TXc12DataSST::Insert(std::u16string_view text, bool escape, bool dedupe) {
  // Escaping only lengthens a text, so a text too long stays too long.
  if (text.size() > kMaxLength) throw TWorkbookError("Text too long for the shared-string table");
  const uint32_t length = static_cast<uint32_t>(text.size());
  const uint32_t header = HeaderSize(length);
  // The text goes straight to where its record would stand; it is hashed and
  // compared there.
  uint8_t* record = FPages->Tail(header + 2 * length);
  uint8_t* chars = record + header;
  bool underscore;
  const bool wide = EncodeStored(text, chars, &underscore);
  if (escape && underscore) {
    // "_x" + four characters + "_" would read back as an escaped character:
    // put "_x005F" in front of each.
    size_t found = 0;
    for (size_t i = 0; i + 6 < text.size(); ++i) found += EscapeAt(text, i);
    if (found > 0) {
      std::u16string escaped;
      escaped.reserve(text.size() + 6 * found);
      for (size_t i = 0; i < text.size(); ++i) {
        if (EscapeAt(text, i)) escaped += u"_x005F";
        escaped += text[i];
      }
      return Insert(escaped, false, dedupe);
    }
  }
  const uint32_t size = wide ? 2 * length : length;
  const uint64_t h = HashStored(chars, size, wide);
  const TLookup found = dedupe ? Lookup(h, chars, length, wide) : Probe(h);
  if (found.Found >= 0) {
    const uint32_t position = static_cast<uint32_t>(found.Found);
    AddRef(position);
    return position;
  }
  record[0] = static_cast<uint8_t>((wide ? kWide : 0) | std::min(length, uint32_t{kLongLength}));
  const uint16_t refs = dedupe ? 1 : 0;
  std::memcpy(record + 1, &refs, 2);
  if (length >= kLongLength) {
    const uint16_t n = static_cast<uint16_t>(length);
    std::memcpy(record + 3, &n, 2);
  }
  const uint32_t position = NewEntry(header + size);
  FIndex->Set(found.Slot, TagOf(h), position);
  ++FIndex->Size;
  if (FIndex->Size * 5ull > FIndex->Capacity() * 4ull)
    Rehash(FIndex->Capacity() + FIndex->Capacity() / 2);
  return position;
}

TXc12DataSST::TLookup TXc12DataSST::Probe(uint64_t h) const {
  const TIndex& index = *FIndex;
  uint32_t slot = index.Home(h);
  while (index.Tag(slot) != 0) slot = index.Next(slot);
  return {-1, slot};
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
      const TRecord record{FPages->At(FPages->Handle(p))};
      if (record.Freed()) continue;
      hashes[n] = HashRecord(record);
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

uint32_t TXc12DataSST::NewEntry(uint32_t size) {
  if (!FFree.empty()) {
    const uint32_t position = FFree.back();
    FFree.pop_back();
    // The freed record keeps its bytes; the new one takes them over when it
    // fits, else it stays where it was written.
    uint32_t& handle = FPages->Handle(position);
    const TRecord old{FPages->At(handle)};
    old.P[0] &= static_cast<uint8_t>(~kFreed);
    if (old.Size() >= size)
      std::memmove(old.P, FPages->At(FPages->Commit(0)), size);
    else
      handle = FPages->Commit(size);
    return position;
  }
  if (FCount >= TIndex::kMaxPositions) throw TWorkbookError("Shared string table is full");
  const uint32_t position = FCount;
  FPages->EnsurePosition(position);
  FPages->Handle(position) = FPages->Commit(size);
  ++FCount;
  return position;
}

void TXc12DataSST::AddRef(uint32_t position) {
  TRecord record{Record(position)};
  if (record.Freed()) throw TWorkbookError("Shared string index out of range");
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
  uint32_t slot = index.Home(HashRecord(record));
  while (!(index.Tag(slot) != 0 && index.Position(slot) == position)) slot = index.Next(slot);
  uint32_t hole = slot;
  for (uint32_t s = index.Next(hole); index.Tag(s) != 0; s = index.Next(s)) {
    const uint32_t home = index.Home(HashRecord(TRecord{Record(index.Position(s))}));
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
