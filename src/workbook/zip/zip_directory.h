#pragma once
// The entry list of a ZIP archive held in memory. The end-of-central-directory
// record is looked for backwards within the last 256 bytes of the archive;
// when it is there the central directory is read, and any inconsistency in it
// (an offset or size outside the archive, a bad signature, a local header
// that does not match) raises TWorkbookError("File is not a valid ZIP file").
// When it is not there the list is rebuilt by walking the local headers from
// the start; an entry that gives its sizes only in a data descriptor after
// its data is measured by inflating it (deflated) or by finding the
// descriptor whose size matches (stored). A walk that finds no entry, or an
// entry cut short by the end of the archive, fails with the same message.
//
// Every offset and size is checked against the archive before use; the list
// never holds more entries than the directory bytes can describe.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace workbook {

struct TZipEntry {
  std::string Name;  // as stored (OEM or UTF-8 bytes)
  uint16_t Flags = 0;
  uint16_t Method = 0;
  uint32_t Crc = 0;
  uint64_t CompressedSize = 0;
  uint64_t UncompressedSize = 0;
  uint64_t DataOffset = 0;  // first byte of the entry's data in the archive

  bool Encrypted() const { return Flags & 1; }
};

std::vector<TZipEntry> ReadZipDirectory(std::span<const uint8_t> archive);

}  // namespace workbook
