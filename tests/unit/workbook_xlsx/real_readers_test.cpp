// Files we write, read back by real spreadsheet readers: openpyxl for every
// kind of content, LibreOffice for a smaller set.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "package_reader.h"
#include "private_home.h"
#include "real_readers.h"
#include "workbook/model/xls_workbook.h"
#include "workbook/workbook_file.h"

using namespace workbook;
namespace fs = std::filesystem;

namespace {

// Wraps s in single quotes for the shell; each embedded quote becomes '\'' (close, escaped quote,
// reopen), so it's turns into 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Every file lives in the shared private home folder under a fixed name, so a later write of the
// same name replaces an earlier one.
fs::path TempPath(const std::string& name) {
  return fs::path(testsupport::PrivateHome()) / name;
}

// The filename is set first because WriteWorkbookFile takes only the workbook; the path is
// returned for the reader.
std::string Write(TXLSWorkbook& wb, const std::string& name) {
  const std::string path = TempPath(name).string();
  wb.SetFilename(path);
  WriteWorkbookFile(wb);
  return path;
}

// Compares the reader's JSON dump with the expected JSON as values (so that
// 1 and 1.0 or key order do not matter) and prints both when they differ.
void ExpectSameJson(const std::string& actual, const std::string& expected) {
  // Both texts go through files rather than the command line, so quotes, newlines and the
  // 3000-character text need no shell escaping; only the two paths are quoted.
  const fs::path a = TempPath("actual.json");
  const fs::path e = TempPath("expected.json");
  std::ofstream(a) << actual;
  std::ofstream(e) << expected;
  // print adds a newline, hence the comparison with "same\n"; a Python error also leaves the
  // verdict different from that.
  const std::string verdict = testsupport::RunCommand(
      "/usr/bin/python3 -c \"import json,sys; a=json.load(open(sys.argv[1])); "
      "e=json.load(open(sys.argv[2])); print('same' if a==e else 'DIFFERENT')\" " +
      Quote(a.string()) + " " + Quote(e.string()));
  EXPECT_EQ(verdict, "same\n") << "actual:   " << actual << "\nexpected: " << expected;
}

// One sheet with every kind of value the model writes.
void FillKinds(TXLSWorksheet& s) {
  // Row 0 is the header; numbers and texts have 16 entries each and fill rows 1 to 16 of columns A
  // and B, texts[row - 1] pairing with that row's number.
  const char16_t* header[] = {u"Text", u"Number", u"Other"};
  for (int c = 0; c < 3; ++c) s.SetText(c, 0, header[c]);
  const double numbers[] = {
      42,  -7, 300,  -40000, 2147483647, 1234.5,           -19.99, 3.1416,
      0.1, 0,  -0.5, 1e20,   1.5e-6,     3.14159265358979, 1e-300, 123456789.123456789};
  const std::u16string texts[] = {u"plain",
                                  u"A&B <x> \"q\" 'a'",
                                  u" leading and trailing ",
                                  u"tab\there",
                                  u"two\nlines",
                                  u"Gr\u00FC\u00DFe \u20AC \u4E2D\u6587 \U0001F600",
                                  u"_x0041_",
                                  u"",
                                  u"x",
                                  u"\u00FF\u0100",
                                  u"=1+1",
                                  u"0042",
                                  u"\u00A0nbsp",
                                  u"long " + std::u16string(3000, u'y'),
                                  u"]]>",
                                  u"last"};
  int row = 1;
  for (double n : numbers) {
    s.SetText(0, row, texts[row - 1]);
    s.SetNumber(1, row, n);
    ++row;
  }
  // Column C holds booleans at rows 1 and 2 and the seven error codes at rows 3 to 9. It also has
  // a blank cell at row 12, which the reader reports as null like cells never set.
  s.SetBoolean(2, 1, true);
  s.SetBoolean(2, 2, false);
  const uint8_t errors[] = {errNull, errDiv0, errValue, errRef, errName, errNum, errNA};
  for (int i = 0; i < 7; ++i) s.SetError(2, 3 + i, errors[i]);
  s.SetBlank(2, 12, 0);
}

}  // namespace

