// Sheets of a new xls workbook whose rows are turned into records as they are
// stored (TXlsSheetSpool) against the same cells kept in the cell store until
// the write: the very same file, read back by xlrd, and no temporary file left
// behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "workbook/base/safe_file.h"
#include "workbook/base/workbook_error.h"
#include "workbook/cell_styles.h"
#include "workbook/model/xls_worksheet.h"
#include "workbook/workbook_file.h"
#include "workbook/xls/sheet_spool.h"
#include "xls_test_support.h"

using namespace workbook;
using namespace xlstest;
namespace fs = std::filesystem;

namespace {

// The look the export gives: a header style, a date format, a frozen header,
// a filter and column widths.
struct TLook {
  int Header = -1;
  int Date = -1;
};

TLook AddLook(TXLSWorkbook& book) {
  TCellStyle header;
  header.Bold = header.Fill = header.BottomBorder = true;
  TCellStyle date;
  date.NumberFormat = "yyyy-mm-dd hh:mm:ss";
  return {AddCellStyle(book, header), AddCellStyle(book, date)};
}

// Cells of every kind the export stores: numbers that are RK values and ones
// that are not, repeated and unique texts (some beyond Latin-1), booleans,
// dates, blanks; row 0 is a styled header.
void FillRow(TXLSWorksheet& sheet, int row, const TLook& look) {
  if (row == 0) {
    for (int c = 0; c < 8; ++c)
      sheet.SetText(c, 0, u"column " + std::u16string(1, u'A' + c), look.Header);
    return;
  }
  sheet.SetNumber(0, row, row);
  sheet.SetNumber(1, row, row * 0.25 - 1000.125);
  sheet.SetText(2, row, u"city " + std::u16string(1, char16_t(u'A' + row % 26)));
  const std::string unique = "unique text of row " + std::to_string(row);
  sheet.SetText(3, row, std::u16string(unique.begin(), unique.end()));
  if (row % 5 == 0) sheet.SetText(4, row, u"Zürich \u65E5\u672C");
  if (row % 7 == 0)
    sheet.SetBlank(5, row, look.Date);
  else
    sheet.SetBoolean(5, row, row % 3 == 0);
  sheet.SetNumber(6, row, 45000.5 + row / 86400.0, look.Date);
  if (row % 11 == 0) sheet.SetNumber(7, row, 1e300 / row);
}

struct TFill {
  int Sheet;
  int FirstRow;
  int LastRow;
};

// Fills both workbooks alike; the spool takes the streamed one's rows every
// 256 rows and whenever the next fill goes to another sheet.
void Fill(TXLSWorkbook& kept, TXLSWorkbook& streamed, TXlsSheetSpool& spool,
          const std::vector<TFill>& fills, int sheets) {
  for (TXLSWorkbook* book : {&kept, &streamed}) {
    book->InsertSheets(1, sheets - 1);
    for (int i = 0; i < sheets; ++i)
      book->Sheet(i).SetName(i == 0 ? u"Data" : u"Data_" + std::u16string(1, u'1' + i));
  }
  const TLook look = AddLook(kept);
  EXPECT_EQ(AddLook(streamed).Date, look.Date);
  for (const TFill& f : fills)
    for (int row = f.FirstRow; row <= f.LastRow; ++row) {
      FillRow(kept.Sheet(f.Sheet), row, look);
      FillRow(streamed.Sheet(f.Sheet), row, look);
      if ((row + 1) % 256 == 0 || row == f.LastRow) spool.Take(streamed.Sheet(f.Sheet));
    }
}

void Present(TXLSWorkbook& book, TXlsSheetSpool* spool) {
  for (int i = 0; i < book.SheetCount(); ++i) {
    TXLSWorksheet& sheet = book.Sheet(i);
    const int last = spool ? spool->Dimension(sheet).LastRow : sheet.CalculateDimension().LastRow;
    sheet.FrozenRows = 1;
    sheet.AutoFilter = {0, std::max(last, 0), 0, 7};
    TXLSColumnInfo width;
    width.First = width.Last = 3;
    width.Width = 24;
    width.CustomWidth = true;
    sheet.Columns = {width};
  }
}

std::vector<std::string> TemporaryFiles(const fs::path& target) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(target.parent_path()))
    if (IsTemporaryFileOf(entry.path().filename().string(), target.filename().string()))
      found.push_back(entry.path().filename().string());
  return found;
}

}  // namespace

