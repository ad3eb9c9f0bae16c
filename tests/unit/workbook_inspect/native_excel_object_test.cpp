// The workbook inspector over files our writers made: which sheets it lists,
// row counts, header texts, the reader chosen by content, and its errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "peer_corpus.h"
#include "private_home.h"
#include "workbook/base/workbook_error.h"
#include "workbook/cfb/compound_file_writer.h"
#include "workbook/inspect/native_excel_object.h"
#include "workbook/model/xls_workbook.h"
#include "workbook/workbook_file.h"

namespace fs = std::filesystem;
using namespace workbook;
using TStrings = std::vector<std::u16string>;

namespace {

// Gives a path in the "inspect" directory under the private home and creates that directory first.
// The same name always gives the same path, so a later write under that name replaces the earlier
// file.
fs::path TempFile(const std::string& name) {
  const fs::path dir = fs::path(testsupport::PrivateHome()) / "inspect";
  fs::create_directories(dir);
  return dir / name;
}

// Writes an xls workbook whose sheets `fill` sets up, under the given name.
fs::path WriteXls(const std::string& name, const std::function<void(TXLSWorkbook&)>& fill) {
  // The writer always gets the name "written.xls", and only the finished file is renamed to the
  // target. So targets such as "upper.XLS" or "no_extension" hold the same Excel 97 bytes, and the
  // rename replaces any file already at the target.
  const fs::path written = TempFile("written.xls");
  TXLSWorkbook wb;
  SetWorkbookVersion(wb, xvExcel97);
  // fill runs after the version is set, so it can add sheets and cells while the file still comes
  // out as Excel 97.
  fill(wb);
  wb.SetFilename(written.string());
  WriteWorkbookFile(wb);
  const fs::path target = TempFile(name);
  fs::rename(written, target);
  return target;
}

// InsertSheets(1, 2) adds two sheets behind the first, giving three. Setters take the column, then
// the row, both from zero. Data gets "ID" and "Name" in row 0 and values in rows 1 to 99, which
// makes 100 rows.
void DataEmptyNotes(TXLSWorkbook& wb) {
  wb.InsertSheets(1, 2);
  wb.Sheet(0).SetName(u"Data");
  wb.Sheet(1).SetName(u"Empty");
  wb.Sheet(2).SetName(u"Notes");
  TXLSWorksheet& data = wb.Sheet(0);
  data.SetText(0, 0, u"ID");
  data.SetText(1, 0, u"Name");
  for (int r = 1; r <= 99; ++r) {
    data.SetNumber(0, r, r);
    data.SetText(1, r, u"name");
  }
  // Notes holds only blank cells, in column 1 of rows 0 to 4, so the inspector finds no data
  // there: a row count of 0 and no header texts.
  for (int r = 0; r < 5; ++r) wb.Sheet(2).SetBlank(1, r, 1);
}

// SheetList drops Empty and Notes, while RowCounts and Headers keep an entry for each of the three
// sheets. The total is 100 + 0 + 0.
TEST(NativeExcelObject, ListsOnlySheetsWithDataAndKeepsAllInTheMaps) {
  const fs::path file = WriteXls("three.xls", DataEmptyNotes);
  TNativeExcelObject inspector;
  inspector.OpenFile(file.string());
  EXPECT_EQ(inspector.WorkbookFile(), file.string());
  EXPECT_EQ(inspector.SheetList(), TStrings{u"Data"});
  EXPECT_EQ(inspector.TotalRowCount(), 100);
  const std::map<std::u16string, int> counts{{u"Data", 100}, {u"Empty", 0}, {u"Notes", 0}};
  EXPECT_EQ(inspector.RowCounts(), counts);
  ASSERT_EQ(inspector.Headers().size(), 3u);
  EXPECT_EQ(inspector.Headers().at(u"Data"), (TStrings{u"ID", u"Name"}));
  EXPECT_TRUE(inspector.Headers().at(u"Empty").empty());
  EXPECT_TRUE(inspector.Headers().at(u"Notes").empty());
}

// The number sits in column 3 of row 9, so the count is 9 + 1 = 10. The blank in row 20 would give
// 21 if blanks counted.
TEST(NativeExcelObject, RowCountIsLastUsedRowPlusOne) {
  const fs::path file = WriteXls("row9.xls", [](TXLSWorkbook& wb) {
    wb.Sheet(0).SetBlank(0, 20, 1);  // blanks below the value do not count
    wb.Sheet(0).SetNumber(3, 9, 7);
  });
  TNativeExcelObject inspector;
  inspector.OpenFile(file.string());
  EXPECT_EQ(inspector.RowCounts().at(u"Sheet1"), 10);
  EXPECT_EQ(inspector.TotalRowCount(), 10);
  // Row 0 is empty up to the last used column (3): four empty header texts.
  EXPECT_EQ(inspector.Headers().at(u"Sheet1"), TStrings(4));
}

// Column 1 of row 0 is left empty and gives "". The boolean and the error give "TRUE" and "#N/A".
// The second inspector is built with a comma as decimal separator, so 2.5 reads "2,5".
TEST(NativeExcelObject, HeaderTextsOfTextEmptyAndNumberCells) {
  const fs::path file = WriteXls("header.xls", [](TXLSWorkbook& wb) {
    wb.Sheet(0).SetText(0, 0, u"ID");
    wb.Sheet(0).SetNumber(2, 0, 5);
    wb.Sheet(0).SetNumber(3, 0, 2.5);
    wb.Sheet(0).SetBoolean(4, 0, true);
    wb.Sheet(0).SetError(5, 0, errNA);
  });
  TNativeExcelObject point;
  point.OpenFile(file.string());
  EXPECT_EQ(point.Headers().at(u"Sheet1"), (TStrings{u"ID", u"", u"5", u"2.5", u"TRUE", u"#N/A"}));
  TNativeExcelObject comma(u',');
  comma.OpenFile(file.string());
  EXPECT_EQ(comma.Headers().at(u"Sheet1")[3], u"2,5");
}

TEST(NativeExcelObject, ReaderChosenByContentNotByNameCase) {
  // Each name is copied into a std::string. "xls_inside.xlsx" holds xls bytes under an xlsx name
  // and "no_extension" has no extension at all, yet every one must read as Excel 97.
  for (const std::string name : {"upper.XLS", "xls_inside.xlsx", "no_extension"}) {
    SCOPED_TRACE(name);
    const fs::path file = WriteXls(name, [](TXLSWorkbook& wb) {
      wb.Sheet(0).SetName(u"Values");
      wb.Sheet(0).SetText(0, 0, u"A");
      wb.Sheet(0).SetNumber(0, 1, 1);
    });
    TNativeExcelObject inspector;
    inspector.OpenFile(file.string());
    EXPECT_EQ(inspector.SheetList(), TStrings{u"Values"});
    EXPECT_EQ(inspector.TotalRowCount(), 2);
    EXPECT_EQ(inspector.Workbook().Version(), xvExcel97);
  }
}

// The inspector's error: the path in double quotes, then the reader's message.
std::string OpenError(TNativeExcelObject& inspector, const fs::path& file) {
  // Returns the error's text. When OpenFile does not throw, the test is marked failed and an empty
  // string comes back, which then also fails the prefix check.
  try {
    inspector.OpenFile(file.string());
  } catch (const TWorkbookError& e) {
    return e.what();
  }
  ADD_FAILURE() << "no error for " << file;
  return {};
}

TEST(NativeExcelObject, FailuresNameTheFileAndKeepTheListsEmpty) {
  const fs::path document = TempFile("document.xls");
  // A compound file whose root holds only a "WordDocument" stream: a valid container with no
  // workbook stream in it.
  TCompoundEntry root = TCompoundEntry::MakeStorage(u"Root Entry");
  root.Children.push_back(TCompoundEntry::MakeStream(u"WordDocument", {1, 2, 3, 4}));
  WriteCompoundFile(document.string(), root);
  const fs::path text = TempFile("text.xls");
  std::ofstream(text) << "just some text, not a workbook";
  // Nothing is ever written under this name, so opening it must fail.
  const fs::path missing = TempFile("missing.xls");

  struct TCase {
    fs::path File;
    std::string Reason;  // what the message ends with
  };
  // The missing file's reason is empty, so ends_with always holds for it. For that case only the
  // prefix and a non-empty tail are checked.
  for (const TCase& c : {TCase{document, "The file is not an Excel workbook"},
                         TCase{text, "The file is not an Excel workbook"}, TCase{missing, ""}}) {
    SCOPED_TRACE(c.File.string());
    TNativeExcelObject inspector;
    const std::string message = OpenError(inspector, c.File);
    // The message must start with this exact prefix, with the path in double quotes. EXPECT_GT
    // requires some reason text after it.
    const std::string head = "Can not read file \"" + c.File.string() + "\" as Excel file: ";
    EXPECT_EQ(message.substr(0, head.size()), head);
    EXPECT_GT(message.size(), head.size());
    EXPECT_TRUE(message.ends_with(c.Reason)) << message;
    EXPECT_TRUE(inspector.SheetList().empty());
    EXPECT_TRUE(inspector.RowCounts().empty());
    EXPECT_TRUE(inspector.Headers().empty());
  }
}

// The second file's only sheet has "X" in column 1 of row 0 and a number in row 2. So it counts 3
// rows, and its headers are "" and "X". None of the first file's three sheets or its 100 rows may
// remain.
TEST(NativeExcelObject, SecondFileForgetsTheFirst) {
  const fs::path first = WriteXls("first.xls", DataEmptyNotes);
  const fs::path second = WriteXls("second.xls", [](TXLSWorkbook& wb) {
    wb.Sheet(0).SetName(u"Other");
    wb.Sheet(0).SetText(1, 0, u"X");
    wb.Sheet(0).SetNumber(1, 2, 3);
  });
  TNativeExcelObject inspector;
  inspector.OpenFile(first.string());
  inspector.OpenFile(second.string());
  EXPECT_EQ(inspector.WorkbookFile(), second.string());
  EXPECT_EQ(inspector.SheetList(), TStrings{u"Other"});
  EXPECT_EQ(inspector.RowCounts(), (std::map<std::u16string, int>{{u"Other", 3}}));
  EXPECT_EQ(inspector.Headers().size(), 1u);
  EXPECT_EQ(inspector.Headers().at(u"Other"), (TStrings{u"", u"X"}));
  EXPECT_EQ(inspector.TotalRowCount(), 3);

  // A failed third open leaves nothing of the second behind.
  std::ofstream(TempFile("broken.xls")) << "broken";
  // The failed open must also clear what the second file left: empty lists and a total of zero.
  EXPECT_THROW(inspector.OpenFile(TempFile("broken.xls").string()), TWorkbookError);
  EXPECT_TRUE(inspector.SheetList().empty());
  EXPECT_TRUE(inspector.RowCounts().empty());
  EXPECT_EQ(inspector.TotalRowCount(), 0);
}

// The sheet index counts from zero, so SetCurrentSheet(1) selects Sheet2. GetCellText and
// GetCellValue take the row, then the column, both from one: (1, 1) is the cell set at column 0,
// row 0, and (3, 2) is the one at column 1, row 2.
TEST(NativeExcelObject, CellAccessorsCountFromOneOnTheCurrentSheet) {
  const fs::path file = WriteXls("cells.xls", [](TXLSWorkbook& wb) {
    wb.InsertSheets(1, 1);
    wb.Sheet(1).SetText(0, 0, u"head");
    wb.Sheet(1).SetNumber(1, 2, 0.25);
    wb.Sheet(1).SetBoolean(2, 2, false);
    wb.Sheet(1).SetError(3, 2, errDiv0);
  });
  TNativeExcelObject inspector;
  inspector.OpenFile(file.string());
  EXPECT_EQ(inspector.SheetList(), TStrings{u"Sheet2"});  // the first sheet is empty
  inspector.SetCurrentSheet(1);
  EXPECT_EQ(inspector.CurrentSheet(), 1);
  EXPECT_EQ(inspector.GetCellText(1, 1), u"head");
  EXPECT_EQ(inspector.GetCellText(3, 2), u"0.25");
  // Row 0 lies outside the one-based range and reads as empty text.
  EXPECT_EQ(inspector.GetCellText(0, 1), u"");
  const TExcelCellValue number = inspector.GetCellValue(3, 2);
  EXPECT_EQ(number.Kind, TExcelCellValue::TKind::Number);
  EXPECT_EQ(number.Number, 0.25);
  EXPECT_EQ(inspector.GetCellValue(1, 1).Text, u"head");
  const TExcelCellValue boolean = inspector.GetCellValue(3, 3);
  EXPECT_EQ(boolean.Kind, TExcelCellValue::TKind::Boolean);
  EXPECT_FALSE(boolean.Boolean);
  const TExcelCellValue error = inspector.GetCellValue(3, 4);
  EXPECT_EQ(error.Kind, TExcelCellValue::TKind::Error);
  EXPECT_EQ(error.Text, u"#DIV/0!");
  // A place never written gives an Empty value.
  EXPECT_EQ(inspector.GetCellValue(9, 9).Kind, TExcelCellValue::TKind::Empty);
  // Selecting a sheet that does not exist is accepted; only the cell read afterwards throws.
  inspector.SetCurrentSheet(5);
  EXPECT_THROW(inspector.GetCellText(1, 1), TWorkbookError);
}

}  // namespace

