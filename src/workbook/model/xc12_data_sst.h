#pragma once
// Shared-string table of a workbook (TXc12DataSST).
//
// Entries are addressed by position. Each has a 32-bit reference count (one
// per cell that refers to it), a length of at most 65535 characters and its
// characters, kept as 8-bit characters when every character is below 256 and
// as 16-bit characters otherwise. A hash index finds the entry of a text; an
// entry whose last reference is released is freed and its position reused by
// the next new text, so positions of live entries never move.
//
// The records live in large pages (no allocation per entry); the table keeps
// about 14 bytes per entry besides the characters. An added text is written
// once, in its stored form, where a new record would go; it is hashed and
// compared there and stays in place only when it is new.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace workbook {

// The characters of one entry; valid until the table changes.
struct TSSTText {
  const uint8_t* Data = nullptr;  // Length bytes, or Length 16-bit units (native order, unaligned)
  uint32_t Length = 0;
  bool Wide = false;

  char16_t At(uint32_t i) const {
    if (!Wide) return Data[i];
    char16_t c;
    __builtin_memcpy(&c, Data + 2 * i, 2);
    return c;
  }
  std::u16string ToU16() const;
};

class TXc12DataSST {
 public:
  static constexpr uint32_t kMaxLength = 65535;

  TXc12DataSST();
  ~TXc12DataSST();
  TXc12DataSST(const TXc12DataSST&) = delete;
  TXc12DataSST& operator=(const TXc12DataSST&) = delete;

  // While set (workbook version xvExcel2007), Add puts "_x005F" in front of
  // every "_x" + four characters + "_" so that such literal text survives the
  // xlsx escape; the escaped form is what the entry holds.
  void SetEscapeOnAdd(bool escape) { FEscapeOnAdd = escape; }
  bool EscapeOnAdd() const { return FEscapeOnAdd; }

  // Finds or creates the entry of text and adds one reference to it. A text
  // longer than kMaxLength (after escaping) raises TWorkbookError; callers cut
  // texts before they get here.
  uint32_t Add(std::u16string_view text);
  // Appends an entry for text without deduplication and without a reference,
  // as a reader loading a table from a file does; cells then AddRef it.
  uint32_t Append(std::u16string_view text);
  void AddRef(uint32_t position);
  // Sizes the index for entries entries (at most kMaxReserve) so that adding
  // up to that many regrows nothing; callers that know how many texts are
  // coming say so up front. A smaller number than the table holds does nothing.
  static constexpr uint32_t kMaxReserve = 1u << 24;
  void Reserve(uint32_t entries);
  // Drops one reference; at zero the entry is freed.
  void Release(uint32_t position);

  // Entries including freed positions; the writers write them all (freed ones
  // as empty texts) so that positions stay aligned with the cells.
  uint32_t Count() const { return FCount; }
  uint32_t FreedCount() const { return static_cast<uint32_t>(FFree.size()); }
  bool IsFreed(uint32_t position) const;
  uint32_t RefCount(uint32_t position) const;
  TSSTText Text(uint32_t position) const;
  // Position of the entry holding exactly text (already escaped), or -1.
  int64_t Find(std::u16string_view text) const;
  // Starts fetching the part of the index where Add(text) will look, so that
  // the lookups of several texts (the text cells of one row) overlap instead
  // of waiting for memory one after the other. Only a hint: nothing changes.
  void Prefetch(std::u16string_view text) const;

  void Clear();
  size_t MemoryBytes() const;

 private:
  struct TPages;
  struct TIndex;

  // An entry found (Found >= 0) or the free slot where the text goes.
  struct TLookup {
    int64_t Found;
    uint32_t Slot;
  };

  uint32_t Insert(std::u16string_view text, bool escape, bool dedupe);
  TLookup Lookup(uint64_t hash, const uint8_t* chars, uint32_t length, bool wide) const;
  TLookup Probe(uint64_t hash) const;
  void Rehash(uint32_t capacity);
  // Keeps the record of size bytes written at the pages' tail as a new entry.
  uint32_t NewEntry(uint32_t size);
  uint8_t* Record(uint32_t position) const;

  bool FEscapeOnAdd = false;
  uint32_t FCount = 0;
  std::unique_ptr<TPages> FPages;
  std::unique_ptr<TIndex> FIndex;
  std::vector<uint32_t> FFree;
  std::unordered_map<uint32_t, uint64_t> FBigRefs;  // counts of 65535 and more
};

}  // namespace workbook
