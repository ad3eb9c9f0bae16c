#include "workbook/zip/zip_writer.h"

#include <zlib.h>

#ifdef TARVELO_WITH_ISAL
#include <isa-l/igzip_lib.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstring>

#include "workbook/base/safe_file.h"
#include "workbook/base/workbook_error.h"
#include "workbook/zip/zip_crc.h"

namespace workbook {
namespace {

constexpr size_t kPieceSize = 1 << 20;  // data handed to a helper at a time
constexpr uint64_t kMax32 = 0xFFFFFFFFull;

class TLittleEndian {
 public:
  void U16(uint16_t v) {
    FBytes.push_back(static_cast<uint8_t>(v));
    FBytes.push_back(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(static_cast<uint16_t>(v));
    U16(static_cast<uint16_t>(v >> 16));
  }
  void Bytes(std::string_view s) { FBytes.insert(FBytes.end(), s.begin(), s.end()); }
  const std::vector<uint8_t>& Data() const { return FBytes; }

 private:
  std::vector<uint8_t> FBytes;
};

bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

uint32_t Checked32(uint64_t v) {
  if (v > kMax32) throw TWorkbookError("Zip file larger than 4 GB");
  return static_cast<uint32_t>(v);
}

#ifdef TARVELO_WITH_ISAL

// One raw deflate stream per helper, started afresh for every piece: ISA-L's
// level 1 (several times faster than zlib's level 1, and its files are no
// larger).
class TDeflater {
 public:
  TDeflater() : FLevelBuffer(ISAL_DEF_LVL1_DEFAULT) {}

  // Deflates input into output and returns the bytes used; the piece ends
  // with a sync flush, or with the final block when last is set. The output
  // buffer only grows, so it is not cleared for every piece.
  size_t Piece(const std::vector<uint8_t>& input, bool last, std::vector<uint8_t>& output) {
    isal_deflate_init(&FStream);
    FStream.level = 1;
    FStream.level_buf = FLevelBuffer.data();
    FStream.level_buf_size = static_cast<uint32_t>(FLevelBuffer.size());
    FStream.gzip_flag = IGZIP_DEFLATE;
    FStream.flush = last ? NO_FLUSH : SYNC_FLUSH;
    FStream.end_of_stream = last ? 1 : 0;
    // Stored blocks bound what data that do not compress take.
    const size_t bound = input.size() + input.size() / 16 + 1024;
    if (output.size() < bound) output.resize(bound);
    FStream.next_in = const_cast<uint8_t*>(input.data());
    FStream.avail_in = static_cast<uint32_t>(input.size());
    size_t used = 0;
    for (;;) {
      FStream.next_out = output.data() + used;
      FStream.avail_out = static_cast<uint32_t>(output.size() - used);
      if (isal_deflate(&FStream) != COMP_OK) throw TWorkbookError("Deflate failed");
      used = output.size() - FStream.avail_out;
      if (last ? FStream.internal_state.state == ZSTATE_END
               : (FStream.avail_in == 0 && FStream.avail_out > 0))
        break;
      output.resize(output.size() * 2);
    }
    return used;
  }

