// Compound files: what we write is read back by our reader and by xlrd's
// independent reader; the sibling trees obey the red-black rules; hostile
// input ends in TWorkbookError.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>

#include "peer_corpus.h"
#include "real_readers.h"
#include "workbook/base/little_endian.h"
#include "workbook/base/workbook_error.h"
#include "workbook/cfb/cfb_format.h"
#include "workbook/cfb/compound_file_reader.h"
#include "workbook/cfb/compound_file_writer.h"

using namespace workbook;
namespace fs = std::filesystem;

namespace {

// Deterministic bytes for a seed, so equal seeds give equal data and streams of different sizes
// differ in content.
std::vector<uint8_t> Pattern(size_t n, uint32_t seed) {
  std::vector<uint8_t> v(n);
  std::mt19937 rng(seed);
  for (auto& b : v) b = uint8_t(rng());
  return v;
}

// Widens each char on its own, which is meaningful only for ASCII input.
std::u16string U16(const std::string& ascii) {
  return {ascii.begin(), ascii.end()};
}

// Encodes each UTF-16 unit in one, two or three bytes by range; for example 'ä' (0xE4) gives
// 0xC0|3 = 0xC3 and then 0x80|0x24 = 0xA4.
std::string Utf8(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) {
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// "path\tsize\tcrc" lines in the form dump_compound_file.py prints them.
void Listing(const TCompoundEntry& storage, const std::string& prefix,
             std::vector<std::string>& out) {
  // Storages print as "path/\tstorage" and recurse with the prefix extended; streams print their
  // size and zlib CRC-32, so an empty stream S0 gives "S0\t0\t00000000".
  for (const auto& child : storage.Children) {
    const std::string path = prefix + Utf8(child.Name);
    if (child.IsStorage()) {
      out.push_back(path + "/\tstorage");
      Listing(child, path + "/", out);
    } else {
      // 64 bytes holds both tabs, a 20-digit size, the 8 hex digits and the NUL.
      char line[64];
      std::snprintf(line, sizeof line, "\t%zu\t%08lx", child.Data.size(),
                    crc32(0, child.Data.data(), uInt(child.Data.size())));
      out.push_back(path + line);
    }
  }
}

std::string ExpectedListing(const TCompoundEntry& root) {
  std::vector<std::string> lines;
  Listing(root, "", lines);
  // Sorting makes the text independent of the order in which our reader or the script walks the
  // tree.
  std::sort(lines.begin(), lines.end());
  std::string joined;
  for (const auto& l : lines) joined += l + "\n";
  return joined;
}

// Children are matched by name through Find, not by position, so only counts, names, kinds, class
// ids and bytes must agree.
void ExpectSameTree(const TCompoundEntry& want, const TCompoundEntry& got) {
  ASSERT_EQ(want.Children.size(), got.Children.size());
  for (const auto& w : want.Children) {
    const TCompoundEntry* g = got.Find(w.Name);
    ASSERT_NE(g, nullptr) << Utf8(w.Name);
    EXPECT_EQ(w.Name, g->Name);
    ASSERT_EQ(w.IsStorage(), g->IsStorage());
    EXPECT_EQ(w.Clsid, g->Clsid);
    if (w.IsStorage())
      ExpectSameTree(w, *g);
    else
      EXPECT_TRUE(w.Data == g->Data) << Utf8(w.Name);
  }
}

// The helper scripts sit beside this file.
std::string TestDir() {
  // The directory comes from the build's support-directory macro, not from the working directory.
  return std::string(TARVELO_TEST_SUPPORT_DIR) + "/../unit/workbook_cfb";
}

fs::path TempPath(const std::string& name) {
  // A directory per process id, so test processes running at the same time do not write over each
  // other's files.
  const fs::path dir = fs::temp_directory_path() / ("wbcfb-" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir / name;
}

std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TCompoundEntry Sample(const std::string& shape) {
  TCompoundEntry root = TCompoundEntry::MakeStorage(u"Root Entry");
  // The root alone; the round-trip test does not run the script on it.
  if (shape == "empty") return root;
  if (shape == "sizes") {
    // Both sides of the mini-stream cutoff, and an empty stream.
    for (size_t n : {0, 1, 63, 64, 65, 4095, 4096, 4097, 70000})
      root.Children.push_back(
          TCompoundEntry::MakeStream(U16("S" + std::to_string(n)), Pattern(n, uint32_t(n))));
    return root;
  }
  if (shape == "nested") {
    auto sub = TCompoundEntry::MakeStorage(u"_VBA_PROJECT_CUR");
    // A nonzero class id, so the Clsid comparison checks that it survives the round trip.
    sub.Clsid[0] = 0x42;
    auto inner = TCompoundEntry::MakeStorage(u"VBA");
    inner.Children.push_back(TCompoundEntry::MakeStream(u"dir", Pattern(700, 1)));
    inner.Children.push_back(TCompoundEntry::MakeStream(u"Module1", Pattern(5000, 2)));
    sub.Children.push_back(std::move(inner));
    sub.Children.push_back(TCompoundEntry::MakeStream(u"PROJECT", Pattern(300, 3)));
    root.Children.push_back(std::move(sub));
    root.Children.push_back(TCompoundEntry::MakeStream(u"\x05SummaryInformation", Pattern(200, 4)));
    root.Children.push_back(TCompoundEntry::MakeStream(u"Workbook", Pattern(4096, 5)));
    // A non-ASCII name exercises Utf8 and the writer's name handling.
    root.Children.push_back(TCompoundEntry::MakeStream(u"Blätter", Pattern(10, 6)));
    return root;
  }
  if (shape == "many") {
    // Enough siblings for a red-black tree several levels deep.
    for (int i = 0; i < 45; ++i) {
      // 7919 and 1000 share no factor, so the 45 names are distinct and out of insertion order:
      // i=1 gives Entry919 and i=2 gives Entry838; Entry0 is also an empty stream, since its size
      // is i*37.
      std::string name = "Entry" + std::to_string(i * 7919 % 1000);
      root.Children.push_back(TCompoundEntry::MakeStream(std::u16string(name.begin(), name.end()),
                                                         Pattern(size_t(i) * 37, uint32_t(i))));
    }
    return root;
  }
  // "large": more than 109 FAT sectors, so the DIFAT chain is needed.
  root.Children.push_back(TCompoundEntry::MakeStream(u"Workbook", Pattern(8 << 20, 9)));
  root.Children.push_back(TCompoundEntry::MakeStream(u"small", Pattern(100, 10)));
  return root;
}

}  // namespace

class CompoundFileRoundTrip : public ::testing::TestWithParam<std::string> {};

TEST_P(CompoundFileRoundTrip, OurReaderAndXlrdSeeWhatWeWrote) {
  const TCompoundEntry root = Sample(GetParam());
  const fs::path path = TempPath(GetParam() + ".cfb");
  WriteCompoundFile(path.string(), root);
  const auto bytes = ReadAll(path);
  // The header takes 512 bytes and the rest must be whole 512-byte sectors.
  ASSERT_EQ((bytes.size() - 512) % 512, 0u);
  // Major version 3 at 0x1A is the 512-byte-sector form of the format.
  EXPECT_EQ(le::U16(bytes.data() + 0x1A), 3);

  ExpectSameTree(root, ReadCompoundFile(bytes));
  if (GetParam() != "empty") {
    const std::string script = TestDir() + "/dump_compound_file.py";
    EXPECT_EQ(ExpectedListing(root),
              testsupport::RunCommand("/usr/bin/python3 " + script + " " + path.string()));
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, CompoundFileRoundTrip,
                         ::testing::Values("empty", "sizes", "nested", "many", "large"));

namespace {

// The raw fields of one 128-byte directory entry.
struct TDirView {
  std::u16string Name;
  uint8_t Type, Color;
  uint32_t Left, Right, Child;
};

std::vector<TDirView> Directory(const std::vector<uint8_t>& file) {
  // Only for small files we wrote: the first FAT sector describes the directory chain.
  const uint8_t* fat = file.data() + 512 + le::U32(file.data() + 0x4C) * 512;
  std::vector<TDirView> out;
  // Follows the directory chain from the start sector at header offset 0x30 through the FAT until
  // the end-of-chain mark.
  for (uint32_t s = le::U32(file.data() + 0x30); s != cfb::kEndOfChain; s = le::U32(fat + 4 * s)) {
    // A 512-byte sector holds four 128-byte entries.
    for (uint32_t k = 0; k < 4; ++k) {
      const uint8_t* e = file.data() + 512 + s * 512 + k * 128;
      // Unused entries are dropped, so an index into the result equals the entry number only while
      // no unused entry comes before it.
      if (e[cfb::dir::kType] == 0) continue;
      TDirView v;
      // The name is read up to 32 UTF-16 units and stops at the first zero unit.
      for (int i = 0; i < 32 && le::U16(e + 2 * i); ++i) v.Name.push_back(le::U16(e + 2 * i));
      v.Type = e[cfb::dir::kType];
      v.Color = e[cfb::dir::kColor];
      v.Left = le::U32(e + cfb::dir::kLeft);
      v.Right = le::U32(e + cfb::dir::kRight);
      v.Child = le::U32(e + cfb::dir::kChild);
      out.push_back(v);
    }
  }
  return out;
}

// Black height of the subtree, checking order and the red rule on the way; -1 on a violation.
int CheckRedBlack(const std::vector<TDirView>& d, uint32_t i, bool parentRed) {
  // An empty link counts as black height 0.
  if (i == cfb::kNoStream) return 0;
  const auto& n = d.at(i);
  const bool red = n.Color == cfb::kRed;
  if (red && parentRed) return -1;
  // Each node is compared with its direct children by CompareCompoundNames: the left one must sort
  // before it and the right one after.
  if (n.Left != cfb::kNoStream && CompareCompoundNames(d[n.Left].Name, n.Name) >= 0) return -1;
  if (n.Right != cfb::kNoStream && CompareCompoundNames(d[n.Right].Name, n.Name) <= 0) return -1;
  const int l = CheckRedBlack(d, n.Left, red), r = CheckRedBlack(d, n.Right, red);
  if (l < 0 || r < 0 || l != r) return -1;
  // Red nodes add nothing to the height; a lone black node with two empty links gives 0 + 1 = 1,
  // which is why the test asks for more than 0.
  return l + (red ? 0 : 1);
}

}  // namespace

TEST(CompoundFileWriter, SiblingTreesAreValidRedBlackTrees) {
  // The counts cover trees of one to a few levels as well as larger ones.
  for (int count : {1, 2, 3, 4, 5, 7, 8, 31, 45}) {
    TCompoundEntry root = TCompoundEntry::MakeStorage(u"R");
    for (int i = 0; i < count; ++i) {
      // Names vary in length and letter: i=0 gives "a0", i=1 "bb1", i=2 "ccc2" and i=3 "d3".
      const std::string name =
          std::string(size_t(1 + i % 3), char('a' + i % 26)) + std::to_string(i);
      root.Children.push_back(
          TCompoundEntry::MakeStream(std::u16string(name.begin(), name.end()), {1}));
    }
    const auto dir = Directory(BuildCompoundFile(root));
    // One entry per stream plus the root entry at index 0.
    ASSERT_EQ(dir.size(), size_t(count) + 1);
    // The root's child link is the top of its siblings' red-black tree, and that top node must be
    // black.
    const uint32_t top = dir[0].Child;
    EXPECT_EQ(dir[top].Color, cfb::kBlack) << count;
    EXPECT_GT(CheckRedBlack(dir, top, false), 0) << count;
  }
}

TEST(CompoundFileWriter, RefusesNamesTheFormatCannotHold) {
  TCompoundEntry root = TCompoundEntry::MakeStorage(u"R");
  // 32 units leave no room for the terminating zero in the 64-byte name field.
  root.Children.push_back(TCompoundEntry::MakeStream(std::u16string(32, u'x'), {}));
  EXPECT_THROW(BuildCompoundFile(root), TWorkbookError);
  // Names that differ only in case must be refused as well.
  root.Children = {TCompoundEntry::MakeStream(u"Book", {}),
                   TCompoundEntry::MakeStream(u"BOOK", {})};
  EXPECT_THROW(BuildCompoundFile(root), TWorkbookError);
}

// A stream made while the file is written gives the file its bytes would
// give as data, in the mini stream or in sectors of its own; one that gives
// another number of bytes than announced fails the write.
TEST(CompoundFileWriter, AProducedStreamIsWrittenAsItsBytesWouldBe) {
  // Sizes on both sides of 4096; for 300001 the producer gives 38 chunks of 7777 and a last one of
  // 4475 bytes.
  for (const size_t size : {size_t(100), size_t(4095), size_t(4096), size_t(300001)}) {
    SCOPED_TRACE(size);
    const std::vector<uint8_t> bytes = Pattern(size, uint32_t(size));
    TCompoundEntry held = TCompoundEntry::MakeStorage(u"R");
    held.Children.push_back(TCompoundEntry::MakeStream(u"Small", Pattern(50, 1)));
    // Copied before Workbook is added, so the two trees differ only in how Workbook's bytes
    // arrive.
    TCompoundEntry produced = held;
    held.Children.push_back(TCompoundEntry::MakeStream(u"Workbook", bytes));
    const auto produce = [&bytes](const TCompoundEntry::TSink& sink) {
      for (size_t at = 0; at < bytes.size(); at += 7777)
        sink(bytes.data() + at, std::min<size_t>(7777, bytes.size() - at));
    };
    produced.Children.push_back(
        TCompoundEntry::MakeProducedStream(u"Workbook", bytes.size(), produce));
    // The produced stream must give byte-identical output, not just an equivalent file.
    EXPECT_TRUE(BuildCompoundFile(produced) == BuildCompoundFile(held));
    // An announced size off by one in either direction must fail the whole build.
    for (const uint64_t wrong : {uint64_t(size - 1), uint64_t(size + 1)}) {
      produced.Children.back().ProducedSize = wrong;
      EXPECT_THROW(BuildCompoundFile(produced), TWorkbookError) << wrong;
    }
  }
}

TEST(CompoundFileWriter, ReplacesTheTargetAndLeavesNoTemporaryFile) {
  const fs::path path = TempPath("replace/target.xls");
  fs::create_directories(path.parent_path());
  { std::ofstream(path) << "old contents"; }
  WriteCompoundFile(path.string(), Sample("nested"));
  EXPECT_TRUE(IsCompoundFile(ReadAll(path)));
  int files = 0;
  // Exactly one regular file left means the target and no leftover temporary file.
  for (auto& e : fs::directory_iterator(path.parent_path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);

  const fs::path missing = TempPath("no/such/folder/out.xls");
  try {
    WriteCompoundFile(missing.string(), Sample("nested"));
    FAIL() << "writing into a missing folder must fail";
  } catch (const TWorkbookError& e) {
    // The error must name the file being written.
    EXPECT_NE(std::string(e.what()).find("out.xls"), std::string::npos) << e.what();
  }
}

// ---- hostile input -------------------------------------------------------

namespace {

// An empty result means the read succeeded, so a case that fails to fail shows up as a message
// mismatch.
std::string ReadError(const std::vector<uint8_t>& bytes) {
  try {
    ReadCompoundFile(bytes);
  } catch (const TWorkbookError& e) {
    return e.what();
  }
  return "";
}

std::vector<uint8_t> SmallFile() {
  return BuildCompoundFile(Sample("nested"));
}

uint32_t DirOffset(const std::vector<uint8_t>& f, uint32_t entry) {
  // Entry k lies k*128 bytes past the directory's first sector, which holds only while the
  // directory sectors follow one another in the file.
  return 512 + le::U32(f.data() + 0x30) * 512 + entry * 128;
}

// Index of the directory entry with this name in a file we wrote.
uint32_t EntryIndex(const std::vector<uint8_t>& f, const std::u16string& name) {
  const auto d = Directory(f);
  for (uint32_t i = 0; i < d.size(); ++i)
    if (d[i].Name == name) return i;
  // No entry with that name gives the no-stream marker.
  return cfb::kNoStream;
}

}  // namespace

TEST(CompoundFileReader, HostileInputEndsInTheFormatError) {
  struct TCase {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* message;
  };
  const std::vector<TCase> cases = {
      {"no signature", [](auto& f) { f[0] = 'P'; }, "Not a compound file"},
      {"truncated header", [](auto& f) { f.resize(300); },
       "Invalid compound file: truncated header"},
      {"bad sector size", [](auto& f) { le::Set16(f.data() + 0x1E, 30); },
       "Invalid compound file: unsupported version or sector size"},
      {"FAT sector count beyond the file", [](auto& f) { le::Set32(f.data() + 0x2C, 0x7FFFFFFF); },
       "Invalid compound file: too many FAT sectors"},
      {"FAT sector out of range", [](auto& f) { le::Set32(f.data() + 0x4C, 0x00FFFFFF); },
       "Invalid compound file: sector number out of range"},
      {"directory chain loops",
       [](auto& f) {
         // Pointing the directory sector's FAT entry at itself makes the chain revisit that
         // sector.
         const uint32_t dir = le::U32(f.data() + 0x30);
         le::Set32(f.data() + 512 + 4 * dir, dir);
       },
       "Invalid compound file: sector used twice"},
      {"stream shares the FAT's sector",
       [](auto& f) {
         // Start sector 0 puts Workbook onto a sector that is already in use.
         le::Set32(f.data() + DirOffset(f, EntryIndex(f, u"Workbook")) + cfb::dir::kStartSector, 0);
       },
       "Invalid compound file: sector used twice"},
      {"stream size beyond the file",
       [](auto& f) {
         le::Set32(f.data() + DirOffset(f, EntryIndex(f, u"Workbook")) + cfb::dir::kStreamSize,
                   0x70000000);
       },
       "Invalid compound file: stream larger than the file"},
      {"sibling cycle",
       [](auto& f) {
         const uint32_t root = DirOffset(f, 0);
         const uint32_t top = le::U32(f.data() + root + cfb::dir::kChild);
         // The top sibling's left link points back at itself.
         le::Set32(f.data() + DirOffset(f, top) + cfb::dir::kLeft, top);
       },
       "Invalid compound file: directory tree loops"},
      {"child out of range",
       [](auto& f) { le::Set32(f.data() + DirOffset(f, 0) + cfb::dir::kChild, 5000); },
       "Invalid compound file: directory entry out of range"},
      {"mini chain leaves the mini stream",
       [](auto& f) {
         // PROJECT is 300 bytes, so its start is a mini-sector number, and 100000 lies outside the
         // mini stream.
         le::Set32(f.data() + DirOffset(f, EntryIndex(f, u"PROJECT")) + cfb::dir::kStartSector,
                   100000);
       },
       "Invalid compound file: broken mini sector chain"},
      {"root entry missing", [](auto& f) { f[DirOffset(f, 0) + cfb::dir::kType] = cfb::kStorage; },
       "Invalid compound file: no root entry"},
  };
  for (const auto& c : cases) {
    // Each case damages a fresh copy, so one case cannot affect the next.
    auto f = SmallFile();
    c.damage(f);
    EXPECT_EQ(ReadError(f), c.message) << c.name;
  }
}

TEST(CompoundFileReader, LoopingDifatOfARealBrokenFileIsRefused) {
  SKIP_WITHOUT_PEER_CORPUS();
  const auto bytes = ReadAll(testsupport::PeerFile("phpss_oleloop.xls"));
  ASSERT_FALSE(bytes.empty());
  // Only the prefix is checked, so any format error passes.
  EXPECT_NE(ReadError(bytes).find("Invalid compound file: "), std::string::npos);
}

TEST(CompoundFileReader, ReadsTheStreamsOfRealWorkbooks) {
  SKIP_WITHOUT_PEER_CORPUS();
  for (const char* name :
       {"xlrd_namesdemo.xls", "phpss_chartsheet.xls", "edr_Test_LotsOfSheets.xls",
        "edr_Test_git_issue_242_std_rc4_pwd_password.xls"}) {
    const fs::path path = testsupport::PeerFile(name);
    const TCompoundEntry root = ReadCompoundFile(ReadAll(path));
    // Our reader's tree must list exactly as the script lists the same file.
    EXPECT_EQ(ExpectedListing(root),
              testsupport::RunCommand("/usr/bin/python3 " + TestDir() + "/dump_compound_file.py " +
                                      path.string()))
        << name;
  }
}

TEST(CompoundFileReader, DamagedFilesNeverCrash) {
  // Byte flips at random places of a small file: each read either succeeds or
  // raises TWorkbookError; anything else (a crash, another exception) fails.
  const auto good = BuildCompoundFile(Sample("nested"));
  // A fixed seed makes every run damage the same bytes.
  std::mt19937 rng(20240611);
  int failures = 0;
  for (int round = 0; round < 3000; ++round) {
    auto f = good;
    const int flips = 1 + int(rng() % 4);
    for (int i = 0; i < flips; ++i) {
      // Aim most damage at the header and the directory, where the structure lives.
      const size_t at = (rng() % 2) ? rng() % 512 : rng() % f.size();
      f[at] = uint8_t(rng());
    }
    // One round in ten also truncates the file to a random length.
    if (rng() % 10 == 0) f.resize(rng() % f.size());
    try {
      ReadCompoundFile(f);
    } catch (const TWorkbookError&) {
      ++failures;
    }
  }
  // At least one failure shows that the damage was actually detected and did not just go
  // unnoticed.
  EXPECT_GT(failures, 0);
}
