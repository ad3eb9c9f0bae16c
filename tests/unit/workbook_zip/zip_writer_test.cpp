/*
 * Checks TZipWriter by parsing its output byte by byte. Each local header must already carry the
 * final CRC and sizes, so a reader can walk the local headers alone. The central directory must
 * mirror those headers, and the end record must close the file. WriteArchive fixes the
 * modification time and runs the fill callback between constructing the writer and calling Finish
 * and Commit. Further tests cover refusing duplicate names regardless of letter case, agreement of
 * ZipCrc32 with zlib's crc32_z, and inflating streamed, incompressible, joined and single-piece
 * entries back through zlib.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "private_home.h"
#include "real_readers.h"
#include "workbook/base/little_endian.h"
#include "workbook/base/safe_file.h"
#include "workbook/base/workbook_error.h"
#include "workbook/zip/zip_crc.h"
#include "workbook/zip/zip_writer.h"

using namespace workbook;
namespace fs = std::filesystem;

namespace {

// Reads the whole file as raw bytes; the tests index into the string by byte offset.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// At, U32 and U16 read little-endian header fields at a byte offset within the archive string.
const uint8_t* At(const std::string& b, size_t at) {
  return reinterpret_cast<const uint8_t*>(b.data()) + at;
}
uint32_t U32(const std::string& b, size_t at) {
  return workbook::le::U32(At(b, at));
}
uint16_t U16(const std::string& b, size_t at) {
  return workbook::le::U16(At(b, at));
}

// Window bits of -15 select raw deflate with no zlib wrapper, the form ZIP stores. The output is
// sized to the expected length, and a single Z_FINISH call must end the stream, so truncated or
// overlong data fails the expectation.
std::string Inflate(const std::string& data, size_t size) {
  std::string out(size, '\0');
  z_stream s{};
  inflateInit2(&s, -15);
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  s.avail_in = static_cast<uInt>(data.size());
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = static_cast<uInt>(out.size());
  const int result = inflate(&s, Z_FINISH);
  inflateEnd(&s);
  EXPECT_EQ(result, Z_STREAM_END);
  return out;
}

fs::path WriteArchive(const char* name, const std::function<void(TZipWriter&)>& fill) {
  const fs::path path = fs::path(testsupport::PrivateHome()) / name;
  // Finish writes the directory and end record before Commit, and every test goes through this
  // order.
  TSafeFile file(path.string());
  // 2021-03-04 05:06:08 local time
  std::tm t{};
  // std::tm counts years from 1900 and months from 0. A tm_isdst of -1 lets mktime work out
  // daylight saving itself, so the fields keep their local wall-clock meaning.
  t.tm_year = 121;
  t.tm_mon = 2;
  t.tm_mday = 4;
  t.tm_hour = 5;
  t.tm_min = 6;
  t.tm_sec = 8;
  t.tm_isdst = -1;
  TZipWriter zip(file, std::mktime(&t));
  fill(zip);
  zip.Finish();
  file.Commit();
  return path;
}

}  // namespace

// Walks the archive as a reader that trusts only the local headers would,
// then checks the central directory against them.
TEST(TZipWriter, LocalHeadersCarryCrcAndSizesAndTheDirectoryMatches) {
  std::string big;
  // About 200000 rows, far more than 65536 bytes, so the entry is fed in many Write calls between
  // BeginEntry and EndEntry.
  for (int i = 0; i < 200000; ++i) big += "<row r=\"" + std::to_string(i) + "\"/>\r";
  const fs::path path = WriteArchive("layout.zip", [&](TZipWriter& zip) {
    zip.AddEntry("docProps/core.xml", "hello hello hello");
    zip.BeginEntry("xl/big.xml");
    for (size_t at = 0; at < big.size(); at += 65536) zip.Write(big.substr(at, 65536));
    zip.EndEntry();
    zip.AddEntry("empty.xml", "");
  });
  const std::string bytes = ReadAll(path);
  const struct {
    std::string Name;
    std::string Data;
  } expected[] = {
      {"docProps/core.xml", "hello hello hello"}, {"xl/big.xml", big}, {"empty.xml", ""}};

  // Moves from header to header using only each local header's own compressed size. This works
  // only if the writer filled in final sizes there, with no descriptors.
  size_t at = 0;
  std::vector<size_t> offsets;
  for (const auto& e : expected) {
    offsets.push_back(at);
    ASSERT_EQ(U32(bytes, at), 0x04034B50u);
    EXPECT_EQ(U16(bytes, at + 4), 20);  // version needed
    EXPECT_EQ(U16(bytes, at + 6), 0);   // flags: no data descriptor, no UTF-8 flag
    const uint16_t method = U16(bytes, at + 8);
    // DOS time is hours << 11 | minutes << 5 | seconds / 2, so 8 seconds is stored as 4.
    EXPECT_EQ(U16(bytes, at + 10), 5 << 11 | 6 << 5 | 4);  // 05:06:08
    // DOS date is years counted from 1980 << 9 | month << 5 | day.
    EXPECT_EQ(U16(bytes, at + 12), 41 << 9 | 3 << 5 | 4);  // 2021-03-04
    const uint32_t crc = U32(bytes, at + 14);
    const uint32_t compressed = U32(bytes, at + 18);
    const uint32_t size = U32(bytes, at + 22);
    EXPECT_EQ(U16(bytes, at + 26), e.Name.size());
    EXPECT_EQ(U16(bytes, at + 28), 0);
    EXPECT_EQ(bytes.substr(at + 30, e.Name.size()), e.Name);
    EXPECT_EQ(size, e.Data.size());
    // The CRC is zlib's crc32 over the uncompressed data.
    EXPECT_EQ(crc, crc32(0, reinterpret_cast<const Bytef*>(e.Data.data()), e.Data.size()));
    const std::string data = bytes.substr(at + 30 + e.Name.size(), compressed);
    // Empty entries are stored (method 0) with no data bytes; all others are deflated (method 8).
    if (e.Data.empty()) {
      EXPECT_EQ(method, 0);
      EXPECT_EQ(compressed, 0u);
    } else {
      EXPECT_EQ(method, 8);
      EXPECT_EQ(Inflate(data, size), e.Data);
    }
    at += 30 + e.Name.size() + compressed;
  }
  // Offset 18 of the second local header is big.xml's compressed size, which must be under a fifth
  // of the raw size.
  EXPECT_LT(U32(bytes, 18 + offsets[1]), big.size() / 5);  // level 1 still packs XML well

  // The central directory begins right after the last entry's data.
  const size_t directory = at;
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_EQ(U32(bytes, at), 0x02014B50u);
    EXPECT_EQ(U16(bytes, at + 4), 20);
    // Version made by and version needed are both 20.
    EXPECT_EQ(U16(bytes, at + 6), 20);
    EXPECT_EQ(bytes.substr(at + 8, 20), bytes.substr(offsets[i] + 6, 20));  // flags .. name length
    EXPECT_EQ(U16(bytes, at + 30), 0);                                      // extra
    EXPECT_EQ(U16(bytes, at + 32), 0);                                      // comment
    EXPECT_EQ(U16(bytes, at + 34), 0);                                      // disk
    EXPECT_EQ(U16(bytes, at + 36), 0);                                      // internal attributes
    EXPECT_EQ(U32(bytes, at + 38), 0x20u);
    EXPECT_EQ(U32(bytes, at + 42), offsets[i]);
    EXPECT_EQ(bytes.substr(at + 46, expected[i].Name.size()), expected[i].Name);
    at += 46 + expected[i].Name.size();
  }
  // The end record gives 3 entries on this disk and in total, the directory's size and start, and
  // no comment, so the file ends 22 bytes later.
  ASSERT_EQ(U32(bytes, at), 0x06054B50u);
  EXPECT_EQ(U16(bytes, at + 8), 3);
  EXPECT_EQ(U16(bytes, at + 10), 3);
  EXPECT_EQ(U32(bytes, at + 12), at - directory);
  EXPECT_EQ(U32(bytes, at + 16), directory);
  EXPECT_EQ(U16(bytes, at + 20), 0);
  EXPECT_EQ(bytes.size(), at + 22);

  // Python's zipfile checks every CRC.
  EXPECT_EQ(testsupport::RunCommand("/usr/bin/python3 -c \"import zipfile,sys; "
                                    "print(zipfile.ZipFile(sys.argv[1]).testzip())\" '" +
                                    path.string() + "'"),
            "None\n");
}

TEST(TZipWriter, DuplicateNamesAreRefusedIgnoringCase) {
  const fs::path path = fs::path(testsupport::PrivateHome()) / "duplicate.zip";
  TSafeFile file(path.string());
  TZipWriter zip(file);
  zip.AddEntry("xl/Workbook.xml", "a");
  try {
    // The second name differs only in letter case, so BeginEntry must throw; the message quotes
    // the name as passed in this call.
    zip.BeginEntry("XL/workbook.xml");
    FAIL();
  } catch (const TWorkbookError& e) {
    EXPECT_STREQ(e.what(), "Duplicate file \"XL/workbook.xml\" in Zip");
  }
}

// The folded CRC is zlib's for every length, alignment and starting value.
TEST(ZipCrc32, IsZlibsCrc32) {
  // A fixed linear congruential sequence supplies repeatable pseudo-random bytes, taking the top
  // byte of each state.
  std::string bytes(5000, '\0');
  uint32_t seed = 12345;
  for (char& c : bytes) {
    seed = seed * 1103515245u + 12345u;
    c = char(seed >> 24);
  }
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  // Offsets up to 15 and sizes around multiples of 16 and 64 cover unaligned starts and partial
  // tails; the largest case, 15 + 4985, ends exactly at the 5000-byte buffer. The three start
  // values check continuing a CRC as well as starting one.
  for (size_t offset : {0, 1, 3, 8, 15})
    for (size_t size : {0, 1, 15, 16, 63, 64, 65, 79, 80, 127, 128, 129, 1000, 4096, 4985})
      for (uint32_t start : {0u, 0xFFFFFFFFu, 0x12345678u}) {
        SCOPED_TRACE(std::to_string(offset) + " " + std::to_string(size) + " " +
                     std::to_string(start));
        EXPECT_EQ(ZipCrc32(start, data + offset, size),
                  uint32_t(crc32_z(start, data + offset, size)));
      }
}

// Data that do not compress, pieces of every kind (text, noise, a final piece
// of a few bytes) and a part joined from another archive's sync-flushed data
// inflate to what was written.
TEST(TZipWriter, EveryKindOfDataInflatesBack) {
  // 2.5 million pseudo-random bytes that deflate cannot shrink.
  std::string noise(2500000, '\0');
  uint32_t seed = 7;
  for (char& c : noise) {
    seed = seed * 1103515245u + 12345u;
    c = char(seed >> 23);
  }
  std::string text;
  for (int i = 0; i < 120000; ++i) text += "<c r=\"B" + std::to_string(i) + "\"><v>1</v></c>";
  const std::string whole = text + noise + "tail";

  const fs::path spoolPath = fs::path(testsupport::PrivateHome()) / "spool.bin";
  TSafeFile spoolFile(spoolPath.string());
  // A separate writer deflates 1.5 million noise bytes into its own file. LastEntryData describes
  // that entry, and it is passed with spoolFile to WriteDeflated below.
  TZipWriter spool(spoolFile);
  spool.BeginEntry("rows");
  spool.Write(noise.data(), 1500000);
  spool.EndEntry(false);
  const TZipWriter::TEntryData spooled = spool.LastEntryData();

  const fs::path path = WriteArchive("kinds.zip", [&](TZipWriter& zip) {
    zip.BeginEntry("a.bin");
    zip.Write(whole);
    zip.EndEntry();
    zip.BeginEntry("joined.bin");
    zip.Write(text);
    zip.WriteDeflated(spooled, spoolFile);
    zip.Write("end");
    zip.EndEntry();
    // Exactly one piece: the final piece holds no bytes.
    zip.BeginEntry("piece.bin");
    // 1 << 20 is 1048576 bytes, the size checked at offset 22 of the third header.
    zip.Write(whole.data(), 1 << 20);
    zip.EndEntry();
  });
  const std::string bytes = ReadAll(path);
  // The first entry's data follow its 30-byte header and name.
  const uint32_t size = U32(bytes, 18);
  EXPECT_EQ(U32(bytes, 22), whole.size());
  EXPECT_EQ(U32(bytes, 14),
            uint32_t(crc32_z(0, reinterpret_cast<const uint8_t*>(whole.data()), whole.size())));
  EXPECT_EQ(Inflate(bytes.substr(30 + 5, size), whole.size()), whole);
  // Each header starts right after the previous entry's data; joined.bin has a 10-byte name and
  // piece.bin a 9-byte one.
  const size_t second = 30 + 5 + size;
  // The joined entry must inflate to the text, then the first 1500000 noise bytes from the spool,
  // then "end".
  const std::string joined = text + noise.substr(0, 1500000) + "end";
  EXPECT_EQ(U32(bytes, second + 22), joined.size());
  EXPECT_EQ(U32(bytes, second + 14),
            uint32_t(crc32_z(0, reinterpret_cast<const uint8_t*>(joined.data()), joined.size())));
  EXPECT_EQ(Inflate(bytes.substr(second + 30 + 10, U32(bytes, second + 18)), joined.size()),
            joined);
  const size_t third = second + 30 + 10 + U32(bytes, second + 18);
  EXPECT_EQ(U32(bytes, third + 22), 1u << 20);
  EXPECT_EQ(Inflate(bytes.substr(third + 30 + 9, U32(bytes, third + 18)), 1 << 20),
            whole.substr(0, 1 << 20));
}
