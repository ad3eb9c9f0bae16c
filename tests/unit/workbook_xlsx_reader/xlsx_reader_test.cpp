// The xlsx reader: workbooks we wrote read back cell for cell and written
// again unchanged; packages with the shapes other writers produce (inline
// strings, rich text, formulas with cached results, missing references,
// Strict names); files written by openpyxl and by real spreadsheet programs
// keep their sheets and values through a read and a rewrite (compared with
// openpyxl); damaged packages end in the reader's error messages.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "peer_corpus.h"
#include "reader_test_support.h"
#include "real_readers.h"
#include "workbook/base/text_util.h"
#include "workbook/base/workbook_error.h"
#include "workbook/model/xls_workbook.h"
#include "workbook/workbook_file.h"
#include "workbook/xlsx/xlsx_reader.h"
#include "workbook/zip/zip_reader.h"

using namespace workbook;
using namespace xlsxreadtest;
namespace fs = std::filesystem;

namespace {

// The transitional main namespace; the Strict test below rewrites every occurrence of it.
const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// before goes ahead of sheetData, where a worksheet keeps elements such as dimension and cols.
std::string Sheet(const std::string& data, const std::string& before = "") {
  return "<worksheet xmlns=\"" + kMain + "\">" + before + "<sheetData>" + data +
         "</sheetData></worksheet>";
}

std::string Sst(const std::string& items) {
  return "<sst xmlns=\"" + kMain + "\">" + items + "</sst>";
}

// An empty result means the read succeeded; an exception of any other type escapes and fails the
// test instead.
std::string ReadError(const Parts& parts) {
  TXLSWorkbook wb;
  try {
    ReadXlsxBytes(wb, BuildZip(parts));
  } catch (const TWorkbookError& e) {
    return e.what();
  }
  return "";
}

// The tests count only the output same followed by a newline as agreement between the two files.
std::string Compare(const fs::path& original, const fs::path& rewritten) {
  const std::string script =
      std::string(TARVELO_TEST_SUPPORT_DIR) + "/../unit/workbook_xlsx_reader/compare_workbooks.py";
  return testsupport::RunCommand("/usr/bin/python3 '" + script + "' '" + original.string() + "' '" +
                                 rewritten.string() + "'");
}

// col and row are zero-based: (0, 199) is A200.
std::string Utf8(const TXLSWorksheet& sheet, int col, int row) {
  return ToUtf8(sheet.GetAsText(col, row));
}

// Every part of a package but the core properties, which carry the time of writing.
std::map<std::string, std::string> PartsOf(const fs::path& path) {
  // A map keyed by entry name, so two packages compare equal whatever order their entries were
  // written in.
  const TZipReader zip = TZipReader::OpenFile(path.string());
  std::map<std::string, std::string> parts;
  for (const TZipEntry& e : zip.Entries())
    if (e.Name != "docProps/core.xml") parts[e.Name] = zip.Read(e);
  return parts;
}

}  // namespace

