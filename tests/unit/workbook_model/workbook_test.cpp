/*
 * Tests the in-memory workbook, TXLSWorkbook, and its worksheets. It covers sheet insertion,
 * deletion and naming, and switching between the xlsx and xls versions. It also checks warnings,
 * which are recorded in Errors() and passed to a callback rather than thrown. Cell texts are
 * stored in the workbook's shared string table, so the tests follow reference counts and freed
 * positions there as cells are replaced, cleared or their sheet deleted. Cell methods take the
 * column first and the row second, both zero-based.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "workbook/base/workbook_error.h"
#include "workbook/model/xls_workbook.h"
#include "workbook/workbook_file.h"

using namespace workbook;

namespace {

// Collects the sheet names in their current order.
std::vector<std::u16string> Names(const TXLSWorkbook& wb) {
  std::vector<std::u16string> names;
  for (int i = 0; i < wb.SheetCount(); ++i) names.push_back(wb.Sheet(i).Name());
  return names;
}

// Widens each byte to one code unit, which holds only for the ASCII names used here.
std::u16string U16(const std::string& s) {
  return std::u16string(s.begin(), s.end());
}

}  // namespace

TEST(Workbook, StartsWithOneEmptySheetAsAnXlsxWorkbook) {
  TXLSWorkbook wb;
  EXPECT_EQ(Names(wb), std::vector<std::u16string>{u"Sheet1"});
  EXPECT_EQ(wb.Version(), xvExcel2007);
  EXPECT_TRUE(wb.SST().EscapeOnAdd());
  EXPECT_FALSE(wb.DirectRead || wb.DirectWrite);
  // A dimension of all -1 stands for a sheet with no cells.
  EXPECT_EQ(wb.Sheet(0).Dimension(), (TXLSDimension{-1, -1, -1, -1}));
}

TEST(Workbook, InsertedSheetsGetGeneratedNamesAndPositions) {
  TXLSWorkbook wb;
  wb.InsertSheets(0, 2);  // count 1 -> Sheet1 is taken, so Sheet2; then Sheet3
  EXPECT_EQ(Names(wb), (std::vector<std::u16string>{u"Sheet2", u"Sheet3", u"Sheet1"}));
  wb.InsertSheets(99, 1);  // beyond the end appends
  // A negative position inserts nothing. The name list below shows only the sheet appended at 99
  // was added, as Sheet4, because Sheet3 was taken.
  wb.InsertSheets(-1, 1);
  wb.InsertSheets(0, 0);
  EXPECT_EQ(Names(wb).back(), u"Sheet4");
  // Every sheet's Index follows its position after the insertions.
  for (int i = 0; i < wb.SheetCount(); ++i) EXPECT_EQ(wb.Sheet(i).Index(), i);

  wb.DeleteSheets(1, 2);
  EXPECT_EQ(Names(wb), (std::vector<std::u16string>{u"Sheet2", u"Sheet4"}));
  EXPECT_EQ(wb.Sheet(1).Index(), 1);
  wb.DeleteSheets(5, 1);
  // A start past the end deletes nothing, and a count beyond the end is cut to the sheets that
  // remain.
  wb.DeleteSheets(0, 10);
  EXPECT_EQ(wb.SheetCount(), 0);
  try {
    wb.Sheet(0);
    FAIL();
  } catch (const TWorkbookError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (0)");
  }
}

TEST(Workbook, GeneratedNamesSkipTakenNamesIgnoringCaseAndGiveUpAfter1001Tries) {
  TXLSWorkbook wb;
  wb.Sheet(0).SetName(u"sheet2");
  // Candidate names start at Sheet<count>; here that is Sheet1, which is free after the rename.
  wb.InsertSheets(1, 1);  // count 1: "Sheet1" is free again
  EXPECT_EQ(wb.Sheet(1).Name(), u"Sheet1");
  wb.InsertSheets(2, 1);  // count 2: "Sheet2" taken as "sheet2" -> Sheet3
  EXPECT_EQ(wb.Sheet(2).Name(), u"Sheet3");

  TXLSWorkbook full;
  full.Clear();
  // Clear leaves no sheets, so the 1001 sheets are SHEET1001 to SHEET2001. With a count of 1001,
  // every candidate from Sheet1001 to Sheet2001 is taken when case is ignored, and the search
  // gives up.
  for (int i = 1001; i <= 2001; ++i) full.AddSheet(U16("SHEET" + std::to_string(i)));
  try {
    full.InsertSheets(0, 1);
    FAIL();
  } catch (const TWorkbookError& e) {
    EXPECT_STREQ(e.what(), "Can not create unique worksheet name");
  }
}

TEST(Workbook, SheetNamesAreCutAndKeptUnique) {
  TXLSWorkbook wb;
  wb.InsertSheets(1, 1);
  wb.Sheet(0).SetName(u"Data");
  wb.Sheet(1).SetName(u"DATA");
  // The clash is found ignoring case. The rename is refused and only recorded as warning 3003, so
  // the sheet keeps its generated name.
  EXPECT_EQ(wb.Sheet(1).Name(), u"Sheet2");
  ASSERT_EQ(wb.Errors().Count(), 1);
  EXPECT_EQ(wb.Errors().Item(0).Code, 3003);
  EXPECT_EQ(wb.Errors().Item(0).Text, "There is allready a sheet with name \"DATA\"");

  wb.Sheet(0).SetName(u"data");  // its own name in other letter case is fine
  EXPECT_EQ(wb.Sheet(0).Name(), u"data");
  wb.Sheet(1).SetName(u"A name that is much longer than thirty-one");
  // The name is cut to its first 31 code units.
  EXPECT_EQ(wb.Sheet(1).Name(), u"A name that is much longer than");
  EXPECT_EQ(wb.SheetByName(u"a NAME that is much longer than"), &wb.Sheet(1));
  EXPECT_EQ(wb.SheetByName(u"nothing"), nullptr);
  // A surrogate pair is not split by the cut.
  wb.Sheet(1).SetName(std::u16string(30, u'x') + u"\U0001F600");
  // 30 units plus a surrogate pair make 32. Cutting at 31 would split the pair, so the whole pair
  // goes.
  EXPECT_EQ(wb.Sheet(1).Name(), std::u16string(30, u'x'));
}

TEST(Workbook, SwitchingToXlsResetsToOneSheetAndWarnsWhenDataIsLost) {
  TXLSWorkbook empty;
  SetWorkbookVersion(empty, xvExcel97);
  EXPECT_EQ(empty.Version(), xvExcel97);
  EXPECT_NE(empty.BiffState(), nullptr);
  EXPECT_EQ(Names(empty), std::vector<std::u16string>{u"Sheet1"});
  EXPECT_EQ(empty.Errors().Count(), 0);
  EXPECT_FALSE(empty.SST().EscapeOnAdd());

  TXLSWorkbook filled;
  filled.Sheet(0).SetText(0, 0, u"x");
  SetWorkbookVersion(filled, xvExcel97);
  // Switching to xls drops the cells and shared texts and records warning 6003.
  EXPECT_TRUE(filled.Errors().Has(6003));
  EXPECT_EQ(Names(filled), std::vector<std::u16string>{u"Sheet1"});
  EXPECT_TRUE(filled.Sheet(0).Cells().IsEmpty());
  EXPECT_EQ(filled.SST().Count(), 0u);

  TXLSWorkbook twoSheets;
  twoSheets.InsertSheets(1, 1);
  SetWorkbookVersion(twoSheets, xvExcel97);
  // A second sheet alone is data that would be lost, so it also warns.
  EXPECT_TRUE(twoSheets.Errors().Has(6003));

  SetWorkbookVersion(twoSheets, xvExcel2007);
  EXPECT_EQ(twoSheets.Version(), xvExcel2007);
  EXPECT_EQ(twoSheets.BiffState(), nullptr);
  EXPECT_TRUE(twoSheets.SST().EscapeOnAdd());
}

TEST(Workbook, WarningsReachTheCallback) {
  TXLSWorkbook wb;
  std::vector<int> seen;
  wb.Errors().SetOnWarning([&seen](const TXLSWarning& w) { seen.push_back(w.Code); });
  wb.InsertSheets(1, 1);
  wb.Sheet(1).SetName(u"sheet1");
  // Renaming sheet 1 to "sheet1" clashes with Sheet1 ignoring case, so the warning reaches the
  // callback.
  EXPECT_EQ(seen, std::vector<int>{3003});
}

TEST(Worksheet, TextCellsHoldSharedStringReferences) {
  TXLSWorkbook wb;
  TXLSWorksheet& sheet = wb.Sheet(0);
  sheet.SetText(0, 0, u"alpha");
  sheet.SetText(1, 0, u"alpha");
  EXPECT_EQ(wb.SST().RefCount(0), 2u);
  sheet.SetNumber(1, 0, 5);  // replacing a text releases it
  EXPECT_EQ(wb.SST().RefCount(0), 1u);
  sheet.SetText(0, 0, u"beta");
  // "beta" replaced the only remaining reference to "alpha", so position 0 is freed, and "beta"
  // took a new position.
  EXPECT_TRUE(wb.SST().IsFreed(0));
  sheet.SetText(0, 1, u"alpha");  // takes the freed position again
  EXPECT_EQ(wb.SST().Count(), 2u);
  EXPECT_EQ(sheet.GetAsText(0, 1), u"alpha");

  // Clearing a row releases its texts; the other rows keep theirs.
  sheet.SetText(3, 1, u"gamma");
  // The second argument is the row. Row 1 holds "alpha" at position 0 and "gamma" at position 2,
  // and clearing it frees both.
  sheet.ClearRow(1);
  EXPECT_EQ(sheet.GetAsText(0, 1), u"");
  EXPECT_TRUE(wb.SST().IsFreed(0));
  EXPECT_TRUE(wb.SST().IsFreed(2));
  EXPECT_EQ(sheet.GetAsText(0, 0), u"beta");
  EXPECT_EQ(sheet.GetAsText(1, 0), u"5");

  // Deleting a sheet releases its texts.
  wb.InsertSheets(1, 1);
  wb.Sheet(1).SetText(0, 0, u"gamma");
  // "gamma" takes one of the freed positions, so its position is looked up rather than assumed.
  const int64_t gamma = wb.SST().Find(u"gamma");
  wb.DeleteSheets(1, 1);
  EXPECT_TRUE(wb.SST().IsFreed(static_cast<uint32_t>(gamma)));
}

TEST(Worksheet, StoringTheSameTextInManyCellsKeepsOneEntry) {
  TXLSWorkbook wb;
  for (int row = 0; row < 100000; ++row) wb.Sheet(0).SetText(row % 7, row, u"repeated");
  EXPECT_EQ(wb.SST().Count(), 1u);
  // 100000 references stay on one entry; the count is not capped at 16 bits.
  EXPECT_EQ(wb.SST().RefCount(0), 100000u);
}

TEST(Worksheet, OverlongTextsAreCutWithAWarning) {
  TXLSWorkbook wb;
  TXLSWorksheet& sheet = wb.Sheet(0);
  sheet.SetText(1, 2, std::u16string(40000, u'a'));
  EXPECT_EQ(sheet.GetAsText(1, 2).size(), 32767u);
  ASSERT_EQ(wb.Errors().Count(), 1);
  EXPECT_EQ(wb.Errors().Item(0).Code, xwTextCut);
  EXPECT_EQ(wb.Errors().Item(0).Text,
            "Text in cell B3 of sheet \"Sheet1\" was cut to 32767 characters");
  sheet.SetText(0, 0, std::u16string(32767, u'b'));
  // Exactly 32767 characters is within the limit and adds no warning.
  EXPECT_EQ(wb.Errors().Count(), 1);
  // A pair across the limit is dropped whole rather than split.
  sheet.SetText(0, 1, std::u16string(32766, u'c') + u"\U0001F600");
  // 32766 units plus a surrogate pair make 32768, so the pair is dropped whole.
  EXPECT_EQ(sheet.GetAsText(0, 1), std::u16string(32766, u'c'));
}

TEST(Worksheet, GetAsTextGivesEveryKindItsText) {
  TXLSWorkbook wb;
  TXLSWorksheet& sheet = wb.Sheet(0);
  sheet.SetNumber(0, 0, 42);
  sheet.SetNumber(1, 0, 1234.5);
  sheet.SetNumber(2, 0, 0.25);
  sheet.SetNumber(3, 0, 3.14159265358979);
  sheet.SetBoolean(4, 0, true);
  sheet.SetError(5, 0, errNA);
  // The NaN becomes the error value #NUM!, not a number.
  sheet.SetNumber(6, 0, std::nan(""));  // a cell cannot hold NaN: #NUM!
  EXPECT_EQ(sheet.GetAsText(0, 0), u"42");
  EXPECT_EQ(sheet.GetAsText(1, 0), u"1234.5");
  EXPECT_EQ(sheet.GetAsText(1, 0, u','), u"1234,5");
  EXPECT_EQ(sheet.GetAsText(2, 0), u"0.25");
  // Numbers are given in the general form, with at most fifteen significant digits.
  EXPECT_EQ(sheet.GetAsText(3, 0), u"3.14159265358979");
  EXPECT_EQ(sheet.GetAsText(4, 0), u"TRUE");
  EXPECT_EQ(sheet.GetAsText(5, 0), u"#N/A");
  EXPECT_EQ(sheet.GetAsText(6, 0), u"#NUM!");
  // A cell never set gives an empty text.
  EXPECT_EQ(sheet.GetAsText(7, 0), u"");
}

TEST(Worksheet, DimensionForWritingIncludesBlanksAndFallsBackBeyondTheGrid) {
  TXLSWorkbook wb;
  TXLSWorksheet& sheet = wb.Sheet(0);
  sheet.SetNumber(1, 1, 1);
  sheet.SetBlank(4, 6, 0);
  EXPECT_EQ(sheet.CalculateDimension(), (TXLSDimension{1, 1, 1, 1}));
  EXPECT_EQ(sheet.LastRow(), 1);
  // The blank in column 4, row 6 only counts for writing, which widens the range to rows 1 to 6
  // and columns 1 to 4. LastRow and CalculateDimension ignore the blank.
  EXPECT_EQ(sheet.CalculateDimensionForWrite(), (TXLSDimension{1, 6, 1, 4}));
  sheet.SetNumber(16384, 0, 1);
  // Column 16384 is past the last column, XFD, so the write dimension falls back to all zeros.
  EXPECT_EQ(sheet.CalculateDimensionForWrite(), (TXLSDimension{0, 0, 0, 0}));
}
