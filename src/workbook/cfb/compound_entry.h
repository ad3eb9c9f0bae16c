#pragma once
// TCompoundEntry: one storage or stream of a compound file, as a plain tree.
// The compound-file reader produces such a tree and the writer consumes one;
// the xls code keeps the streams it does not interpret in this form so that a
// rewritten file carries them unchanged. A storage owns its children, a stream
// owns its bytes.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace workbook {

struct TCompoundEntry {
  enum class TKind { Storage, Stream };

  std::u16string Name;
  TKind Kind = TKind::Stream;
  std::array<uint8_t, 16> Clsid{};
  uint32_t StateBits = 0;
  uint64_t CreationTime = 0;  // FILETIME, 0 when unknown
  uint64_t ModifiedTime = 0;
  std::vector<uint8_t> Data;             // streams only
  std::vector<TCompoundEntry> Children;  // storages only

  // A stream too large to hold, whose bytes are made while the file is
  // written: when Produce is set it stands for Data and hands its
  // ProducedSize bytes, in order and in pieces, to the sink it is given.
  using TSink = std::function<void(const uint8_t* data, size_t size)>;
  std::function<void(const TSink&)> Produce;
  uint64_t ProducedSize = 0;

  static TCompoundEntry MakeStream(std::u16string name, std::vector<uint8_t> data);
  static TCompoundEntry MakeProducedStream(std::u16string name, uint64_t size,
                                           std::function<void(const TSink&)> produce);
  static TCompoundEntry MakeStorage(std::u16string name);

  bool IsStorage() const { return Kind == TKind::Storage; }
  // Direct child with this name, letter case ignored as the format does; nullptr if absent.
  const TCompoundEntry* Find(std::u16string_view name) const;
  TCompoundEntry* Find(std::u16string_view name);
  // Removes the direct child with this name; false when there is none.
  bool Remove(std::u16string_view name);
};

// Name comparison of the format: shorter names first, then by upper-cased UTF-16 units.
int CompareCompoundNames(std::u16string_view a, std::u16string_view b);
bool SameCompoundName(std::u16string_view a, std::u16string_view b);

}  // namespace workbook