TEST(XlsxReader, WorkbookWeWroteReadsBackAndIsWrittenAgainUnchanged) {
  TXLSWorkbook wb;
  wb.SetFilename(TempPath("own.xlsx").string());
  // A second cell format using format 10 and a custom format 164 give the style tables something
  // to compare after the read.
  TXc12XF percent;
  percent.NumFmtId = 10;
  wb.StyleSheet().CellXFs.push_back(percent);
  wb.StyleSheet().NumberFormats[164] = "0.000\" m\"";
  TXLSWorksheet& first = wb.Sheet(0);
  first.SetName(u"A&B");
  // Values at the edges of number output: very large, very small, negative and zero.
  const std::vector<double> numbers = {42, 1234.5, 0.25, -7, 1e20, 3.14159265358979, 1e-9, 0};
  for (size_t i = 0; i < numbers.size(); ++i) first.SetNumber(0, int(i), numbers[i]);
  // Texts that need escaping in XML, a control character, edge spaces, a character outside the
  // basic plane and a literal shaped like an _xHHHH_ escape.
  const std::vector<std::u16string> texts = {u"_x0041_",
                                             u"\x01"
                                             u"ctl\ttab",
                                             u" lead ",
                                             u"A&B<\"'>",
                                             u"Жук 🙂",
                                             u"line\nbreak"};
  for (size_t i = 0; i < texts.size(); ++i) first.SetText(1, int(i), texts[i]);
  first.SetBoolean(2, 0, true);
  first.SetBoolean(2, 1, false);
  first.SetError(2, 2, errDiv0);
  first.SetNumber(2, 3, 0.125, 1);
  first.SetBlank(2, 4, 1);
  first.SetNumber(16383, 1048575, 1);  // the last cell of a sheet
  first.Columns.push_back({1, 3, 20.5, -1, false, true});
  TRowAttributes tall;
  tall.Height = 600;
  tall.CustomHeight = true;
  first.Cells().SetRowAttributes(2, tall);
  // Thirty sheets after the first make 31 in all, the count checked after the read.
  wb.InsertSheets(1, 30);
  for (int s = 1; s <= 30; ++s)
    for (int r = 0; r < 20; ++r) wb.Sheet(s).SetText(r % 3, r, u"s" + FromUtf8(std::to_string(s)));
  wb.Sheet(5).State = TSheetState::Hidden;
  wb.Sheet(6).SetName(u"_x0041_ <x>");
  WriteWorkbookFile(wb);

  TXLSWorkbook back;
  back.SetFilename(wb.Filename());
  ReadWorkbookFile(back);
  EXPECT_EQ(back.Version(), xvExcel2007);
  ASSERT_EQ(back.SheetCount(), 31);
  EXPECT_EQ(back.Sheet(0).Name(), u"A&B");
  EXPECT_EQ(back.Sheet(5).State, TSheetState::Hidden);
  EXPECT_EQ(back.Sheet(6).Name(), u"_x0041_ <x>");
  // Walks every cell of the written workbook and expects the same kind, format and text in the
  // read one; cells found only in the read workbook are not looked for.
  for (int s = 0; s < 31; ++s) {
    wb.Sheet(s).Cells().ForEachRow([&](const TRowView& row) {
      TRowReader reader = row.Cells();
      TCell cell, read;
      while (reader.Next(cell)) {
        SCOPED_TRACE(std::to_string(s) + ":" + std::to_string(cell.Col) + "," +
                     std::to_string(row.Row));
        ASSERT_TRUE(back.Sheet(s).Cells().Get(cell.Col, row.Row, read));
        EXPECT_EQ(read.Kind(), cell.Kind());
        EXPECT_EQ(read.Format, cell.Format);
        EXPECT_EQ(back.Sheet(s).GetAsText(cell.Col, row.Row),
                  wb.Sheet(s).GetAsText(cell.Col, row.Row));
      }
    });
  }
  // Pins the exact text, which the loop above only compares between the two workbooks.
  EXPECT_EQ(Utf8(back.Sheet(0), 1, 0), "_x005F_x0041_");  // the table's form of "_x0041_"
  ASSERT_NE(back.Sheet(0).Cells().RowAttributes(2), nullptr);
  EXPECT_EQ(*back.Sheet(0).Cells().RowAttributes(2), tall);
  EXPECT_EQ(back.StyleSheet().NumberFormats, wb.StyleSheet().NumberFormats);
  EXPECT_EQ(back.StyleSheet().CellXFs, wb.StyleSheet().CellXFs);
  EXPECT_EQ(back.Properties().Created, wb.Properties().Created);

  // Rewriting what was read must give the same parts as the first write; only docProps/core.xml,
  // which PartsOf drops, may differ.
  back.SetFilename(TempPath("own_again.xlsx").string());
  WriteWorkbookFile(back);
  EXPECT_EQ(PartsOf(back.Filename()), PartsOf(wb.Filename()));
}