// Three sheets: one with every value kind, one with no cells, and one whose name needs XML
// escaping and whose two cells lie far apart.
TEST(RealReaders, OpenpyxlReadsEveryKindOfValueAndTheSheetsInOrder) {
  TXLSWorkbook wb;
  wb.Sheet(0).SetName(u"Kinds");
  FillKinds(wb.Sheet(0));
  // Two new sheets go in at index 1, after Kinds, giving indexes 1 and 2.
  wb.InsertSheets(1, 2);
  wb.Sheet(1).SetName(u"Empty");
  wb.Sheet(2).SetName(u"A&B 'q' \u00C4\u20AC");
  // Column 3, row 4 is D5.
  wb.Sheet(2).SetText(3, 4, u"far");
  // Column index 27 makes the widest row 28 values and D5 makes 5 rows, so the expected grid of
  // this sheet is 5 by 28 with null wherever nothing was set.
  wb.Sheet(2).SetNumber(27, 0, 28);  // AB1
  const std::string path = Write(wb, "kinds.xlsx");

  // Values compare as JSON numbers: 123456789.123456789 has no exact double and is expected as its
  // nearest, 123456789.12345679. Texts such as =1+1 and 0042 stay text, and the long text is
  // spliced in by closing and reopening the raw string.
  ExpectSameJson(testsupport::ReadWorkbookJson(path), R"({"sheets": [
  {"name": "Kinds", "rows": [
    ["Text", "Number", "Other"],
    ["plain", 42, true],
    ["A&B <x> \"q\" 'a'", -7, false],
    [" leading and trailing ", 300, "#NULL!"],
    ["tab\there", -40000, "#DIV/0!"],
    ["two\nlines", 2147483647, "#VALUE!"],
    ["Grüße € 中文 😀", 1234.5, "#REF!"],
    ["_x0041_", -19.99, "#NAME?"],
    ["", 3.1416, "#NUM!"],
    ["x", 0.1, "#N/A"],
    ["ÿĀ", 0, null],
    ["=1+1", -0.5, null],
    ["0042", 1e20, null],
    ["\u00a0nbsp", 1.5e-6, null],
    ["long )" + std::string(3000, 'y') + R"(", 3.14159265358979, null],
    ["]]>", 1e-300, null],
    ["last", 123456789.12345679, null]]},
  {"name": "Empty", "rows": []},
  {"name": "A&B 'q' Ä€", "rows": [
    [null, null, null, null, null, null, null, null, null, null, null, null, null, null,
     null, null, null, null, null, null, null, null, null, null, null, null, null, 28],
    [null, null, null, null, null, null, null, null, null, null, null, null, null, null,
     null, null, null, null, null, null, null, null, null, null, null, null, null, null],
    [null, null, null, null, null, null, null, null, null, null, null, null, null, null,
     null, null, null, null, null, null, null, null, null, null, null, null, null, null],
    [null, null, null, null, null, null, null, null, null, null, null, null, null, null,
     null, null, null, null, null, null, null, null, null, null, null, null, null, null],
    [null, null, null, "far", null, null, null, null, null, null, null, null, null, null,
     null, null, null, null, null, null, null, null, null, null, null, null, null, null]]}
]})");
}

// Enough rows for string positions beyond 16 bits and for a sheet part that is
// deflated in several pieces.
TEST(RealReaders, OpenpyxlReadsALargeSheet) {
  // 70,000 rows, each with a distinct "row N" text, put more than 65,536 strings in the shared
  // table.
  constexpr int kRows = 70000;
  TXLSWorkbook wb;
  TXLSWorksheet& sheet = wb.Sheet(0);
  // Each row holds its own text, a multiple of 0.25 and one of two repeated texts; quarters are
  // exact in binary, so Python's == on b can hold.
  for (int row = 0; row < kRows; ++row) {
    const std::string text = "row " + std::to_string(row);
    sheet.SetText(0, row, std::u16string(text.begin(), text.end()));
    sheet.SetNumber(1, row, row * 0.25);
    sheet.SetText(2, row, row % 2 ? u"odd" : u"even");
  }
  // Guards the premise: with 65,536 or fewer entries the test would not reach string indexes
  // beyond 16 bits.
  ASSERT_GT(wb.SST().Count(), 65536u);
  const std::string path = Write(wb, "large.xlsx");
  // The script streams the sheet in read-only mode and asserts every row; a failed assert ends it
  // before the count is printed, so the output check fails.
  const std::string script =
      "import openpyxl,sys\n"
      "ws = openpyxl.load_workbook(sys.argv[1], read_only=True).worksheets[0]\n"
      "n = 0\n"
      "for r, (a, b, c) in enumerate(ws.iter_rows(values_only=True)):\n"
      "    assert a == 'row %d' % r and b == r * 0.25 and c == ('odd' if r % 2 else 'even'), (r, "
      "a, b, c)\n"
      "    n += 1\n"
      "print(n)\n";
  std::ofstream(TempPath("check_large.py")) << script;
  EXPECT_EQ(testsupport::RunCommand("/usr/bin/python3 " +
                                    Quote(TempPath("check_large.py").string()) + " " + Quote(path)),
            std::to_string(kRows) + "\n");
}

