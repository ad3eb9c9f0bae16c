/*
 * Reads entry contents from an archive whose directory ReadZipDirectory has parsed, with a
 * lower-cased name index built at construction. Stream checks method, declared sizes and CRC, and
 * inflates deflated entries through InflateRaw with the declared size as the output limit. Read
 * collects the pieces Stream hands out into one string.
 */
#include "workbook/zip/zip_reader.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <fstream>

#include "workbook/base/text_util.h"
#include "workbook/base/workbook_error.h"

namespace workbook {
namespace {

// Deflate's largest expansion is 258 bytes out of 2 bits, about 1032:1; a
// declared size beyond that cannot come from the entry's bytes.
constexpr uint64_t kMaxRatio = 1032;

[[noreturn]] void BadData(const TZipEntry& entry) {
  throw TWorkbookError("Bad data of file " + entry.Name + " in ZIP");
}

}  // namespace

TZipReader::TZipReader(std::span<const uint8_t> archive)
    : FArchive(archive), FEntries(ReadZipDirectory(archive)) {
  BuildIndex();
}

// Members are initialized in declaration order, so FOwned holds the bytes before FArchive views
// them and the directory is read from that view.
TZipReader::TZipReader(TOwned, std::vector<uint8_t> owned)
    : FOwned(std::move(owned)), FArchive(FOwned), FEntries(ReadZipDirectory(FArchive)) {
  BuildIndex();
}

void TZipReader::BuildIndex() {
  FIndex.reserve(FEntries.size());
  // emplace keeps an existing key, so among names that differ only in ASCII case the first entry
  // wins.
  for (size_t i = 0; i < FEntries.size(); ++i) FIndex.emplace(AsciiLower(FEntries[i].Name), i);
}

TZipReader TZipReader::OpenFile(const std::string& path) {
  // Opening at the end makes tellg return the file size, which is checked before the buffer is
  // allocated.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw TWorkbookError("Can not open file \"" + path + "\"");
  const std::streamoff size = in.tellg();
  if (size < 0) throw TWorkbookError("Can not read file \"" + path + "\"");
  if (static_cast<uint64_t>(size) > kMaxFileSize)
    throw TWorkbookError("File \"" + path + "\" is too large");
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
    throw TWorkbookError("Can not read file \"" + path + "\"");
  return TZipReader(TOwned{}, std::move(bytes));
}

const TZipEntry* TZipReader::Find(std::string_view name) const {
  const auto it = FIndex.find(AsciiLower(name));
  return it == FIndex.end() ? nullptr : &FEntries[it->second];
}

const TZipEntry& TZipReader::Get(std::string_view name) const {
  const TZipEntry* entry = Find(name);
  if (!entry) throw TWorkbookError("Can not find file " + std::string(name) + " in ZIP");
  return *entry;
}

void TZipReader::Stream(const TZipEntry& entry, const TByteSink& sink) const {
  if (entry.Encrypted())
    throw TWorkbookError("Can not read encrypted file " + entry.Name + " in ZIP");
  const auto data = FArchive.subspan(entry.DataOffset, entry.CompressedSize);
  uint32_t crc = 0;
  if (entry.Method == 0) {
    // A stored entry's bytes are its contents, so both sizes must agree, and its CRC is checked
    // before the sink sees any byte.
    if (entry.UncompressedSize != entry.CompressedSize) BadData(entry);
    crc = static_cast<uint32_t>(crc32_z(0, data.data(), data.size()));
    if (crc != entry.Crc) throw TWorkbookError("CRC error in file " + entry.Name + " in ZIP");
    if (!data.empty()) sink(data.data(), data.size());
    return;
  }
  if (entry.Method != 8)
    throw TWorkbookError("Unsupported compression method " + std::to_string(entry.Method) +
                         " of file " + entry.Name + " in ZIP");
  // With 1000 compressed bytes, a declared size above 1,033,024 (1000 × 1032 + 1024) is rejected
  // before any inflating.
  if (entry.UncompressedSize > kMaxEntrySize ||
      entry.UncompressedSize > entry.CompressedSize * kMaxRatio + 1024)
    BadData(entry);
  TInflateResult result;
  // The declared size is the output limit, so longer data fail inside InflateRaw and shorter data
  // fail the Produced comparison.
  if (!InflateRaw(data, entry.UncompressedSize, sink, result) ||
      result.Produced != entry.UncompressedSize)
    BadData(entry);
  if (result.Crc != entry.Crc) throw TWorkbookError("CRC error in file " + entry.Name + " in ZIP");
}

std::string TZipReader::Read(const TZipEntry& entry) const {
  std::string out;
  // The declared size is only a hint until the data arrive; a large one
  // grows the buffer as they do.
  constexpr uint64_t kMaxReserve = uint64_t(64) << 20;
  // A declared size of 100 MiB reserves only 64 MiB, and the appends grow the rest.
  out.reserve(static_cast<size_t>(std::min(entry.UncompressedSize, kMaxReserve)));
  Stream(entry, [&out](const uint8_t* data, size_t size) {
    out.append(reinterpret_cast<const char*>(data), size);
  });
  return out;
}

}  // namespace workbook