// Cells as other writers put them: no references, inline and rich text,
// formulas with their cached results, ISO dates, escapes; a declared
// dimension far beyond the cells.
TEST(XlsxReader, CellShapesOfOtherWriters) {
  // Cells without r take the next column and rows without r the next row: the first row fills A1
  // to C1, the second starts at C2 and runs to G2, and the row after row 5 is row 6.
  const std::string sheet = Sheet(
      "<row><c><v>1</v></c><c t=\"inlineStr\"><is><t>inline</t></is></c>"
      "<c t=\"s\"><v>0</v></c></row>"
      "<row><c r=\"C2\" t=\"str\"><f>A1&amp;\"x\"</f><v>1x</v></c><c><f>A1*2</f><v>2</v></c>"
      "<c t=\"b\"><f>TRUE()</f><v>1</v></c><c t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"
      "<c><f>NOW()</f></c></row>"
      "<row r=\"5\"><c r=\"B5\" t=\"d\"><v>2021-03-04T06:00:00</v></c>"
      "<c t=\"inlineStr\"><is><r><t>ri</t></r><r><rPr><b/></rPr><t>ch</t></r>"
      "<rPh sb=\"0\" eb=\"1\"><t>PHONETIC</t></rPh></is></c></row>"
      "<row><c r=\"A6\" t=\"s\"><v>1</v></c><c t=\"inlineStr\"><is><t>_x0041__x005F_x0042_</t>"
      "</is></c><c t=\"s\"><v>2</v></c></row>"
      // Descending columns and a place given twice: the later cell wins.
      "<row r=\"8\"><c r=\"C8\"><v>3</v></c><c r=\"A8\"><v>1</v></c>"
      "<c r=\"B8\" t=\"inlineStr\"><is><t>old</t></is></c><c r=\"B8\"><v>2</v></c></row>",
      "<dimension ref=\"A1:XFD1048576\"/>");
  // Three shared strings: plain, two runs plus a phonetic run, and a tab written as an escape; a
  // cell with t="s" picks one by index from zero.
  const std::string sst =
      Sst("<si><t>shared</t></si>"
          "<si><r><t xml:space=\"preserve\">rich </t></r><r><rPr><i/></rPr><t>text</t></r>"
          "<rPh sb=\"0\" eb=\"1\"><t>ignored</t></rPh></si>"
          "<si><t>tab_x0009_</t></si>");
  const fs::path path = TempPath("shapes.xlsx");
  WriteAll(path, BuildZip(MinimalPackage({sheet}, sst)));

  TXLSWorkbook wb;
  wb.SetFilename(path.string());
  ReadWorkbookFile(wb);
  TXLSWorksheet& s = wb.Sheet(0);
  // Entries are column, row and text, zero-based. The ISO date 2021-03-04T06:00 reads as serial
  // 44259.25, six hours being a quarter day; NOW() with no cached value reads as empty; rich runs
  // join into one text and phonetic runs are dropped.
  const std::vector<std::tuple<int, int, std::string>> expected = {
      {0, 0, "1"},        {1, 0, "inline"}, {2, 0, "shared"},    {2, 1, "1x"},
      {3, 1, "2"},        {4, 1, "TRUE"},   {5, 1, "#DIV/0!"},   {6, 1, ""},
      {1, 4, "44259.25"}, {2, 4, "rich"},   {0, 5, "rich text"}, {1, 5, "A_x005F_x0042_"},
      {2, 5, "tab\t"},    {0, 7, "1"},      {1, 7, "2"},         {2, 7, "3"}};
  for (const auto& [col, row, text] : expected)
    EXPECT_EQ(Utf8(s, col, row), text) << col << "," << row;
  // The declared A1:XFD1048576 is not used; the dimension comes from the cells that were read.
  const TXLSDimension& d = s.CalculateDimension();
  EXPECT_EQ(d, (TXLSDimension{0, 7, 0, 5}));
  // B8 is first an inline text and then the number 2, so the text's shared-string slot is freed
  // exactly once.
  EXPECT_EQ(wb.SST().FreedCount(), 1u);  // "old", replaced

  // Another reader sees the same values in the file written from them (as a
  // new package: the one read lacks the content types another reader needs,
  // and an update would keep it so).
  wb.SetPackageState(nullptr);
  wb.SetFilename(TempPath("shapes_rewritten.xlsx").string());
  WriteWorkbookFile(wb);
  // B6 shows the _x005F_ escape becoming a literal underscore, so _x0042_ stays text after the
  // leading A is decoded.
  EXPECT_EQ(Python(R"(import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
print([ws[r].value for r in ('A1','B1','C1','C2','D2','E2','F2','G2','B5','C5','A6','B6','C6')])
)",
                   {wb.Filename()}),
            "[1, 'inline', 'shared', '1x', 2, True, '#DIV/0!', None, 44259.25, 'rich', "
            "'rich text', 'A_x0042_', 'tab\\t']\n");
}

