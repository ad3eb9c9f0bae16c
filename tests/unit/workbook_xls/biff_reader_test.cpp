// The BIFF reader: files we wrote read back and written again unchanged;
// files made by real spreadsheet programs keep their sheets and values
// through a read and a rewrite (checked with xlrd on both files); damaged and
// hostile files end in the reader's error messages.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "peer_corpus.h"
#include "real_readers.h"
#include "workbook/base/little_endian.h"
#include "workbook/base/text_util.h"
#include "workbook/base/workbook_error.h"
#include "workbook/cfb/compound_file_reader.h"
#include "workbook/cfb/compound_file_writer.h"
#include "workbook/workbook_file.h"
#include "workbook/xls/biff_ids.h"
#include "workbook/xls/biff_reader.h"
#include "workbook/xls/xls_writer.h"
#include "xls_test_support.h"

using namespace workbook;
using namespace xlstest;
namespace fs = std::filesystem;

namespace {

// Resolves a file of the peer corpus by name; every test that uses it begins with
// SKIP_WITHOUT_PEER_CORPUS.
fs::path Peer(const std::string& name) {
  return testsupport::PeerFile(name);
}

// Reads the bytes into a throwaway workbook and returns the TWorkbookError message, or an empty
// string when reading succeeds, so a case that should fail but does not shows up as a mismatch
// against "". Other exception types are not caught here.
std::string ReadError(const std::vector<uint8_t>& bytes) {
  TXLSWorkbook wb;
  try {
    ReadBiffBytes(wb, bytes);
  } catch (const TWorkbookError& e) {
    return e.what();
  }
  return "";
}

// Names of the streams and storages of a compound file other than "Workbook"/"Book".
std::vector<std::string> OtherEntries(const fs::path& path) {
  std::vector<std::string> out;
  // Lists only the root's direct children, and sorts them so the comparison does not depend on the
  // order in which the writer stores entries.
  const TCompoundEntry root = ReadCompoundFile(ReadAll(path));
  for (const auto& e : root.Children)
    if (e.Name != u"Workbook" && e.Name != u"Book") out.push_back(ToUtf8(e.Name));
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

TEST(BiffReader, FileWeWroteIsWrittenBackByteForByte) {
  auto wb = NewXlsWorkbook("first.xls");
  wb->InsertSheets(1, 1);
  wb->Sheet(0).SetName(u"Zahlen");
  // Each of the 300 rows gets cells in columns 0, 1 and 2. The arguments run column first, then
  // row, so GetAsText(0, 299) below reads 299 * 1.5 = 448.5.
  for (int r = 0; r < 300; ++r) {
    wb->Sheet(0).SetNumber(0, r, r * 1.5);
    wb->Sheet(0).SetText(1, r, u"text " + std::u16string(1, char16_t(u'a' + r % 26)));
    wb->Sheet(0).SetNumber(2, r, 1e15 + r);
  }
  wb->Sheet(1).SetBoolean(3, 3, true);
  wb->Sheet(1).SetError(4, 3, errNA);
  // 9000 characters of Ж take 18000 bytes as 16-bit text, more than one BIFF8 record's 8224 bytes.
  // The string is therefore split on writing and must be joined again on reading.
  wb->Sheet(1).SetText(0, 0, std::u16string(9000, u'Ж'));
  WriteWorkbookFile(*wb);

  TXLSWorkbook back;
  ReadBiffFile(back, wb->Filename());
  EXPECT_EQ(back.Version(), xvExcel97);
  ASSERT_EQ(back.SheetCount(), 2);
  EXPECT_EQ(back.Sheet(0).Name(), u"Zahlen");
  EXPECT_EQ(back.Sheet(0).GetAsText(0, 299), u"448.5");
  // Row 27 holds u'a' + 27 % 26, which gives "text b".
  EXPECT_EQ(back.Sheet(0).GetAsText(1, 27), u"text b");
  EXPECT_EQ(back.Sheet(1).GetAsText(3, 3), u"TRUE");
  EXPECT_EQ(back.Sheet(1).GetAsText(4, 3), u"#N/A");
  EXPECT_EQ(back.Sheet(1).GetAsText(0, 0).size(), 9000u);

  // The workbook that was read back is written under a new name. Comparing the two Workbook
  // streams checks that reading drops nothing the writer puts out.
  back.SetFilename(TempPath("second.xls").string());
  WriteWorkbookFile(back);
  EXPECT_TRUE(WorkbookStream(wb->Filename()) == WorkbookStream(back.Filename()));
}

// Every xls file of the peers that xlrd reads: read with our reader, written
// back, and read again with xlrd, which must see the same sheets and values.
TEST(BiffReader, PeerWorkbooksKeepSheetsAndValuesThroughARewrite) {
  SKIP_WITHOUT_PEER_CORPUS();
  // The manifest's first line is a header. On each later line, the file name runs up to the first
  // tab. Only .xls files whose line records that xlrd 1.2.0 reads them are used.
  std::ifstream manifest(Peer("MANIFEST.tsv"));
  std::string line;
  std::getline(manifest, line);
  int checked = 0;
  while (std::getline(manifest, line)) {
    const std::string file = line.substr(0, line.find('\t'));
    if (!file.ends_with(".xls") || line.find("\txlrd 1.2.0: ok") == std::string::npos) continue;
    SCOPED_TRACE(file);
    TXLSWorkbook wb;
    ASSERT_NO_THROW(ReadBiffFile(wb, Peer(file).string()));
    // Each rewrite goes to its own temporary file, with the peer's name prefixed, so the peer file
    // stays untouched and xlrd can dump it again.
    wb.SetFilename(TempPath("peer_" + file).string());
    ASSERT_NO_THROW(WriteWorkbookFile(wb));
    std::string original = XlrdJson(Peer(file));
    if (line.find("-raw\t") != std::string::npos) {
      // A single-sheet file has no sheet name; each reader makes one up.
      const std::string xlrdName = R"("name": "Sheet 1")";
      original.replace(original.find(xlrdName), xlrdName.size(), R"("name": "Sheet1")");
    }
    EXPECT_EQ(XlrdJson(wb.Filename()), original);
    // For files tagged xls-biff8, the streams and storages beside the workbook stream must also
    // survive the rewrite, with the same names.
    if (line.find("\txls-biff8\t") != std::string::npos) {
      EXPECT_EQ(OtherEntries(wb.Filename()), OtherEntries(Peer(file)));
    }
    ++checked;
  }
  // The lower bound keeps the test from passing when the filter leaves almost nothing to check.
  EXPECT_GE(checked, 25);
}

TEST(BiffReader, SheetStatesChartSheetsAndOtherProgramsSeeTheRewrite) {
  SKIP_WITHOUT_PEER_CORPUS();
  // Hidden and very hidden sheets keep their state; a chart sheet stays in place.
  TXLSWorkbook wb;
  ReadBiffFile(wb, Peer("phpss_visibility.xls").string());
  wb.SetFilename(TempPath("visibility.xls").string());
  WriteWorkbookFile(wb);
  // xlrd reports visibility 0 for visible, 1 for hidden and 2 for very hidden, so Sheet2 and
  // Sheet4 must keep their states after the rewrite.
  EXPECT_EQ(Python("import sys, xlrd\n"
                   "b = xlrd.open_workbook(sys.argv[1])\n"
                   "print([(s.name, s.visibility) for s in b.sheets()])\n",
                   wb.Filename()),
            "[('Sheet1', 0), ('Sheet2', 1), ('Sheet3', 0), ('Sheet4', 2)]\n");

  TXLSWorkbook charts;
  ReadBiffFile(charts, Peer("phpss_chartsheet.xls").string());
  ASSERT_EQ(charts.SheetCount(), 2);
  EXPECT_EQ(charts.Sheet(1).Name(), u"Chart1");
  charts.SetFilename(TempPath("chartsheet.xls").string());
  WriteWorkbookFile(charts);
  // The chart sheet is checked again after a second read. Its index, its name and its BIFF sheet
  // type of 2 must all be unchanged.
  TXLSWorkbook again;
  ReadBiffFile(again, charts.Filename());
  ASSERT_EQ(again.SheetCount(), 2);
  EXPECT_EQ(again.Sheet(1).Name(), u"Chart1");
  EXPECT_EQ(BiffOf(again.Sheet(1))->SheetType, 2);

  // LibreOffice reads the rewritten multi-sheet workbook like the original.
  const fs::path out = TempPath("lo_peer");
  fs::create_directories(out);
  for (const fs::path& file :
       {Peer("xlrd_namesdemo.xls"), Peer("edr_Test_num_double_date_bool_string.xls")}) {
    TXLSWorkbook peer;
    ReadBiffFile(peer, file.string());
    // The rewritten copy gets a "rewritten_" prefix. Both CSVs are named after the input's stem in
    // the same directory, so the prefix keeps the two from overwriting each other.
    peer.SetFilename((out / ("rewritten_" + file.filename().string())).string());
    WriteWorkbookFile(peer);
    // Converts one file with LibreOffice headless, limited to 300 seconds, and returns the CSV
    // text that the conversion leaves in the output directory.
    auto csv = [&](const fs::path& f) {
      testsupport::RunCommand("cd '" + out.string() +
                              "' && timeout 300 libreoffice --headless --convert-to " +
                              "'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir '" +
                              out.string() + "' '" + f.string() + "'");
      const auto bytes = ReadAll(out / (f.stem().string() + ".csv"));
      return std::string(bytes.begin(), bytes.end());
    };
    const std::string original = csv(file);
    // An empty original would let two failed conversions compare equal.
    EXPECT_FALSE(original.empty());
    EXPECT_EQ(csv(peer.Filename()), original) << file;
  }
}

TEST(BiffReader, ReadFileChoosesTheReaderByExtensionAndContent) {
  auto wb = NewXlsWorkbook("source.xls");
  wb->Sheet(0).SetText(0, 0, u"kept");
  WriteWorkbookFile(*wb);
  // An upper-case extension, and an xls workbook under an xlsx name.
  for (const char* name : {"UPPER.XLS", "disguised.xlsx"}) {
    const fs::path copy = TempPath(name);
    fs::copy_file(wb->Filename(), copy, fs::copy_options::overwrite_existing);
    TXLSWorkbook read;
    read.SetFilename(copy.string());
    ReadWorkbookFile(read);
    EXPECT_EQ(read.Version(), xvExcel97) << name;
    EXPECT_EQ(read.Sheet(0).GetAsText(0, 0), u"kept") << name;
    read.Sheet(0).SetText(1, 0, u"added");
    WriteWorkbookFile(read);  // written back in the format that was read
    // Even under the .xlsx name, the file written back is a compound file. xlrd sees the kept and
    // the added text in row 0, columns 0 and 1.
    EXPECT_TRUE(IsCompoundFile(ReadAll(copy))) << name;
    EXPECT_EQ(Python("import sys, xlrd\n"
                     "print(xlrd.open_workbook(sys.argv[1]).sheet_by_index(0).row_values(0))\n",
                     copy),
              "['kept', 'added']\n");
  }
  // A file that does not exist must end in TWorkbookError.
  TXLSWorkbook missing;
  missing.SetFilename(TempPath("no_such_file.xls").string());
  EXPECT_THROW(ReadWorkbookFile(missing), TWorkbookError);
}

// ---- damaged and hostile files -------------------------------------------

namespace {

using namespace workbook::biff;

// One record for Stream: an id and its data. Stream puts the 4-byte header of id and 16-bit length
// in front of each.
struct TRec {
  uint16_t Id;
  std::vector<uint8_t> Data;
};

std::vector<uint8_t> Stream(const std::vector<TRec>& records) {
  std::vector<uint8_t> out;
  for (const auto& r : records) {
    le::Put16(out, r.Id);
    le::Put16(out, uint16_t(r.Data.size()));
    out.insert(out.end(), r.Data.begin(), r.Data.end());
  }
  return out;
}

// Builds BOF data of the given size: version word 0x0600, then the substream type, then zeros. The
// default 16 bytes make a 20-byte record; a size of 300 is used below to trip the reader's BOF
// size check.
std::vector<uint8_t> Bof(uint16_t type, size_t size = 16) {
  std::vector<uint8_t> d;
  le::Put16(d, 0x0600);
  le::Put16(d, type);
  d.resize(size, 0);
  return d;
}

// Builds BOUNDSHEET data: the 32-bit offset of the sheet's BOF, a zero visibility byte, the sheet
// type, the name length and a zero byte. The name's bytes follow, one per character, so a name of
// n characters gives 8 + n bytes.
std::vector<uint8_t> BoundSheet(uint32_t offset, uint8_t type, const std::string& name) {
  std::vector<uint8_t> d;
  le::Put32(d, offset);
  d.push_back(0);
  d.push_back(type);
  d.push_back(uint8_t(name.size()));
  d.push_back(0);
  d.insert(d.end(), name.begin(), name.end());
  return d;
}

// Wraps a stream as the only entry under the root storage. The entry is named "Workbook" unless
// another name is given.
std::vector<uint8_t> AsCompoundFile(const std::vector<uint8_t>& stream,
                                    const char16_t* name = u"Workbook") {
  TCompoundEntry root = TCompoundEntry::MakeStorage(u"Root Entry");
  root.Children.push_back(TCompoundEntry::MakeStream(name, stream));
  return BuildCompoundFile(root);
}

// A globals part with one BOUNDSHEET pointing right behind it, then `sheet`.
std::vector<uint8_t> OneSheetWorkbook(uint8_t boundType, const std::vector<TRec>& sheet) {
  // BOF takes 4 + 16 bytes. The BOUNDSHEET takes 4 + 14, since the six-character name "S1xxxx"
  // makes 8 + 6 data bytes. EOF takes 4. That is 42 bytes in all, so the BOUNDSHEET offset lands
  // on the first byte of `sheet`.
  const size_t globalsSize = 4 + 16 + 4 + 14 + 4;  // BOF, BOUNDSHEET, EOF
  auto bytes = Stream({{rtBOF, Bof(bofGlobals)},
                       {rtBoundSheet, BoundSheet(globalsSize, boundType, "S1xxxx")},
                       {rtEOF, {}}});
  const auto tail = Stream(sheet);
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

}  // namespace

TEST(BiffReader, BrokenFilesEndInTheReadersMessages) {
  struct TCase {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string message;
  };
  // A compound file holding only a WordDocument stream, with no Workbook or Book stream.
  TCompoundEntry document = TCompoundEntry::MakeStorage(u"Root Entry");
  document.Children.push_back(
      TCompoundEntry::MakeStream(u"WordDocument", std::vector<uint8_t>(5000, 1)));
  // Record numbers count from 0, and the offsets follow from the record sizes. 0x130 = 304 is 4 +
  // 300, the end of the oversized BOF. 0x26 = 38 is 20 + 18, the end of the BOUNDSHEET. 0x3E = 62
  // is 42 + 20, the end of the sheet's BOF. 0x2E = 46 is 42 + 4, the end of the lone EOF. 0x0A =
  // 10 ends the 6-byte BOF4 record, which is read as a bare stream. 0x1869F is the offset 99999
  // itself.
  const std::vector<TCase> cases = {
      {"compound file of another program", BuildCompoundFile(document),
       "The file is not an Excel workbook"},
      {"neither compound file nor BIFF",
       {'h', 'e', 'l', 'l', 'o', '!'},
       "The file is not an Excel workbook"},
      {"globals BOF over 256 bytes", AsCompoundFile(Stream({{rtBOF, Bof(bofGlobals, 300)}})),
       "Error on reading record # 0, 0809 Offs: 00000130\rInvalid BOF size"},
      {"record running past the end", AsCompoundFile([] {
         auto s = Stream({{rtBOF, Bof(bofGlobals)}, {rtInterfaceHdr, {0xB0, 0x04}}});
         // The last record is a 4-byte header plus 2 data bytes, so s.size() - 4 is the low byte
         // of its length. The message reports 0x14 = 20, where this record starts right after the
         // 20-byte BOF.
         s[s.size() - 4] = 0x40;  // length 64, but 2 bytes follow
         return s;
       }()),
       "Error on reading record # 1, 00E1 Offs: 00000014\rBad record in file"},
      {"macro sheet in BOUNDSHEET", AsCompoundFile(OneSheetWorkbook(1, {})),
       "Error on reading record # 1, 0085 Offs: 00000026\rInvalid sheet type in file"},
      {"Visual Basic module BOF",
       AsCompoundFile(OneSheetWorkbook(0, {{rtBOF, Bof(bofVBModule)}, {rtEOF, {}}})),
       "Error on reading record # 3, 0809 Offs: 0000003E\rInvalid sheet type in file"},
      {"Excel 4.0 workbook", Stream({{rtBOF4, {0x00, 0x04, 0x00, 0x01, 0, 0}}}),
       "Error on reading record # 0, 0409 Offs: 0000000A\rBIFF4 Workbook unhandled"},
      {"sheet offset beyond the stream",
       AsCompoundFile(Stream(
           {{rtBOF, Bof(bofGlobals)}, {rtBoundSheet, BoundSheet(99999, 0, "S")}, {rtEOF, {}}})),
       "Error on reading record # 3, 0085 Offs: 0001869F\rBad record in file"},
      {"sheet offset not at a BOF", AsCompoundFile(OneSheetWorkbook(0, {{rtEOF, {}}})),
       "Error on reading record # 3, 000A Offs: 0000002E\rBad record in file"},
  };
  // The case name labels any mismatch.
  for (const auto& c : cases) EXPECT_EQ(ReadError(c.bytes), c.message) << c.name;
}

TEST(BiffReader, RealBrokenFilesEndInTheReadersMessages) {
  SKIP_WITHOUT_PEER_CORPUS();
  EXPECT_EQ(ReadError(ReadAll(Peer("edr_Test_git_issue_242_std_rc4_pwd_password.xls"))),
            "Error on reading record # 1, 002F Offs: 000000E0\rThe workbook is password protected");
  // rfind with position 0 matches only at the start, so only the message's prefix is fixed.
  EXPECT_EQ(ReadError(ReadAll(Peer("phpss_oleloop.xls"))).rfind("Invalid compound file: ", 0), 0u);
}

namespace {

// Byte flips in the records of a workbook stream: reading succeeds or raises
// TWorkbookError, and whatever was read can be written.
void ExpectDamageNeverCrashes(const std::vector<uint8_t>& seed, std::mt19937& rng) {
  int failures = 0;
  // Each of the 1500 rounds starts from a fresh copy of the seed. 1 to 6 bytes anywhere get random
  // values, and one round in eight also cuts the stream to a random shorter length, possibly zero.
  for (int round = 0; round < 1500; ++round) {
    auto stream = seed;
    for (int i = 0, n = 1 + int(rng() % 6); i < n; ++i)
      stream[rng() % stream.size()] = uint8_t(rng());
    if (rng() % 8 == 0) stream.resize(rng() % stream.size());
    TXLSWorkbook damaged;
    try {
      // Reading, then building the stream again, must either succeed or throw TWorkbookError. Any
      // other exception leaves the loop and fails the test.
      ReadBiffBytes(damaged, AsCompoundFile(stream));
      TXLSWriteXLS(damaged).BuildWorkbookStream();
    } catch (const TWorkbookError&) {
      ++failures;
    }
  }
  // At least one failure shows that the damage reaches the reader's checks, rather than leaving
  // every round readable.
  EXPECT_GT(failures, 0);
}

}  // namespace

TEST(BiffReader, DamagedRealWorkbookNeverCrashes) {
  SKIP_WITHOUT_PEER_CORPUS();
  // The fixed seed makes the damage the same on every run, so a failing round can be reproduced.
  std::mt19937 rng(4243);
  ExpectDamageNeverCrashes(WorkbookStream(Peer("xlrd_namesdemo.xls")), rng);
}

TEST(BiffReader, DamagedWorkbooksNeverCrash) {
  // The seed has two sheets with 20 rows of numbers, texts with 0 to 4 'é', and booleans in
  // columns r % 3, written to disk so its workbook stream can be damaged.
  auto wb = NewXlsWorkbook("fuzz_seed.xls");
  wb->InsertSheets(1, 1);
  for (int r = 0; r < 20; ++r) {
    wb->Sheet(0).SetNumber(0, r, r * 0.5);
    wb->Sheet(0).SetText(1, r, u"v" + std::u16string(size_t(r % 5), u'é'));
    wb->Sheet(1).SetBoolean(r % 3, r, r % 2);
  }
  WriteWorkbookFile(*wb);
  std::mt19937 rng(4242);
  ExpectDamageNeverCrashes(WorkbookStream(wb->Filename()), rng);
}
