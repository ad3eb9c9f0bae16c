/*
 * Builds directory entries of a compound file and compares their names the format's way: by length
 * first, then unit by unit after a simple upper-casing. Find and Remove use that comparison, so
 * they match names that differ only in case, and both act on the first match in Children.
 */
#include "workbook/cfb/compound_entry.h"

#include <algorithm>
#include <utility>

namespace workbook {
namespace {

// Simple upper-case mapping for the scripts that occur in stream names. The
// format asks for the invariant simple case mapping; names outside these
// ranges compare by code unit, which is what the format's readers do as well.
char16_t UpperUnit(char16_t c) {
  if (c >= u'a' && c <= u'z') return c - 32;
  if (c < 0xE0) return c;
  // Latin-1 lower-case letters 0xE0 to 0xFE map down by 32, except 0xF7, and 0xFF maps to U+0178.
  if (c <= 0xFE) return c == 0xF7 ? c : char16_t(c - 32);
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    // Latin Extended-A pairs usually have the capital at the even unit. In 0x139 to 0x148 and
    // 0x179 to 0x17E the capital is odd instead, so 0x13A maps to 0x139, while 0x101 maps to
    // 0x100.
    const bool pairedOddLower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (pairedOddLower) return (c % 2 == 0) ? char16_t(c - 1) : c;
    if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    return (c % 2 == 1) ? char16_t(c - 1) : c;
  }
  // The Greek and Cyrillic lower cases map down by 32, or by 80 for 0x450 to 0x45F, and 0x3C2 is
  // left as it is.
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  return c;
}

}  // namespace

TCompoundEntry TCompoundEntry::MakeStream(std::u16string name, std::vector<uint8_t> data) {
  TCompoundEntry e;
  e.Name = std::move(name);
  e.Kind = TKind::Stream;
  e.Data = std::move(data);
  return e;
}

TCompoundEntry TCompoundEntry::MakeProducedStream(std::u16string name, uint64_t size,
                                                  std::function<void(const TSink&)> produce) {
  TCompoundEntry e;
  e.Name = std::move(name);
  e.Kind = TKind::Stream;
  e.ProducedSize = size;
  e.Produce = std::move(produce);
  return e;
}

TCompoundEntry TCompoundEntry::MakeStorage(std::u16string name) {
  TCompoundEntry e;
  e.Name = std::move(name);
  e.Kind = TKind::Storage;
  return e;
}

const TCompoundEntry* TCompoundEntry::Find(std::u16string_view name) const {
  for (const auto& child : Children)
    if (SameCompoundName(child.Name, name)) return &child;
  return nullptr;
}

TCompoundEntry* TCompoundEntry::Find(std::u16string_view name) {
  // Reuses the const search and removes the constness again, which holds because *this is not
  // const here.
  return const_cast<TCompoundEntry*>(std::as_const(*this).Find(name));
}

bool TCompoundEntry::Remove(std::u16string_view name) {
  auto it = std::find_if(Children.begin(), Children.end(),
                         [&](const TCompoundEntry& e) { return SameCompoundName(e.Name, name); });
  if (it == Children.end()) return false;
  Children.erase(it);
  return true;
}

int CompareCompoundNames(std::u16string_view a, std::u16string_view b) {
  // Length decides first, so "Zz" orders before "aaa" whatever the letters are.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = 0; i < a.size(); ++i) {
    const char16_t ua = UpperUnit(a[i]);
    const char16_t ub = UpperUnit(b[i]);
    if (ua != ub) return ua < ub ? -1 : 1;
  }
  return 0;
}

bool SameCompoundName(std::u16string_view a, std::u16string_view b) {
  return CompareCompoundNames(a, b) == 0;
}

}  // namespace workbook