TEST(XlsxReader, StrictNamesAndStylesOfAFileWeDidNotWrite) {
  const std::string strictMain = "http://purl.oclc.org/ooxml/spreadsheetml/main";
  const std::string strictRel = "http://purl.oclc.org/ooxml/officeDocument/relationships";
  // Built as a transitional package and turned into Strict below. C2 names cell format 9, although
  // only two exist, and the second format names border 5, although only one border exists.
  Parts parts = MinimalPackage(
      {Sheet(
          "<row r=\"2\"><c r=\"B2\" s=\"1\"><v>0.5</v></c><c r=\"C2\" s=\"9\"><v>7</v></c></row>",
          "<cols><col min=\"2\" max=\"2\" width=\"30\" customWidth=\"1\"/></cols>")},
      "",
      "<styleSheet xmlns=\"" + kMain +
          "\"><numFmts count=\"1\"><numFmt numFmtId=\"170\" formatCode=\"0.0%\"/></numFmts>"
          "<fonts><font><b/><sz val=\"12\"/><name val=\"Arial\"/></font></fonts>"
          "<fills><fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFF0000\"/>"
          "</patternFill></fill><fill><gradientFill/></fill></fills>"
          "<borders><border><left style=\"thin\"><color indexed=\"8\"/></left></border></borders>"
          "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"170\" fontId=\"0\" fillId=\"1\" "
          "borderId=\"5\"><alignment horizontal=\"center\" wrapText=\"1\"/></xf></cellXfs>"
          "</styleSheet>");
  // Replaces every occurrence in every part; the package relationships and content types
  // namespaces are different strings and stay as they are. No replacement contains the text
  // searched for, so the inner loop ends.
  for (auto& [name, text] : parts) {
    for (const auto& [from, to] :
         {std::pair{kMain, strictMain},
          std::pair{
              std::string("http://schemas.openxmlformats.org/officeDocument/2006/relationships"),
              strictRel}})
      for (size_t at; (at = text.find(from)) != std::string::npos;)
        text.replace(at, from.size(), to);
  }
  TXLSWorkbook wb;
  ReadXlsxBytes(wb, BuildZip(parts));
  ASSERT_EQ(wb.SheetCount(), 1);
  TCell cell;
  ASSERT_TRUE(wb.Sheet(0).Cells().Get(1, 1, cell));
  EXPECT_EQ(cell.Format, 1);
  ASSERT_TRUE(wb.Sheet(0).Cells().Get(2, 1, cell));
  EXPECT_EQ(cell.Format, -1);  // no such cell format
  const TXc12DataStyleSheet& st = wb.StyleSheet();
  EXPECT_EQ(st.NumberFormats.at(170), "0.0%");
  ASSERT_EQ(st.Fonts.size(), 1u);
  EXPECT_TRUE(st.Fonts[0].Bold);
  EXPECT_EQ(st.Fonts[0].Name, "Arial");
  // The gradient fill counts as well, so fillId 1 in the second cell format refers to it.
  ASSERT_EQ(st.Fills.size(), 2u);
  EXPECT_EQ(st.Fills[0].PatternType, "solid");
  EXPECT_EQ(st.Fills[0].Foreground, (TXc12Color{TXc12Color::Rgb, 0xFFFF0000, 0}));
  EXPECT_EQ(st.Borders[0].Left.Style, "thin");
  ASSERT_EQ(st.CellXFs.size(), 2u);
  EXPECT_EQ(st.CellXFs[1].NumFmtId, 170);
  EXPECT_EQ(st.CellXFs[1].FillId, 1);
  EXPECT_EQ(st.CellXFs[1].BorderId, 0);  // border 5 does not exist
  EXPECT_EQ(st.CellXFs[1].Horizontal, "center");
  EXPECT_TRUE(st.CellXFs[1].WrapText);
  ASSERT_EQ(wb.Sheet(0).Columns.size(), 1u);
  EXPECT_EQ(wb.Sheet(0).Columns[0].Width, 30);

  // openpyxl sees the format on the rewritten file.
  wb.SetFilename(TempPath("strict_rewritten.xlsx").string());
  WriteWorkbookFile(wb);
  EXPECT_EQ(Python(R"(import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
c = ws['B2']
print(c.value, c.number_format, c.font.b, c.alignment.horizontal, ws.column_dimensions['B'].width)
)",
                   {wb.Filename()}),
            "0.5 0.0% True center 30.0\n");
}

