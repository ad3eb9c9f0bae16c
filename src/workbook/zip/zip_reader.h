#pragma once
// ZIP archive reader of the xlsx package: the archive in memory (borrowed, or
// owned when read from a file), its entry list (zip_directory.h) and the
// inflated contents of an entry, whole or in pieces.
//
// Entries are stored (method 0) or deflated (method 8); the CRC-32 of every
// entry read is checked. An entry never inflates beyond its declared size,
// which itself may not exceed 2 GiB nor what deflate can produce from the
// entry's compressed bytes (about 1032 times their number), so a hostile
// archive cannot make the reader allocate or work beyond what its bytes
// justify. Every failure raises TWorkbookError; names are matched without
// regard to ASCII letter case, as part names of a package are.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "workbook/zip/zip_directory.h"
#include "workbook/zip/zip_inflater.h"

namespace workbook {

class TZipReader {
 public:
  static constexpr uint64_t kMaxEntrySize = uint64_t(1) << 31;
  static constexpr uint64_t kMaxFileSize = uint64_t(1) << 31;

  // Reads the directory of an archive that stays owned by the caller and
  // must outlive the reader. A broken directory raises
  // TWorkbookError("File is not a valid ZIP file").
  explicit TZipReader(std::span<const uint8_t> archive);
  // Reads the whole file (at most kMaxFileSize bytes) and keeps it.
  static TZipReader OpenFile(const std::string& path);

  TZipReader(TZipReader&&) = default;
  TZipReader& operator=(TZipReader&&) = default;

  const std::vector<TZipEntry>& Entries() const { return FEntries; }
  // The first entry with that name (ASCII letter case ignored), or nullptr.
  const TZipEntry* Find(std::string_view name) const;
  // As Find; a missing entry raises "Can not find file <name> in ZIP".
  const TZipEntry& Get(std::string_view name) const;

  // The stored (compressed) bytes of an entry, as they stand in the archive.
  std::span<const uint8_t> Raw(const TZipEntry& entry) const {
    return FArchive.subspan(entry.DataOffset, entry.CompressedSize);
  }
  // The inflated contents of an entry.
  std::string Read(const TZipEntry& entry) const;
  // Hands the inflated contents to sink in pieces; the CRC is checked after
  // the last piece, so a sink must not act on the data before Stream returns
  // without error if the data matter beyond this read.
  void Stream(const TZipEntry& entry, const TByteSink& sink) const;

 private:
  struct TOwned {};
  TZipReader(TOwned, std::vector<uint8_t> owned);

  void BuildIndex();

  std::vector<uint8_t> FOwned;
  std::span<const uint8_t> FArchive;
  std::vector<TZipEntry> FEntries;
  std::unordered_map<std::string, size_t> FIndex;  // lower-case name -> first entry
};

}  // namespace workbook