namespace {

// A workbook saved by a spreadsheet program: headers in the general form, the
// formatted texts under the file's own number formats.
TEST(NativeExcelObject, PeerWorkbookWithNumberFormats) {
  // Skips the test when the peer corpus is not available.
  SKIP_WITHOUT_PEER_CORPUS();
  const std::string peer =
      testsupport::PeerFile("edr_Test_num_double_date_bool_string.xls").string();
  TNativeExcelObject inspector;
  inspector.OpenFile(peer);
  ASSERT_FALSE(inspector.SheetList().empty());
  EXPECT_EQ(inspector.SheetList()[0], u"Sheet1");
  EXPECT_EQ(inspector.RowCounts().at(u"Sheet1"), 30);
  // Headers use the general form, so a date cell shows its serial number, e.g. 39944, rather than
  // a date text.
  EXPECT_EQ(inspector.Headers().at(u"Sheet1"),
            (TStrings{u"1", u"1.02", u"39944", u"1", u"next value is null", u"39940.4590509259"}));
  // GetCellFormattedText applies each cell's own number format. It uses the same one-based row and
  // column as GetCellText.
  inspector.SetCurrentSheet(0);
  EXPECT_EQ(inspector.GetCellFormattedText(2, 2), u"2.04");      // 0.00
  EXPECT_EQ(inspector.GetCellFormattedText(1, 3), u"05-11-09");  // built-in date format 14
  EXPECT_EQ(inspector.GetCellFormattedText(1, 1), u"1");         // General
  EXPECT_EQ(inspector.GetCellFormattedText(1, 5), u"next value is null");
}

}  // namespace