TEST(XlsxReader, WorkbookWrittenByOpenpyxlKeepsItsSheetsAndValues) {
  const fs::path original = TempPath("openpyxl.xlsx");
  // The script writes a header row and then rows for ids 1 to 199, so id 199 sits in row 200,
  // which is zero-based row 199 below.
  Python(R"(import sys, datetime, openpyxl
from openpyxl.styles import Font
wb = openpyxl.Workbook()
ws = wb.active
ws.title = 'Data & more'
ws.append(['id', 'name', 'when', 'ok', 'ratio'])
for i in range(1, 200):
    ws.append([i, 'name %d <&>' % i, datetime.datetime(2020, 1, 1) + datetime.timedelta(days=i, hours=i % 24),
               i % 2 == 0, i / 7])
ws['F1'] = '=A2*2'
ws['A1'].font = Font(bold=True)
ws['E2'].number_format = '0.00%'
ws.column_dimensions['B'].width = 40
ws.row_dimensions[3].height = 30
hidden = wb.create_sheet('Hidden')
hidden['C3'] = 'secret\nline'
hidden.sheet_state = 'hidden'
wb.create_sheet('Empty')
wb.save(sys.argv[1])
)",
         {original.string()});
  TXLSWorkbook wb;
  wb.SetFilename(original.string());
  ReadWorkbookFile(wb);
  // The sheets are Data & more, Hidden and Empty; the empty sheet must still be counted.
  ASSERT_EQ(wb.SheetCount(), 3);
  EXPECT_EQ(wb.Sheet(0).Name(), u"Data & more");
  EXPECT_EQ(wb.Sheet(1).State, TSheetState::Hidden);
  EXPECT_EQ(Utf8(wb.Sheet(0), 0, 199), "199");
  wb.SetFilename(TempPath("openpyxl_rewritten.xlsx").string());
  WriteWorkbookFile(wb);
  EXPECT_EQ(Compare(original, wb.Filename()), "same\n");
}

