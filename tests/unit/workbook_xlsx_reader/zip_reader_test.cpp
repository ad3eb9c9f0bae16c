// Our ZIP reader on archives from our own writer and from Python's zipfile
// (central directory, data descriptors, no end record), and on damaged
// archives, which must end in TWorkbookError with the reader's messages.
#include <gtest/gtest.h>

#include <cstring>

#include "reader_test_support.h"
#include "workbook/base/little_endian.h"
#include "workbook/base/workbook_error.h"
#include "workbook/zip/zip_reader.h"

using namespace workbook;
using namespace xlsxreadtest;

namespace {

// Builds the reader, looks the entry up and reads it whole, returning the message of whichever
// step throws TWorkbookError. Damage to the directory can surface in the constructor, a bad name
// in Get and bad data in Read. An archive that reads without error gives an empty string, so the
// tests compare exact messages.
std::string ReadError(const std::vector<uint8_t>& bytes, const std::string& entry = "a.txt") {
  try {
    const TZipReader zip(bytes);
    (void)zip.Read(zip.Get(entry));
  } catch (const TWorkbookError& e) {
    return e.what();
  }
  return "";
}

// Offset of the first central directory header.
size_t CentralOffset(const std::vector<uint8_t>& zip) {
  // Scans backwards from the last place a 22-byte end record can start, looking for the
  // end-of-central-directory signature, and returns the directory offset stored 16 bytes into that
  // record; the archive must contain such a record.
  for (size_t p = zip.size() - 22;; --p)
    if (le::U32(&zip[p]) == 0x06054B50) return le::U32(&zip[p + 16]);
}

std::string Text(size_t n) {
  std::string s;
  // Because 7919 and 1000 share no factor, i * 7919 % 1000 runs through all 1000 values before
  // repeating (0, 919, 838, ...), so the text deflates well without being one repeated run; it is
  // cut to exactly n bytes.
  for (size_t i = 0; s.size() < n; ++i) s += "row " + std::to_string(i * 7919 % 1000) + ";";
  return s.substr(0, n);
}

}  // namespace

TEST(TZipReader, ReadsWhatOurWriterWrote) {
  // Three million bytes, so that Stream has to deliver the entry in more than one piece (checked
  // below).
  const std::string big = Text(3'000'000);
  const auto bytes = BuildZip({{"empty.xml", ""}, {"xl/Big.xml", big}, {"a.txt", "hello"}});
  const TZipReader zip(bytes);
  ASSERT_EQ(zip.Entries().size(), 3u);
  // The empty entry is stored (method 0) rather than deflated.
  EXPECT_EQ(zip.Entries()[0].Method, 0);
  EXPECT_EQ(zip.Read(zip.Get("empty.xml")), "");
  // Part names are matched without regard to letter case.
  EXPECT_EQ(zip.Read(zip.Get("XL/big.XML")), big);
  size_t pieces = 0, total = 0;
  // Stream hands the inflated data to the callback piece by piece; counting pieces and bytes
  // checks that a large entry is split and that no byte is lost.
  zip.Stream(zip.Get("xl/big.xml"), [&](const uint8_t*, size_t n) { ++pieces, total += n; });
  EXPECT_GT(pieces, 1u);
  EXPECT_EQ(total, big.size());
  EXPECT_EQ(ReadError(bytes, "missing.xml"), "Can not find file missing.xml in ZIP");
}

// Python writing to a pipe puts sizes and CRC into data descriptors after the
// data; without the central directory the reader walks the local headers.
TEST(TZipReader, RebuildsTheEntryListFromLocalHeadersWithDataDescriptors) {
  // zipfile cannot seek on the Pipe object, so it writes the data-descriptor form. Stored.txt
  // deliberately contains the descriptor signature, so a stored entry must not be cut short at a
  // false descriptor.
  const auto path = TempPath("streamed.zip");
  Python(R"(import sys, zipfile
class Pipe:
    def __init__(self, f): self.f = f
    def write(self, b): return self.f.write(b)
    def flush(self): self.f.flush()
with open(sys.argv[1], 'wb') as f:
    with zipfile.ZipFile(Pipe(f), 'w') as z:
        z.writestr(zipfile.ZipInfo('stored.txt'), 'PK\x07\x08 looks like a descriptor' * 50)
        z.writestr('deflated.txt', 'x' * 100000, compress_type=zipfile.ZIP_DEFLATED)
        z.writestr('last.txt', 'end', compress_type=zipfile.ZIP_DEFLATED)
)",
         {path.string()});
  const auto bytes = ReadAll(path);
  // Bit 3 of the general-purpose flags in the first local header (offset 6) marks entries whose
  // sizes follow in a data descriptor.
  ASSERT_EQ(le::U16(&bytes[6]) & 8, 8) << "the archive should use data descriptors";
  // Cutting at the directory offset drops both the central directory and the end record, leaving
  // only local headers and descriptors.
  const std::vector<uint8_t> noDirectory(bytes.begin(), bytes.begin() + CentralOffset(bytes));
  // The same checks run on the complete archive and on the truncated copy.
  for (const auto* archive : {&bytes, &noDirectory}) {
    const TZipReader zip(*archive);
    ASSERT_EQ(zip.Entries().size(), 3u);
    std::string stored;
    for (int i = 0; i < 50; ++i) stored += "PK\x07\x08 looks like a descriptor";
    EXPECT_EQ(zip.Read(zip.Get("stored.txt")), stored);
    EXPECT_EQ(zip.Read(zip.Get("deflated.txt")), std::string(100000, 'x'));
    EXPECT_EQ(zip.Read(zip.Get("last.txt")), "end");
  }
}

