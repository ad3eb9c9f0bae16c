// Sheets whose rows are turned into XML as they are stored (TXlsxSheetSpool)
// against the same cells kept in the cell store until the write: the same
// parts, a sound archive, and no temporary file left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "package_reader.h"
#include "private_home.h"
#include "workbook/base/safe_file.h"
#include "workbook/base/workbook_error.h"
#include "workbook/model/xls_workbook.h"
#include "workbook/model/xls_worksheet.h"
#include "workbook/xlsx/sheet_spool.h"
#include "workbook/xlsx/xlsx_writer.h"
#include "workbook/zip/zip_writer.h"

using namespace workbook;
namespace fs = std::filesystem;

namespace {

fs::path Folder(const std::string& name) {
  const fs::path folder = fs::path(testsupport::PrivateHome()) / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// Cells of every kind the export stores: numbers, repeated and unique texts
// (some with edge spaces and characters beyond Latin-1), booleans.
void FillRow(TXLSWorksheet& sheet, int row) {
  sheet.SetNumber(0, row, row);
  sheet.SetNumber(1, row, row * 0.25 - 1000.125);
  sheet.SetText(2, row, u"city " + std::u16string(1, char16_t(u'A' + row % 26)));
  const std::string unique = "row " + std::to_string(row) + (row % 7 == 0 ? " " : "");
  sheet.SetText(3, row, std::u16string(unique.begin(), unique.end()));
  if (row % 5 == 0) sheet.SetText(4, row, u"Zürich \u65E5\u672C");
  sheet.SetBoolean(5, row, row % 3 == 0);
  sheet.SetNumber(6, row, 45000.5 + row);
}

struct TFill {
  int Sheet;
  int FirstRow;
  int LastRow;
};

// Fills both workbooks alike; the spool takes the streamed one's rows every
// 256 rows and whenever the next fill goes to another sheet.
void Fill(TXLSWorkbook& kept, TXLSWorkbook& streamed, TXlsxSheetSpool& spool,
          const std::vector<TFill>& fills, int sheets) {
  for (TXLSWorkbook* book : {&kept, &streamed}) book->InsertSheets(1, sheets - 1);
  for (const TFill& f : fills)
    for (int row = f.FirstRow; row <= f.LastRow; ++row) {
      FillRow(kept.Sheet(f.Sheet), row);
      FillRow(streamed.Sheet(f.Sheet), row);
      if ((row + 1) % 256 == 0 || row == f.LastRow) spool.Take(streamed.Sheet(f.Sheet));
    }
}

// The package as TXLSWriteXLSX writes it, with a fixed time, so two writes of
// the same workbook give the same bytes.
void WritePackage(TXLSWorkbook& book, const std::string& path,
                  const TXlsxSheetSpool* spool = nullptr) {
  book.SetFilename(path);
  book.CalculateDimensionsForWrite();
  TSafeFile file(path);
  TZipWriter zip(file, 1700000000);
  TXLSWriteXLSX(book, spool).WritePackage(zip);
  file.Commit();
}

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::vector<std::string> TemporaryFiles(const fs::path& folder, const std::string& target) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder))
    if (IsTemporaryFileOf(entry.path().filename().string(), target))
      found.push_back(entry.path().filename().string());
  return found;
}

void ExpectSameParts(const fs::path& got, const fs::path& want) {
  const xlsxtest::Entries a = xlsxtest::ReadEntries(got.string());
  const xlsxtest::Entries b = xlsxtest::ReadEntries(want.string());
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < b.size(); ++i) {
    EXPECT_EQ(a[i].first, b[i].first);
    EXPECT_TRUE(a[i].second == b[i].second) << a[i].first << " differs";
  }
}

// Whether Python's zipfile finds every entry's CRC right.
bool ArchiveChecksOut(const fs::path& path) {
  const std::string command =
      "/usr/bin/python3 -c \"import sys, zipfile; "
      "sys.exit(zipfile.ZipFile(sys.argv[1]).testzip() is not None)\" '" +
      path.string() + "'";
  return std::system(command.c_str()) == 0;
}

}  // namespace