// Every xlsx and xlsm file of the peers: those openpyxl reads keep their
// worksheets (names, order, states, values) through our read and rewrite;
// the others (encrypted, not a package) fail with TWorkbookError.
TEST(XlsxReader, PeerWorkbooksKeepTheirSheetsThroughARewrite) {
  SKIP_WITHOUT_PEER_CORPUS();
  // file \t readable \t name \x1f state \x1e name \x1f state ...
  std::istringstream list(Python(R"(import json, sys
for e in json.load(open(sys.argv[1])):
    if not e['file'].endswith(('.xlsx', '.xlsm')):
        continue
    ok = e['reader_verdict'].startswith('ok')
    sheets = [s['name'] + '\x1f' + s['vis'] for s in e['structure_sheets'] if s['type'] == 'worksheet']
    print(e['file'] + '\t' + ('1' if ok else '0') + '\t' + '\x1e'.join(sheets))
)",
                                 {Peer("EXPECTED.json").string()}));
  std::string line;
  int read = 0, refused = 0;
  // Each line names a peer file, a flag for whether it must be read, and its worksheets with their
  // states.
  while (std::getline(list, line)) {
    std::istringstream fields(line);
    std::string file, ok, sheets;
    std::getline(fields, file, '\t');
    std::getline(fields, ok, '\t');
    std::getline(fields, sheets, '\t');
    SCOPED_TRACE(file);
    TXLSWorkbook wb;
    wb.SetFilename(Peer(file).string());
    // Files flagged 0 must fail with TWorkbookError; an exception of another type fails the
    // expectation.
    if (ok != "1") {
      EXPECT_THROW(ReadWorkbookFile(wb), TWorkbookError);
      ++refused;
      continue;
    }
    ASSERT_NO_THROW(ReadWorkbookFile(wb));
    EXPECT_EQ(wb.Version(), xvExcel2007);
    std::string names;
    for (int i = 0; i < wb.SheetCount(); ++i) {
      const TSheetState state = wb.Sheet(i).State;
      // Builds the list in the manifest's form so the two strings can be compared whole.
      names += (i ? "\x1e" : "") + ToUtf8(wb.Sheet(i).Name()) + "\x1f" +
               (state == TSheetState::Visible  ? "visible"
                : state == TSheetState::Hidden ? "hidden"
                                               : "veryhidden");
    }
    std::string expectedNames = sheets;  // states as the manifest writes them
    // The manifest writes veryHidden, whose length is 10; the lowercase form matches the names
    // built above.
    for (size_t at; (at = expectedNames.find("veryHidden")) != std::string::npos;)
      expectedNames.replace(at, 10, "veryhidden");
    EXPECT_EQ(names, expectedNames);
    // The rewrite lands under peer_ plus the stem with .xlsx, so an .xlsm peer is also rewritten
    // as .xlsx.
    wb.SetFilename(TempPath("peer_" + fs::path(file).stem().string() + ".xlsx").string());
    ASSERT_NO_THROW(WriteWorkbookFile(wb));
    if (file == "calamine_strict_iso_paths.xlsx") {
      // openpyxl reads no sheet of a Strict file; our rewrite is transitional.
      EXPECT_EQ(Python(R"(import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1], data_only=True).worksheets[0]
print(ws.title, ws['B1'].value, ws['B2'].value, ws['R1'].value is not None)
)",
                       {wb.Filename()}),
                "ml_out Thickness 1.5 True\n");
    } else {
      EXPECT_EQ(Compare(Peer(file), wb.Filename()), "same\n");
    }
    ++read;
  }
  // Lower bounds on both counts keep the test from passing when the manifest yields few or no
  // lines.
  EXPECT_GE(read, 28);
  EXPECT_GE(refused, 2);
}

