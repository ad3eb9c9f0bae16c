#pragma once
// ZIP container writer of the xlsx package. Entries are raw-deflated (zlib
// level 1, window bits -15, memory level 8) as they are written; each local
// header is first written with CRC and sizes 0 and rewritten once its entry
// is complete, so no data descriptors are needed. An entry that receives no
// bytes is stored (method 0) with sizes 0. Finish writes the central
// directory and the end record. Names are ASCII, without the UTF-8 flag.
//
// The writer borrows the output file; nothing is valid before Finish.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

namespace workbook {

class SafeFile;

class ZipWriter {
 public:
  // time: the modification time written for every entry (local time).
  explicit ZipWriter(SafeFile& file, std::time_t time = std::time(nullptr));
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // A name the archive already holds (ignoring letter case) raises
  // WorkbookError("Duplicate file "name" in Zip").
  void BeginEntry(const std::string& name);
  void Write(const void* data, size_t size);
  void Write(std::string_view data) { Write(data.data(), data.size()); }
  void EndEntry();
  void AddEntry(const std::string& name, std::string_view data);
  void Finish();

 private:
  struct TEntry {
    std::string Name;
    uint16_t Method = 8;
    uint32_t Crc = 0;
    uint64_t Compressed = 0;
    uint64_t Uncompressed = 0;
    uint64_t Offset = 0;
  };

  void Deflate(const uint8_t* data, size_t size, int flush);
  void Put(const void* data, size_t size);
  void FlushOutput();

  SafeFile& FFile;
  uint16_t FDosTime = 0;
  uint16_t FDosDate = 0;
  z_stream FStream{};
  bool FStreamReady = false;
  bool FInEntry = false;
  std::vector<TEntry> FEntries;
  std::vector<uint8_t> FOut;  // pending output, written in large pieces
  size_t FOutUsed = 0;
  uint64_t FEntryStart = 0;  // offset of the entry's data
};

}  // namespace workbook