TEST(SheetSpool, GivesThePartsTheCellStoreGives) {
  struct Case {
    const char* Name;
    int Sheets;
    std::vector<TFill> Fills;
    bool SameBytes;  // small enough to stay in memory: the very same file
  };
  // Rows of about 400 bytes of XML: 12,000 rows pass the memory limit.
  const Case cases[] = {
      {"one row", 1, {{0, 0, 0}}, true},
      {"small sheet", 1, {{0, 0, 999}}, true},
      {"sheet spooled to disk", 1, {{0, 0, 39999}}, false},
      {"sheets taken in turns",
       3,
       {{0, 0, 14999}, {1, 0, 299}, {0, 15000, 29999}, {2, 5, 20000}, {1, 300, 599}},
       false},
  };
  const fs::path folder = Folder("spool-parts");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TXLSWorkbook kept, streamed;
    const fs::path keptPath = folder / "kept.xlsx", streamedPath = folder / "streamed.xlsx";
    TXlsxSheetSpool spool(streamedPath.string());
    Fill(kept, streamed, spool, c.Fills, c.Sheets);
    kept.Sheet(0).FrozenRows = 1;
    streamed.Sheet(0).FrozenRows = 1;
    spool.Finish();
    for (int i = 0; i < c.Sheets; ++i) EXPECT_TRUE(streamed.Sheet(i).Cells().IsEmpty());
    WritePackage(kept, keptPath.string());
    WritePackage(streamed, streamedPath.string(), &spool);
    EXPECT_EQ(TemporaryFiles(folder, "streamed.xlsx").size(), c.SameBytes ? 0u : 1u);

    ExpectSameParts(streamedPath, keptPath);
    if (c.SameBytes) EXPECT_TRUE(FileBytes(keptPath) == FileBytes(streamedPath));
    EXPECT_TRUE(ArchiveChecksOut(streamedPath));
  }
}

TEST(SheetSpool, ADeletedSheetLeavesNoRowsBehind) {
  const fs::path folder = Folder("spool-forget");
  TXLSWorkbook kept, streamed;
  TXlsxSheetSpool spool((folder / "streamed.xlsx").string());
  Fill(kept, streamed, spool, {{0, 0, 20000}, {1, 0, 20000}}, 2);
  spool.Forget(streamed.Sheet(0));
  streamed.DeleteSheets(0, 1);
  kept.DeleteSheets(0, 1);
  // A new sheet in the deleted one's place starts empty.
  streamed.InsertSheets(0, 1);
  kept.InsertSheets(0, 1);
  for (int row = 0; row < 10; ++row) {
    FillRow(kept.Sheet(0), row);
    FillRow(streamed.Sheet(0), row);
  }
  spool.Take(streamed.Sheet(0));
  spool.Finish();
  WritePackage(kept, (folder / "kept.xlsx").string());
  WritePackage(streamed, (folder / "streamed.xlsx").string(), &spool);
  ExpectSameParts(folder / "streamed.xlsx", folder / "kept.xlsx");
}

TEST(SheetSpool, TemporaryFileGoesWithTheSpool) {
  const fs::path folder = Folder("spool-temporary");
  const std::string target = (folder / "book.xlsx").string();
  {
    TXLSWorkbook kept, streamed;
    TXlsxSheetSpool spool(target);
    Fill(kept, streamed, spool, {{0, 0, 39999}}, 1);
    // Beside the target, named as the safe file's temporaries are.
    EXPECT_EQ(TemporaryFiles(folder, "book.xlsx").size(), 1u);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    // A run failing here never writes the package.
  }
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST(SheetSpool, RowsLeftInTheCellStoreStopTheWrite) {
  const fs::path folder = Folder("spool-untaken");
  TXLSWorkbook book;
  TXlsxSheetSpool spool((folder / "book.xlsx").string());
  FillRow(book.Sheet(0), 0);
  spool.Take(book.Sheet(0));
  FillRow(book.Sheet(0), 1);
  spool.Finish();
  EXPECT_THROW(WritePackage(book, (folder / "book.xlsx").string(), &spool), std::exception);
  EXPECT_TRUE(fs::is_empty(folder));
}

// The rows are written on the spool's thread: a failure there (its temporary
// file cannot be made) is raised by a later call, and no rows are lost
// silently.
TEST(SheetSpool, AFailureOfTheWritingThreadReachesTheCaller) {
  const fs::path folder = Folder("spool-failure");
  TXLSWorkbook book;
  TXlsxSheetSpool spool((folder / "book.xlsx").string());
  fs::remove_all(folder);
  bool raised = false;
  int row = 0;
  try {
    for (; row < 60000; ++row) {
      FillRow(book.Sheet(0), row);
      if ((row + 1) % 256 == 0) spool.Take(book.Sheet(0));
    }
    spool.Finish();
  } catch (const TWorkbookError& e) {
    raised = true;
    EXPECT_NE(std::string(e.what()).find("Can not create file"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(raised);
  EXPECT_LT(row, 60000);  // by a Take, while rows were still coming
  // Every later call says so too.
  EXPECT_THROW(spool.Finish(), TWorkbookError);
}