TEST(XlsSheetSpool, WritesTheFileTheCellStoreWrites) {
  struct Case {
    const char* Name;
    int Sheets;
    std::vector<TFill> Fills;
    bool Spilled;      // past what stays in memory: a temporary file until the spool goes
    const char* Xlrd;  // sheet names and row counts, and the last row of the first sheet
  };
  const Case cases[] = {
      {"one row: a stream padded to 4,096 bytes",
       1,
       {{0, 0, 0}},
       false,
       "Data 1 | column A / column D"},
      {"a few hundred rows",
       2,
       {{0, 0, 299}},
       false,
       "Data 300, Data_2 0 | 299.0 / unique text of row 299"},
      // 65,536 rows fill an xls sheet; its unique texts take the shared
      // strings past what stays in memory, so the globals go through the file.
      {"a full sheet and its continuation",
       2,
       {{0, 0, 65535}, {1, 0, 4000}},
       true,
       "Data 65536, Data_2 4001 | 65535.0 / unique text of row 65535"},
      {"sheets taken in turns, rows beyond the format left out",
       3,
       {{0, 0, 14999}, {1, 0, 299}, {0, 15000, 29999}, {2, 65000, 65700}, {1, 300, 599}},
       true,
       "Data 30000, Data_2 600, Data_3 65536 | 29999.0 / unique text of row 29999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto kept = NewXlsWorkbook("kept.xls");
    auto streamed = NewXlsWorkbook("streamed.xls");
    const fs::path streamedPath = streamed->Filename();
    {
      TXlsSheetSpool spool(streamed->Filename());
      Fill(*kept, *streamed, spool, c.Fills, c.Sheets);
      spool.Finish();
      for (int i = 0; i < c.Sheets; ++i) EXPECT_TRUE(streamed->Sheet(i).Cells().IsEmpty());
      EXPECT_EQ(TemporaryFiles(streamedPath).size(), c.Spilled ? 1u : 0u);
      Present(*kept, nullptr);
      Present(*streamed, &spool);
      WriteWorkbookFile(*kept);
      WriteWorkbookFile(*streamed, spool);
      EXPECT_EQ(TemporaryFiles(streamedPath).size(), c.Spilled ? 1u : 0u);
    }
    EXPECT_TRUE(TemporaryFiles(streamedPath).empty());
    const std::vector<uint8_t> want = ReadAll(kept->Filename());
    const std::vector<uint8_t> got = ReadAll(streamedPath);
    ASSERT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want);
    // What a real reader makes of it.
    const std::string summary = Python(R"(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1])
sheets = ', '.join('%s %d' % (s.name, s.nrows) for s in book.sheets())
last = book.sheet_by_index(0).row_values(book.sheet_by_index(0).nrows - 1)
print(sheets, '|', last[0], '/', last[3])
)",
                                       streamedPath);
    EXPECT_EQ(summary, std::string(c.Xlrd) + "\n");
  }
}

TEST(XlsSheetSpool, ADeletedSheetLeavesNoRowsBehind) {
  auto kept = NewXlsWorkbook("kept-forget.xls");
  auto streamed = NewXlsWorkbook("streamed-forget.xls");
  {
    TXlsSheetSpool spool(streamed->Filename());
    Fill(*kept, *streamed, spool, {{0, 0, 20000}, {1, 0, 20000}, {2, 0, 10}}, 3);
    spool.Forget(streamed->Sheet(1));
    streamed->DeleteSheets(1, 1);
    kept->DeleteSheets(1, 1);
    spool.Finish();
    WriteWorkbookFile(*kept);
    WriteWorkbookFile(*streamed, spool);
  }
  EXPECT_TRUE(ReadAll(kept->Filename()) == ReadAll(streamed->Filename()));
}

TEST(XlsSheetSpool, RowsLeftInTheCellStoreStopTheWrite) {
  auto streamed = NewXlsWorkbook("streamed-left.xls");
  TXlsSheetSpool spool(streamed->Filename());
  streamed->Sheet(0).SetNumber(0, 0, 1);
  spool.Take(streamed->Sheet(0));
  streamed->Sheet(0).SetNumber(0, 1, 2);
  spool.Finish();
  EXPECT_THROW(WriteWorkbookFile(*streamed, spool), TWorkbookError);
  EXPECT_FALSE(fs::exists(streamed->Filename()));
  EXPECT_TRUE(TemporaryFiles(streamed->Filename()).empty());
}
