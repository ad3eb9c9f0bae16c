#pragma once
// ZIP container writer of the xlsx package. Entries are raw-deflated as they
// are written (ISA-L's level 1 where the build has ISA-L, else zlib level 1,
// window bits -15, memory level 8); each local
// header is first written with CRC and sizes 0 and rewritten once its entry
// is complete, so no data descriptors are needed. An entry that receives no
// bytes is stored (method 0) with sizes 0. Finish writes the central
// directory and the end record. Names are ASCII, without the UTF-8 flag.
//
// Compression runs on helper threads owned by the writer: Write hands the
// data over in pieces of a megabyte, each deflated on its own and ended with a
// sync flush (the last with the final block), so the pieces join into one
// deflate stream; the caller goes on producing the next piece meanwhile.
// EndEntry waits for the entry to be complete; an error of a helper is raised
// in the caller by the next Write, EndEntry or Finish.
//
// An archive that only spools deflate data for another (a sheet's rows written
// ahead of its part) ends its entries with EndEntry(false): the last piece is
// sync-flushed instead of final, so the entry's data can be joined into an
// entry of another archive by WriteDeflated.
//
// The writer borrows the output file; nothing is valid before Finish.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace workbook {

class TSafeFile;

class TZipWriter {
 public:
  // time: the modification time written for every entry (local time).
  explicit TZipWriter(TSafeFile& file, std::time_t time = std::time(nullptr));
  ~TZipWriter();
  TZipWriter(const TZipWriter&) = delete;
  TZipWriter& operator=(const TZipWriter&) = delete;

  // A name the archive already holds (ignoring letter case) raises
  // TWorkbookError("Duplicate file "name" in Zip").
  void BeginEntry(const std::string& name);
  void Write(const void* data, size_t size);
  void Write(std::string_view data) { Write(data.data(), data.size()); }
  // final false: the entry's deflate stream stays open (see above).
  void EndEntry(bool final = true);
  // Where the data of the entry ended last lie in the file, and what they hold.
  struct TEntryData {
    uint64_t Offset = 0;
    uint64_t Size = 0;
    uint32_t Crc = 0;
    uint64_t Uncompressed = 0;
  };
  TEntryData LastEntryData() const;
  // Joins deflate data that end with a sync flush (an entry another writer
  // ended with EndEntry(false)) into the open entry, after what was written so
  // far; source holds them where data says (copied file to file by the
  // system, see TSafeFile::AppendFrom).
  void WriteDeflated(const TEntryData& data, const TSafeFile& source);
  void AddEntry(const std::string& name, std::string_view data);
  // Writes an entry of another archive as it is stored there: its compressed
  // bytes, method, CRC and sizes unchanged, under its own name (the UTF-8 name
  // flag kept), so the part is the same to the byte.
  void CopyEntry(const std::string& name, uint16_t flags, uint16_t method, uint32_t crc,
                 uint64_t uncompressedSize, const void* data, size_t size);
  void Finish();

 private:
  struct TEntry {
    std::string Name;
    uint16_t Flags = 0;
    uint16_t Method = 8;
    uint32_t Crc = 0;
    uint64_t Compressed = 0;
    uint64_t Uncompressed = 0;
    uint64_t Offset = 0;
  };
  struct TJob {
    uint64_t Sequence = 0;
    bool Last = false;
    std::vector<uint8_t> Input;
  };

  void Submit(bool last);
  void WaitIdle();
  void Work();
  void WriteHeaderBytes(const std::vector<uint8_t>& bytes);

  TSafeFile& FFile;
  uint16_t FDosTime = 0;
  uint16_t FDosDate = 0;
  bool FInEntry = false;
  std::vector<TEntry> FEntries;
  std::vector<uint8_t> FPending;  // data not yet handed to a helper
  uint64_t FSubmitted = 0;        // pieces handed out so far

  // Shared with the helpers, under FMutex.
  std::mutex FMutex;
  std::condition_variable FChanged;
  std::deque<TJob> FJobs;
  std::vector<std::vector<uint8_t>> FSpare;
  uint64_t FWritten = 0;  // pieces whose output is in the file
  bool FStop = false;
  std::exception_ptr FError;
  std::vector<std::thread> FWorkers;
};

}  // namespace workbook
