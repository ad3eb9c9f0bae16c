// The inspector over xlsx files written by openpyxl and by our own writer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "private_home.h"
#include "real_readers.h"
#include "workbook/base/workbook_error.h"
#include "workbook/inspect/native_excel_object.h"
#include "workbook/model/xls_workbook.h"
#include "workbook/workbook_file.h"

namespace fs = std::filesystem;
using namespace workbook;
using TStrings = std::vector<std::u16string>;

namespace {

// Same scheme as the xls tests' helper, but in a separate "inspect_xlsx" directory under the
// private home.
fs::path XlsxFile(const std::string& name) {
  const fs::path dir = fs::path(testsupport::PrivateHome()) / "inspect_xlsx";
  fs::create_directories(dir);
  return dir / name;
}

// Builds a fixture by running make_xlsx_fixture.py with the kind and the target path, the path
// wrapped in single quotes. The script is found relative to TARVELO_TEST_SUPPORT_DIR, and the file
// is named after the kind.
fs::path OpenpyxlFixture(const std::string& kind) {
  const fs::path file = XlsxFile(kind + ".xlsx");
  testsupport::RunCommand("/usr/bin/python3 '" + std::string(TARVELO_TEST_SUPPORT_DIR) +
                          "/../unit/workbook_inspect/make_xlsx_fixture.py' " + kind + " '" +
                          file.string() + "'");
  return file;
}

TEST(XlsxInspect, ListsOnlySheetsWithData) {
  // The same three-sheet layout as the xls test, read here as Excel 2007. Only Data is listed,
  // while every sheet keeps a row count.
  const fs::path file = OpenpyxlFixture("three");
  TNativeExcelObject inspector;
  inspector.OpenFile(file.string());
  EXPECT_EQ(inspector.Workbook().Version(), xvExcel2007);
  EXPECT_EQ(inspector.SheetList(), TStrings{u"Data"});
  EXPECT_EQ(inspector.TotalRowCount(), 100);
  const std::map<std::u16string, int> counts{{u"Data", 100}, {u"Empty", 0}, {u"Notes", 0}};
  EXPECT_EQ(inspector.RowCounts(), counts);
  EXPECT_EQ(inspector.Headers().at(u"Data"), (TStrings{u"ID", u"Name"}));
  EXPECT_TRUE(inspector.Headers().at(u"Notes").empty());
}

TEST(XlsxInspect, HeaderTextsAndRowCountOfOurOwnFile) {
  const fs::path file = XlsxFile("own.xlsx");
  {
    // The workbook lives in its own block, so it is destroyed before the file is read back.
    TXLSWorkbook wb;
    wb.Sheet(0).SetText(0, 0, u"ID");
    wb.Sheet(0).SetNumber(2, 0, 5);
    wb.Sheet(0).SetNumber(1, 9, 2.5);
    wb.SetFilename(file.string());
    WriteWorkbookFile(wb);
  }
  // A comma is the decimal separator, so the 2.5 at column 1, row 9 reads "2,5" through the
  // one-based GetCellText(10, 2). That cell also makes the row count 10, while the headers run to
  // column 2: "ID", "", "5".
  TNativeExcelObject inspector(u',');
  inspector.OpenFile(file.string());
  EXPECT_EQ(inspector.Headers().at(u"Sheet1"), (TStrings{u"ID", u"", u"5"}));
  EXPECT_EQ(inspector.RowCounts().at(u"Sheet1"), 10);
  inspector.SetCurrentSheet(0);
  EXPECT_EQ(inspector.GetCellText(10, 2), u"2,5");
}

TEST(XlsxInspect, FormattedTextsUnderTheFilesFormats) {
  const fs::path file = OpenpyxlFixture("formats");
  TNativeExcelObject inspector;
  inspector.OpenFile(file.string());
  inspector.SetCurrentSheet(0);
  EXPECT_EQ(inspector.GetCellFormattedText(1, 1), u"25.6%");
  EXPECT_EQ(inspector.GetCellFormattedText(1, 2), u"2023-03-15");
  EXPECT_EQ(inspector.GetCellFormattedText(1, 3), u"1,234,567.89");
  EXPECT_EQ(inspector.GetCellFormattedText(1, 4), u"text");
  // GetCellText gives the general form, so the date cell shows its serial 45000 while the
  // formatted text shows "2023-03-15".
  EXPECT_EQ(inspector.GetCellText(1, 2), u"45000");
}

TEST(XlsxInspect, ZipThatIsNoWorkbookFailsWithTheFileNamed) {
  const fs::path file = XlsxFile("other.xlsx");
  // Python's zipfile module writes a valid zip that holds only readme.txt. The inspector must fail
  // with the prefix naming the file and keep its sheet list empty.
  testsupport::RunCommand(
      "/usr/bin/python3 -c \"import sys, zipfile; "
      "zipfile.ZipFile(sys.argv[1], 'w').writestr('readme.txt', 'hello')\" '" +
      file.string() + "'");
  TNativeExcelObject inspector;
  try {
    inspector.OpenFile(file.string());
    FAIL() << "no error";
  } catch (const TWorkbookError& e) {
    const std::string head = "Can not read file \"" + file.string() + "\" as Excel file: ";
    EXPECT_EQ(std::string(e.what()).substr(0, head.size()), head) << e.what();
  }
  EXPECT_TRUE(inspector.SheetList().empty());
}

}  // namespace