 private:
  isal_zstream FStream{};
  std::vector<uint8_t> FLevelBuffer;
};

#else

// One raw deflate stream per helper, reset for every piece.
class TDeflater {
 public:
  TDeflater() {
    if (deflateInit2(&FStream, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      throw TWorkbookError("Can not initialize deflate");
  }
  ~TDeflater() { deflateEnd(&FStream); }

  // Deflates input into output and returns the bytes used; the piece ends
  // with a sync flush, or with the final block when last is set. The output
  // buffer only grows, so it is not cleared for every piece.
  size_t Piece(const std::vector<uint8_t>& input, bool last, std::vector<uint8_t>& output) {
    deflateReset(&FStream);
    const size_t bound = deflateBound(&FStream, input.size()) + 64;
    if (output.size() < bound) output.resize(bound);
    FStream.next_in = const_cast<uint8_t*>(input.data());
    FStream.avail_in = static_cast<uInt>(input.size());
    size_t used = 0;
    for (;;) {
      FStream.next_out = output.data() + used;
      FStream.avail_out = static_cast<uInt>(output.size() - used);
      const int result = deflate(&FStream, last ? Z_FINISH : Z_SYNC_FLUSH);
      used = output.size() - FStream.avail_out;
      if (result == Z_STREAM_ERROR) throw TWorkbookError("Deflate failed");
      if (last ? result == Z_STREAM_END : (FStream.avail_in == 0 && FStream.avail_out > 0)) break;
      output.resize(output.size() * 2);
    }
    return used;
  }

 private:
  z_stream FStream{};
};

#endif

}  // namespace

TZipWriter::TZipWriter(TSafeFile& file, std::time_t time) : FFile(file) {
  std::tm local{};
  localtime_r(&time, &local);
  FDosTime = static_cast<uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
  FDosDate = static_cast<uint16_t>(std::max(0, local.tm_year - 80) << 9 | (local.tm_mon + 1) << 5 |
                                   local.tm_mday);
  FPending.reserve(kPieceSize);
  const unsigned helpers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  for (unsigned i = 0; i < helpers; ++i) FWorkers.emplace_back([this] { Work(); });
}

TZipWriter::~TZipWriter() {
  {
    std::lock_guard<std::mutex> lock(FMutex);
    FStop = true;
  }
  FChanged.notify_all();
  for (std::thread& worker : FWorkers) worker.join();
}

void TZipWriter::Work() {
  std::unique_ptr<TDeflater> deflater;
  std::vector<uint8_t> output;
  std::unique_lock<std::mutex> lock(FMutex);
  for (;;) {
    FChanged.wait(lock, [this] { return FStop || !FJobs.empty(); });
    if (FStop) return;
    TJob job = std::move(FJobs.front());
    FJobs.pop_front();
    const bool skip = static_cast<bool>(FError);
    lock.unlock();

    std::exception_ptr error;
    uint32_t crc = 0;
    size_t used = 0;
    try {
      if (!skip) {
        if (!deflater) deflater = std::make_unique<TDeflater>();
        used = deflater->Piece(job.Input, job.Last, output);
        crc = ZipCrc32(0, job.Input.data(), job.Input.size());
      }
    } catch (...) {
      error = std::current_exception();
    }

    lock.lock();
    // Pieces reach the file in the order they were handed out; the helper
    // whose turn it is writes without holding the lock.
    FChanged.wait(lock, [&] { return FWritten == job.Sequence || FStop; });
    if (FStop) return;
    if (error && !FError) FError = error;
    if (!FError) {
      lock.unlock();
      try {
        TEntry& entry = FEntries.back();
        FFile.Write(output.data(), used);
        entry.Crc = static_cast<uint32_t>(crc32_combine(entry.Crc, crc, job.Input.size()));
        entry.Uncompressed += job.Input.size();
      } catch (...) {
        error = std::current_exception();
      }
      lock.lock();
      if (error && !FError) FError = error;
    }
    ++FWritten;
    job.Input.clear();
    FSpare.push_back(std::move(job.Input));
    FChanged.notify_all();
  }
}

void TZipWriter::Submit(bool last) {
  std::unique_lock<std::mutex> lock(FMutex);
  // Keep a bounded number of pieces in flight.
  FChanged.wait(lock, [this] { return FSubmitted - FWritten <= FWorkers.size() || FError; });
  if (FError) std::rethrow_exception(FError);
  FJobs.push_back({FSubmitted++, last, std::move(FPending)});
  if (!FSpare.empty()) {
    FPending = std::move(FSpare.back());
    FSpare.pop_back();
  } else {
    FPending = std::vector<uint8_t>();
    FPending.reserve(kPieceSize);
  }
  FChanged.notify_all();
}

void TZipWriter::WaitIdle() {
  std::unique_lock<std::mutex> lock(FMutex);
  FChanged.wait(lock, [this] { return FWritten == FSubmitted; });
  if (FError) std::rethrow_exception(FError);
}

void TZipWriter::WriteHeaderBytes(const std::vector<uint8_t>& bytes) {
  FFile.Write(bytes.data(), bytes.size());
}

void TZipWriter::BeginEntry(const std::string& name) {
  if (FInEntry) throw TWorkbookError("Zip entry not closed");
  if (FEntries.size() >= 0xFFFF) throw TWorkbookError("Too many files in Zip");
  for (const TEntry& e : FEntries)
    if (SameName(e.Name, name)) throw TWorkbookError("Duplicate file \"" + name + "\" in Zip");
  TEntry entry;
  entry.Name = name;
  entry.Offset = FFile.Position();
  Checked32(entry.Offset);

  TLittleEndian h;
  h.U32(0x04034B50);
  h.U16(20);  // version needed
  h.U16(0);   // flags
  h.U16(8);   // method, corrected when the entry stays empty
  h.U16(FDosTime);
  h.U16(FDosDate);
  h.U32(0);  // CRC and sizes follow when the data are complete
  h.U32(0);
  h.U32(0);
  h.U16(static_cast<uint16_t>(name.size()));
  h.U16(0);
  h.Bytes(name);
  WriteHeaderBytes(h.Data());
  {
    std::lock_guard<std::mutex> lock(FMutex);
    FEntries.push_back(entry);
  }
  FInEntry = true;
}

void TZipWriter::Write(const void* data, size_t size) {
  if (!FInEntry) throw TWorkbookError("Zip entry not open");
  const uint8_t* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const size_t n = std::min(size, kPieceSize - std::min(kPieceSize, FPending.size()));
    FPending.insert(FPending.end(), p, p + n);
    p += n;
    size -= n;
    if (FPending.size() >= kPieceSize) Submit(false);
  }
}

void TZipWriter::EndEntry(bool final) {
  if (!FInEntry) throw TWorkbookError("Zip entry not open");
  FInEntry = false;
  const uint64_t start = FEntries.back().Offset + 30 + FEntries.back().Name.size();
  if (FEntries.back().Uncompressed == 0 && FPending.empty() && FSubmitted == FWritten) {
    // Nothing at all: the entry is stored, without a deflate stream.
    FEntries.back().Method = 0;
  } else {
    Submit(final);
    WaitIdle();
  }
  TEntry& entry = FEntries.back();
  entry.Compressed = FFile.Position() - start;
  TLittleEndian fix;
  fix.U16(entry.Method);
  fix.U16(FDosTime);
  fix.U16(FDosDate);
  fix.U32(entry.Crc);
  fix.U32(Checked32(entry.Compressed));
  fix.U32(Checked32(entry.Uncompressed));
  FFile.WriteAt(entry.Offset + 8, fix.Data().data(), fix.Data().size());
}

TZipWriter::TEntryData TZipWriter::LastEntryData() const {
  if (FEntries.empty()) return {};
  const TEntry& e = FEntries.back();
  return {e.Offset + 30 + e.Name.size(), e.Compressed, e.Crc, e.Uncompressed};
}

void TZipWriter::WriteDeflated(const TEntryData& data, const TSafeFile& source) {
  if (!FInEntry) throw TWorkbookError("Zip entry not open");
  // What is pending ends with a sync flush, so the joined data follow it on a
  // byte boundary.
  if (!FPending.empty()) Submit(false);
  WaitIdle();
  FFile.AppendFrom(source, data.Offset, data.Size);
  std::lock_guard<std::mutex> lock(FMutex);
  TEntry& entry = FEntries.back();
  entry.Crc = static_cast<uint32_t>(crc32_combine(entry.Crc, data.Crc, z_off_t(data.Uncompressed)));
  entry.Uncompressed += data.Uncompressed;
}

void TZipWriter::AddEntry(const std::string& name, std::string_view data) {
  BeginEntry(name);
  Write(data);
  EndEntry();
}

void TZipWriter::CopyEntry(const std::string& name, uint16_t flags, uint16_t method, uint32_t crc,
                           uint64_t uncompressedSize, const void* data, size_t size) {
  // Only the UTF-8 name flag still holds: the copy has no data descriptor.
  constexpr uint16_t kUtf8Name = 0x0800;
  BeginEntry(name);
  WaitIdle();
  FInEntry = false;
  TEntry& entry = FEntries.back();
  entry.Flags = flags & kUtf8Name;
  entry.Method = method;
  entry.Crc = crc;
  entry.Compressed = size;
  entry.Uncompressed = uncompressedSize;
  FFile.Write(data, size);
  TLittleEndian fix;
  fix.U16(entry.Flags);
  fix.U16(entry.Method);
  fix.U16(FDosTime);
  fix.U16(FDosDate);
  fix.U32(entry.Crc);
  fix.U32(Checked32(entry.Compressed));
  fix.U32(Checked32(entry.Uncompressed));
  FFile.WriteAt(entry.Offset + 6, fix.Data().data(), fix.Data().size());
}

void TZipWriter::Finish() {
  if (FInEntry) throw TWorkbookError("Zip entry not closed");
  WaitIdle();
  const uint64_t start = FFile.Position();
  TLittleEndian d;
  for (const TEntry& e : FEntries) {
    d.U32(0x02014B50);
    d.U16(20);  // version made by
    d.U16(20);  // version needed
    d.U16(e.Flags);
    d.U16(e.Method);
    d.U16(FDosTime);
    d.U16(FDosDate);
    d.U32(e.Crc);
    d.U32(Checked32(e.Compressed));
    d.U32(Checked32(e.Uncompressed));
    d.U16(static_cast<uint16_t>(e.Name.size()));
    d.U16(0);  // extra
    d.U16(0);  // comment
    d.U16(0);  // disk
    d.U16(0);  // internal attributes
    d.U32(0x20);
    d.U32(Checked32(e.Offset));
    d.Bytes(e.Name);
  }
  const uint64_t size = d.Data().size();
  d.U32(0x06054B50);
  d.U16(0);
  d.U16(0);
  d.U16(static_cast<uint16_t>(FEntries.size()));
  d.U16(static_cast<uint16_t>(FEntries.size()));
  d.U32(Checked32(size));
  d.U32(Checked32(start));
  d.U16(0);
  WriteHeaderBytes(d.Data());
}

}  // namespace workbook