TEST(XlsxReader, DamagedPackagesFailWithAReason) {
  const std::string sheet = Sheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
  // The good package must read without error, so each case below fails only through its one
  // change.
  const Parts good = MinimalPackage({sheet}, Sst("<si><t>a</t></si>"));
  ASSERT_EQ(ReadError(good), "");
  // without drops the named part; replaced swaps its text and leaves the package unchanged when no
  // part has that name.
  auto without = [&](const std::string& name) {
    Parts parts;
    for (const auto& p : good)
      if (p.first != name) parts.push_back(p);
    return parts;
  };
  auto replaced = [&](const std::string& name, const std::string& text) {
    Parts parts = good;
    for (auto& p : parts)
      if (p.first == name) p.second = text;
    return parts;
  };
  // Relationships with no entries, used for both the package and the workbook relationships.
  const std::string emptyRels =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>";
  struct TCase {
    const char* What;
    Parts Package;
    std::string Message;  // the whole message, or its start when it ends in "..."
  };
  // The shared-string case points at index 1 of a one-item table; the last case puts a cell
  // without r after XFD1, the last column, so it would land one column past the end; the
  // declaration case must fail on the DOCTYPE itself.
  const std::vector<TCase> cases = {
      {"missing sheet part", without("xl/worksheets/sheet1.xml"), "Can not find worksheet in OPC"},
      {"sheet without relationship", replaced("xl/_rels/workbook.xml.rels", emptyRels),
       "Can not find worksheet in OPC"},
      {"no officeDocument relationship", replaced("_rels/.rels", emptyRels),
       "Can not find workbook in OPC"},
      {"no package relationships", without("_rels/.rels"), "Can not find workbook in OPC"},
      {"no content types", without("[Content_Types].xml"),
       "Can not find file [Content_Types].xml in ZIP"},
      {"a word processing document",
       replaced("[Content_Types].xml",
                "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
                "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>"),
       "The file is not an Excel workbook"},
      {"workbook part of another vocabulary",
       replaced("xl/workbook.xml", "<document xmlns=\"urn:other\"/>"),
       "The file is not an Excel workbook"},
      {"malformed sheet", replaced("xl/worksheets/sheet1.xml", "<worksheet><sheetData>"),
       "Invalid XML in xl/worksheets/sheet1.xml: ..."},
      {"document type declaration",
       replaced("xl/sharedStrings.xml",
                "<!DOCTYPE sst [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>" +
                    Sst("<si><t>&b;</t></si>")),
       "Invalid XML in xl/sharedStrings.xml: document type declaration"},
      {"shared string that the table does not hold",
       replaced("xl/worksheets/sheet1.xml", Sheet("<row><c t=\"s\"><v>1</v></c></row>")),
       "Invalid shared string index in worksheet"},
      {"column beyond the sheet",
       replaced("xl/worksheets/sheet1.xml", Sheet("<row><c r=\"XFE1\"><v>1</v></c></row>")),
       "Invalid cell reference in worksheet"},
      {"row beyond the sheet",
       replaced("xl/worksheets/sheet1.xml", Sheet("<row r=\"1048577\"><c><v>1</v></c></row>")),
       "Invalid row number in worksheet"},
      {"cells running past the last column",
       replaced("xl/worksheets/sheet1.xml",
                Sheet("<row><c r=\"XFD1\"><v>1</v></c><c><v>2</v></c></row>")),
       "Invalid cell reference in worksheet"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string message = ReadError(c.Package);
    // A message ending in ... matches on what comes before the dots, so Invalid XML in
    // xl/worksheets/sheet1.xml: ... accepts any parser detail after the colon.
    if (c.Message.ends_with("..."))
      EXPECT_EQ(message.substr(0, c.Message.size() - 3), c.Message.substr(0, c.Message.size() - 3))
          << message;
    else
      EXPECT_EQ(message, c.Message);
  }
}

// A file named .xlsx that is no ZIP package goes to the BIFF reader; a ZIP
// package read through ReadFile under any name is an xlsx workbook.
TEST(XlsxReader, ReadFileChoosesTheReaderByContent) {
  const fs::path odd = TempPath("package.dat");
  // A valid package stored under a name without the xlsx extension.
  WriteAll(odd, BuildZip(MinimalPackage({Sheet("<row><c><v>5</v></c></row>")})));
  TXLSWorkbook wb;
  // Starting from the BIFF version shows that the read, not the earlier setting, decides the
  // version.
  SetWorkbookVersion(wb, xvExcel97);
  wb.SetFilename(odd.string());
  ReadWorkbookFile(wb);
  EXPECT_EQ(wb.Version(), xvExcel2007);
  EXPECT_EQ(Utf8(wb.Sheet(0), 0, 0), "5");

  const fs::path text = TempPath("not_a_workbook.xlsx");
  // Plain text under an .xlsx name is no ZIP package, and reading it must end in TWorkbookError.
  std::ofstream(text) << "just text";
  wb.SetFilename(text.string());
  EXPECT_THROW(ReadWorkbookFile(wb), TWorkbookError);
}