// An end record farther than 256 bytes from the end (a long comment) is not
// looked for; the local headers still give the entries.
TEST(TZipReader, LongCommentHidesTheEndRecord) {
  auto bytes = BuildZip({{"a.txt", "hello"}});
  const std::string comment(300, 'c');
  // The last two bytes of the end record hold the comment length. Setting it to 300 and appending
  // the comment puts the record's signature 322 bytes before the end of the file.
  le::Set16(&bytes[bytes.size() - 2], static_cast<uint16_t>(comment.size()));
  bytes.insert(bytes.end(), comment.begin(), comment.end());
  const TZipReader zip(bytes);
  EXPECT_EQ(zip.Read(zip.Get("a.txt")), "hello");
}

TEST(TZipReader, DamagedArchivesFailWithAReason) {
  // a.txt is long enough to be deflated, so byte 35 (30-byte header plus the 5-byte name) is its
  // first deflate byte. b.txt keeps a second directory entry after a.txt's.
  const auto good = BuildZip({{"a.txt", Text(5000)}, {"b.txt", "second"}});
  const size_t central = CentralOffset(good);
  // The writer adds no archive comment, so the end record occupies the last 22 bytes.
  const size_t end = good.size() - 22;
  const std::string invalid = "File is not a valid ZIP file";
  struct TCase {
    const char* What;
    std::function<void(std::vector<uint8_t>&)> Damage;
    std::string Message;
  };
  // Offsets follow the ZIP layout. In the end record, +4 is the disk number, +10 the total
  // entries, +12 the directory size and +16 its offset. In a.txt's directory entry, +8 is the
  // flags, +10 the method, +16 the CRC, +20 the compressed size, +24 the size, +28 the name length
  // and +42 the local header offset. Method and encryption are changed in both headers (local +6
  // and +8), so the headers agree.
  const std::vector<TCase> cases = {
      {"cut in the middle", [](auto& z) { z.resize(z.size() / 2); }, invalid},
      {"cut after the first entry's header", [](auto& z) { z.resize(40); }, invalid},
      {"empty", [](auto& z) { z.clear(); }, invalid},
      {"no ZIP at all", [](auto& z) { z.assign(100, 'x'); }, invalid},
      {"directory offset outside", [&](auto& z) { le::Set32(&z[end + 16], 0x7FFFFFF0); }, invalid},
      {"directory size beyond the end record",
       [&](auto& z) { le::Set32(&z[end + 12], uint32_t(end - central + 1)); }, invalid},
      {"more entries than the directory holds", [&](auto& z) { le::Set16(&z[end + 10], 3); },
       invalid},
      {"local header offset outside", [&](auto& z) { le::Set32(&z[central + 42], 0xFFFFFF00); },
       invalid},
      {"compressed size beyond the archive",
       [&](auto& z) { le::Set32(&z[central + 20], 0x10000000); }, invalid},
      {"name longer than the directory", [&](auto& z) { le::Set16(&z[central + 28], 0xFFFF); },
       invalid},
      {"multi-disk archive", [&](auto& z) { le::Set16(&z[end + 4], 1); }, invalid},
      {"bad CRC", [&](auto& z) { le::Set32(&z[central + 16], le::U32(&z[central + 16]) ^ 1); },
       "CRC error in file a.txt in ZIP"},
      {"corrupt deflate data", [](auto& z) { z[35] = 0xFF; }, "Bad data of file a.txt in ZIP"},
      {"declared size beyond what deflate can give",
       [&](auto& z) { le::Set32(&z[central + 24], 0x7FFFFFFF); }, "Bad data of file a.txt in ZIP"},
      {"declared size smaller than the data", [&](auto& z) { le::Set32(&z[central + 24], 100); },
       "Bad data of file a.txt in ZIP"},
      {"unknown method", [&](auto& z) { le::Set16(&z[central + 10], 14), le::Set16(&z[8], 14); },
       "Unsupported compression method 14 of file a.txt in ZIP"},
      {"encrypted entry", [&](auto& z) { le::Set16(&z[central + 8], 1), le::Set16(&z[6], 1); },
       "Can not read encrypted file a.txt in ZIP"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // Each case damages a fresh copy of the good archive.
    auto bytes = good;
    c.Damage(bytes);
    EXPECT_EQ(ReadError(bytes), c.Message);
  }
}

// More than 65535 entries: the end record points to the ZIP64 end record.
TEST(TZipReader, ManyEntriesGoThroughTheZip64EndRecord) {
  const auto path = TempPath("many.zip");
  Python(R"(import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w') as z:
    for i in range(70000):
        z.writestr('e%d' % i, 'v%d' % i)
)",
         {path.string()});
  const auto bytes = ReadAll(path);
  // With 70000 entries, the end record's 16-bit entry count (offset 10) is saturated at 0xFFFF.
  // This assert makes sure the reader has to take the ZIP64 path.
  ASSERT_EQ(le::U16(&bytes[bytes.size() - 22 + 10]), 0xFFFF);
  const TZipReader zip(bytes);
  ASSERT_EQ(zip.Entries().size(), 70000u);
  // Reading the last entry by position checks that order and offsets hold past the 16-bit range.
  EXPECT_EQ(zip.Read(zip.Entries().back()), "v69999");
  EXPECT_EQ(zip.Read(zip.Get("e12345")), "v12345");
}
