// Workbooks written as xls are read back by real readers: xlrd for every
// case, LibreOffice for a smaller set, the `file` tool and an independent
// property-set decoder for the document properties.
#include <gtest/gtest.h>

#include "real_readers.h"
#include "workbook/base/workbook_error.h"
#include "workbook/model/xls_workbook.h"
#include "workbook/workbook_file.h"
#include "xls_test_support.h"

using namespace workbook;
using namespace xlstest;
namespace fs = std::filesystem;

namespace {

// The directory of this test's sources, reached from the test-support directory; it holds
// dump_property_sets.py.
std::string TestDir() {
  return std::string(TARVELO_TEST_SUPPORT_DIR) + "/../unit/workbook_xls";
}

// Three sheets with every kind of cell the program writes.
void FillMixed(TXLSWorkbook& wb) {
  // Together with the sheet the new workbook already has, inserting two at index 1 gives three
  // sheets: Data, Отчет and A&B.
  wb.InsertSheets(1, 2);
  TXLSWorksheet& data = wb.Sheet(0);
  data.SetName(u"Data");
  const char16_t* header[] = {u"ID", u"Name", u"Amount", u"Flag"};
  for (int c = 0; c < 4; ++c) data.SetText(c, 0, header[c]);
  data.SetNumber(0, 1, 1);
  data.SetText(1, 1, u"Ωmega");
  data.SetNumber(2, 1, 1234.5);
  data.SetBoolean(3, 1, true);
  data.SetNumber(0, 2, 2);
  // An empty text stays a text cell. xlrd reads it back as "" and LibreOffice as an empty field.
  data.SetText(1, 2, u"");
  data.SetNumber(2, 2, -0.25);
  data.SetBoolean(3, 2, false);
  data.SetNumber(0, 3, 3);
  data.SetText(1, 3, u"semi;colon");
  data.SetNumber(2, 3, 3.14159265358979);
  data.SetError(3, 3, errDiv0);
  // A blank cell carries only its format, XF 16. xlrd shows it as null and LibreOffice as an empty
  // field.
  data.SetBlank(0, 4, 16);
  // 2147483647 is the largest 32-bit signed integer; it and 1e-9 must come back exact through both
  // readers.
  data.SetNumber(1, 4, 2147483647);
  data.SetNumber(2, 4, 1e-9);
  wb.Sheet(1).SetName(u"Отчет");
  wb.Sheet(1).SetText(0, 0, u"a");
  wb.Sheet(1).SetNumber(1, 1, 42);
  // A&B gets no cells, so xlrd lists it with no rows.
  wb.Sheet(2).SetName(u"A&B");
}

}  // namespace

TEST(XlsRealReaders, XlrdReadsValuesTypesAndSheetsInOrder) {
  auto wb = NewXlsWorkbook("mixed.xls");
  FillMixed(*wb);
  WriteWorkbookFile(*wb);
  // xlrd reads every number as a float and pads short rows with null. It gives the errDiv0 cell as
  // "#ERR7".
  EXPECT_EQ(
      XlrdJson(wb->Filename()),
      R"({"sheets": [{"name": "Data", "rows": [["ID", "Name", "Amount", "Flag"], )"
      R"([1.0, "Ωmega", 1234.5, true], [2.0, "", -0.25, false], )"
      R"([3.0, "semi;colon", 3.14159265358979, "#ERR7"], [null, 2147483647.0, 1e-09, null]]}, )"
      R"({"name": "Отчет", "rows": [["a", null], [null, 42.0]]}, {"name": "A&B", "rows": []}]})");
}

TEST(XlsRealReaders, LibreOfficeConvertsWhatWeWrote) {
  auto wb = NewXlsWorkbook("mixed_lo.xls");
  FillMixed(*wb);
  WriteWorkbookFile(*wb);
  const fs::path out = TempPath("lo");
  fs::create_directories(out);
  // The command runs inside the output directory with a 300-second limit; the expected CSV holds
  // the Data sheet alone.
  testsupport::RunCommand("cd '" + out.string() +
                          "' && timeout 300 libreoffice --headless --convert-to "
                          "'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir '" +
                          out.string() + "' '" + wb->Filename() + "'");
  const auto csv = ReadAll(out / "mixed_lo.csv");
  EXPECT_EQ(std::string(csv.begin(), csv.end()),
            // Texts come quoted, numbers, booleans (as 1/0) and blanks bare.
            "\"ID\",\"Name\",\"Amount\",\"Flag\"\n"
            "1,\"Ωmega\",1234.5,1\n"
            "2,,-0.25,0\n"
            "3,\"semi;colon\",3.14159265358979,\"#DIV/0!\"\n"
            ",2147483647,0.000000001,\n");
}

TEST(XlsRealReaders, RowsBeyondTheFormatsLimitAreSkipped) {
  auto wb = NewXlsWorkbook("70000.xls");
  // The 70000 rows run past row 65535. xlrd must see exactly 65536 rows, the last holding 65535 +
  // 1, and one column, since the text at column 300 lies past column 255.
  for (int r = 0; r < 70000; ++r) wb->Sheet(0).SetNumber(0, r, r + 1);
  wb->Sheet(0).SetText(300, 5, u"far right");
  WriteWorkbookFile(*wb);
  EXPECT_EQ(Python("import sys, xlrd\n"
                   "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                   "print(s.nrows, s.ncols, s.cell_value(0, 0), s.cell_value(65535, 0))\n",
                   wb->Filename()),
            "65536 1 1.0 65536.0\n");
}