// LibreOffice decodes the OOXML escapes of characters XML cannot carry, so it
// shows what was stored; openpyxl leaves them as they are.
TEST(RealReaders, LibreOfficeConvertsTheSheetsToTheSameValues) {
  TXLSWorkbook wb;
  TXLSWorksheet& first = wb.Sheet(0);
  first.SetName(u"First");
  first.SetText(0, 0, u"Name");
  first.SetText(1, 0, u"Value");
  first.SetText(0, 1, u"bell\u0007and\u001Fus");
  first.SetNumber(1, 1, 1234.5);
  first.SetText(0, 2, u"_x0041_ literal");
  first.SetNumber(1, 2, -0.25);
  first.SetText(0, 3, u"A&B \u00C4\u20AC");
  first.SetNumber(1, 3, 42);
  first.SetBoolean(2, 3, true);
  wb.InsertSheets(1, 1);
  wb.Sheet(1).SetName(u"Second");
  wb.Sheet(1).SetNumber(26, 1, 7);  // AA2
  const std::string path = Write(wb, "office.xlsx");

  // CSV files go to their own folder, and LibreOffice runs with a fresh HOME folder so it keeps
  // its user settings there.
  const fs::path out = TempPath("office-csv");
  fs::create_directories(out);
  const fs::path home = TempPath("office-home");
  fs::create_directories(home);
  // The filter options ask for one CSV per sheet, named after the book and the sheet, which the
  // checks below open as office-First.csv and office-Second.csv.
  testsupport::RunCommand("HOME=" + Quote(home.string()) +
                          " libreoffice --headless --convert-to "
                          "'csv:Text - txt - csv (StarCalc):44,34,76,1,,1033,false,true,false,"
                          "false,false,-1' --outdir " +
                          Quote(out.string()) + " " + Quote(path));
  // Reads a whole file in binary so line ends and control bytes arrive unchanged; a missing file
  // gives an empty string and fails the comparison.
  auto read = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  // Each row has three fields because column C holds the boolean on row 4. The bell and unit
  // separator come back as raw bytes, the literal _x0041_ stays as typed, and Ä€ is UTF-8.
  EXPECT_EQ(read(out / "office-First.csv"),
            "Name,Value,\n"
            "bell\aand\x1Fus,1234.5,\n"
            "_x0041_ literal,-0.25,\n"
            "A&B \xC3\x84\xE2\x82\xAC,42,TRUE\n");
  // AA2 is column 26 of row 1: the first line is 27 empty fields, and the second is 26 empty
  // fields followed by 7.
  EXPECT_EQ(read(out / "office-Second.csv"),
            std::string(26, ',') + "\n" + std::string(26, ',') + "7\n");
}

// A package named .xlsm must declare a macro-enabled workbook, or spreadsheet
// programs refuse the file under that name; .xlsx keeps the plain type.
TEST(RealReaders, XlsmFileDeclaresAMacroEnabledWorkbook) {
  // The upper-case .XLSM spelling requires the writer to recognise the extension in capitals; the
  // .xlsx run checks that the plain type is kept.
  for (const std::string name : {"book.XLSM", "book.xlsx"}) {
    TXLSWorkbook wb;
    wb.Sheet(0).SetName(u"Data");
    wb.Sheet(0).SetNumber(0, 0, 7);
    const std::string path = Write(wb, name);
    // Only the content-types part is searched for the macro-enabled main type.
    const std::string types =
        xlsxtest::EntryText(xlsxtest::ReadEntries(path), "[Content_Types].xml");
    const bool macro = name.ends_with(".XLSM");
    EXPECT_EQ(
        types.find("application/vnd.ms-excel.sheet.macroEnabled.main+xml") != std::string::npos,
        macro)
        << name;
    // Both files must still read back with the same one sheet and value.
    ExpectSameJson(testsupport::ReadWorkbookJson(path),
                   R"({"sheets": [{"name": "Data", "rows": [[7]]}]})");
  }
}
