#include "workbook/zip/zip_writer.h"

#include <algorithm>
#include <cstring>

#include "workbook/model/safe_file.h"
#include "workbook/workbook_error.h"

namespace workbook {
namespace {

constexpr size_t kOutSize = 1 << 20;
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
  if (v > kMax32) throw WorkbookError("Zip file larger than 4 GB");
  return static_cast<uint32_t>(v);
}

}  // namespace

ZipWriter::ZipWriter(SafeFile& file, std::time_t time) : FFile(file), FOut(kOutSize) {
  std::tm local{};
  localtime_r(&time, &local);
  FDosTime = static_cast<uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
  FDosDate = static_cast<uint16_t>(std::max(0, local.tm_year - 80) << 9 | (local.tm_mon + 1) << 5 |
                                   local.tm_mday);
  if (deflateInit2(&FStream, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw WorkbookError("Can not initialize deflate");
  FStreamReady = true;
}

ZipWriter::~ZipWriter() {
  if (FStreamReady) deflateEnd(&FStream);
}

void ZipWriter::Put(const void* data, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const size_t n = std::min(size, FOut.size() - FOutUsed);
    std::memcpy(FOut.data() + FOutUsed, p, n);
    FOutUsed += n;
    p += n;
    size -= n;
    if (FOutUsed == FOut.size()) FlushOutput();
  }
}

void ZipWriter::FlushOutput() {
  if (FOutUsed == 0) return;
  FFile.Write(FOut.data(), FOutUsed);
  FOutUsed = 0;
}

void ZipWriter::BeginEntry(const std::string& name) {
  if (FInEntry) throw WorkbookError("Zip entry not closed");
  for (const TEntry& e : FEntries)
    if (SameName(e.Name, name)) throw WorkbookError("Duplicate file \"" + name + "\" in Zip");
  TEntry entry;
  entry.Name = name;
  entry.Offset = FFile.Position() + FOutUsed;
  Checked32(entry.Offset);
  FEntries.push_back(entry);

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
  Put(h.Data().data(), h.Data().size());
  FEntryStart = FFile.Position() + FOutUsed;
  deflateReset(&FStream);
  FInEntry = true;
}

void ZipWriter::Deflate(const uint8_t* data, size_t size, int flush) {
  FStream.next_in = const_cast<uint8_t*>(data);
  FStream.avail_in = static_cast<uInt>(size);
  do {
    if (FOutUsed == FOut.size()) FlushOutput();
    FStream.next_out = FOut.data() + FOutUsed;
    FStream.avail_out = static_cast<uInt>(FOut.size() - FOutUsed);
    const int result = deflate(&FStream, flush);
    if (result == Z_STREAM_ERROR) throw WorkbookError("Deflate failed");
    FOutUsed = FOut.size() - FStream.avail_out;
    if (flush == Z_FINISH && result == Z_STREAM_END) break;
  } while (FStream.avail_in > 0 || FStream.avail_out == 0 || flush == Z_FINISH);
}

void ZipWriter::Write(const void* data, size_t size) {
  if (!FInEntry) throw WorkbookError("Zip entry not open");
  if (size == 0) return;
  TEntry& entry = FEntries.back();
  const uint8_t* p = static_cast<const uint8_t*>(data);
  // zlib counts in 32 bits; feed large pieces in parts.
  while (size > 0) {
    const size_t n = std::min<size_t>(size, 1u << 30);
    entry.Crc = static_cast<uint32_t>(crc32(entry.Crc, p, static_cast<uInt>(n)));
    entry.Uncompressed += n;
    Deflate(p, n, Z_NO_FLUSH);
    p += n;
    size -= n;
  }
}

void ZipWriter::EndEntry() {
  if (!FInEntry) throw WorkbookError("Zip entry not open");
  FInEntry = false;
  TEntry& entry = FEntries.back();
  if (entry.Uncompressed == 0) {
    // Nothing was deflated into the output yet: store the entry instead.
    entry.Method = 0;
  } else {
    Deflate(nullptr, 0, Z_FINISH);
  }
  FlushOutput();
  entry.Compressed = FFile.Position() - FEntryStart;
  TLittleEndian fix;
  fix.U16(entry.Method);
  fix.U16(FDosTime);
  fix.U16(FDosDate);
  fix.U32(entry.Crc);
  fix.U32(Checked32(entry.Compressed));
  fix.U32(Checked32(entry.Uncompressed));
  FFile.WriteAt(entry.Offset + 8, fix.Data().data(), fix.Data().size());
}

void ZipWriter::AddEntry(const std::string& name, std::string_view data) {
  BeginEntry(name);
  Write(data);
  EndEntry();
}

void ZipWriter::Finish() {
  if (FInEntry) throw WorkbookError("Zip entry not closed");
  const uint64_t start = FFile.Position() + FOutUsed;
  TLittleEndian d;
  for (const TEntry& e : FEntries) {
    d.U32(0x02014B50);
    d.U16(20);  // version made by
    d.U16(20);  // version needed
    d.U16(0);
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
  Put(d.Data().data(), d.Data().size());
  FlushOutput();
}

}  // namespace workbook