TEST(XlsRealReaders, DocumentPropertiesOfTheBuiltInWorkbook) {
  auto wb = NewXlsWorkbook("props.xls");
  WriteWorkbookFile(*wb);
  // Each listed part must appear in the `file` tool's summary of the built-in workbook's
  // properties.
  const std::string file = testsupport::RunCommand("file -b '" + wb->Filename() + "'");
  for (const char* part :
       {"Code page: 1252", "Author:             ,", "Name of Creating Application: Microsoft Excel",
        "Create Time/Date: Tue Mar 19 16:38:19 2013", "Security: 0"})
    EXPECT_NE(file.find(part), std::string::npos) << part << " in " << file;
  // dump_property_sets.py decodes both property streams apart from the writer. Its whole listing
  // of sections, sizes and properties, in stored order, is compared as text.
  EXPECT_EQ(testsupport::RunCommand("/usr/bin/python3 " + TestDir() + "/dump_property_sets.py '" +
                                    wb->Filename() + "'"),
            "SummaryInformation section 0 e0859ff2f94f6810ab9108002b27b3d9 size 156\n"
            "  1: I2 1252\n"
            "  4: LPSTR '            '\n"
            "  8: LPSTR '            '\n"
            "  18: LPSTR 'Microsoft Excel'\n"
            "  12: FILETIME 0x01CE24C02990CF80\n"
            "  19: I4 0x00000000\n"
            "DocumentSummaryInformation section 0 02d5cdd59c2e1b10939708002b2cf9ae size 216\n"
            "  1: I2 1252\n"
            "  15: LPSTR 'Microsoft Corporation'\n"
            "  11: BOOL 0\n"
            "  16: BOOL 0\n"
            "  19: BOOL 0\n"
            "  22: BOOL 0\n"
            "  23: I4 0x0008106A\n"
            "  12: [LPSTR 'Worksheets', I4 0x00000001]\n"
            "  13: [LPSTR 'Sheet1']\n"
            "DocumentSummaryInformation section 1 05d5cdd59c2e1b10939708002b2cf9ae size 152\n"
            "  0: DICT 2=_PID_GUID\n"
            "  1: I2 1252\n"
            "  2: BLOB '{5E3A9C17-2B84-4D6F-A1C9-7F0E62B4D835}'\n");
}

TEST(XlsRealReaders, FailedWriteLeavesThePreviousFile) {
  auto wb = NewXlsWorkbook("keep.xls");
  wb->Sheet(0).SetText(0, 0, u"first");
  WriteWorkbookFile(*wb);
  wb->Sheet(0).SetText(0, 0, u"second");
  wb->Sheet(0).SetError(1, 0, 0x63);  // not an error code: writing fails
  EXPECT_THROW(WriteWorkbookFile(*wb), TWorkbookError);
  // xlrd still reads "first", so the failed write left the existing file as it was.
  EXPECT_EQ(XlrdJson(wb->Filename()), R"({"sheets": [{"name": "Sheet1", "rows": [["first"]]}]})");
  // Counting entries whose name contains "keep.xls" shows the failed write left no side file next
  // to it.
  int files = 0;
  for (const auto& e : fs::directory_iterator(fs::path(wb->Filename()).parent_path()))
    files += e.path().filename().string().find("keep.xls") != std::string::npos;
  EXPECT_EQ(files, 1);
}

TEST(XlsRealReaders, SwitchingToXlsLoadsTheBuiltInStyles) {
  TXLSWorkbook wb;
  // The default workbook is not xls. The cell set here is dropped when the version changes, and
  // the xwVersionClearsData warning reports that.
  wb.Sheet(0).SetNumber(0, 0, 1);
  SetWorkbookVersion(wb, xvExcel97);
  EXPECT_EQ(wb.Version(), xvExcel97);
  EXPECT_TRUE(wb.Errors().Has(xwVersionClearsData));
  ASSERT_EQ(wb.SheetCount(), 1);
  EXPECT_EQ(wb.Sheet(0).Name(), u"Sheet1");
  EXPECT_TRUE(wb.Sheet(0).Cells().IsEmpty());
  const auto& styles = wb.StyleSheet();
  // The built-in xls styles are 4 fonts with Arial 10 first, 8 number formats with the listed ids,
  // 21 XFs in style and cell lists together, and 6 cell styles.
  ASSERT_EQ(styles.Fonts.size(), 4u);
  EXPECT_EQ(styles.Fonts[0].Name, "Arial");
  EXPECT_EQ(styles.Fonts[0].Size, 10);
  std::vector<int> ids;
  for (const auto& [id, code] : styles.NumberFormats) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<int>{5, 6, 7, 8, 41, 42, 43, 44}));
  EXPECT_EQ(styles.StyleXFs.size() + styles.CellXFs.size(), 21u);
  EXPECT_EQ(styles.CellStyles.size(), 6u);
  // Switching back to xvExcel2007 still works after the xls styles were loaded.
  SetWorkbookVersion(wb, xvExcel2007);
  EXPECT_EQ(wb.Version(), xvExcel2007);
}
