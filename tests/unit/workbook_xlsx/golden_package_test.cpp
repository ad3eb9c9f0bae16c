// Byte-exact parts of small workbooks whose bytes are fully determined.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "package_reader.h"
#include "private_home.h"
#include "workbook/model/xls_workbook.h"
#include "workbook/workbook_file.h"

using namespace workbook;
using xlsxtest::Cr;
using xlsxtest::EntryText;

namespace {

// Every generated XML part starts with this declaration, and its newline is part of the expected
// text; the written parts themselves break lines with \r, as the theme and empty-sheet checks
// below look for.
const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// The file name is set on the workbook before the write because WriteWorkbookFile takes its target
// from the workbook; the package is then read back as a list of name and text pairs.
xlsxtest::Entries Write(TXLSWorkbook& wb, const char* name) {
  const std::string path = (std::filesystem::path(testsupport::PrivateHome()) / name).string();
  wb.SetFilename(path);
  WriteWorkbookFile(wb);
  return xlsxtest::ReadEntries(path);
}

// Names keeps the order of the entries, so comparing the result with a vector checks the order of
// the parts as well as their names.
std::vector<std::string> Names(const xlsxtest::Entries& entries) {
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.first);
  return names;
}

// The styles part of a workbook to which no styles were added: one font, the two fills "none" and
// "gray125", one empty border, one cell format and the built-in Normal style, with no differential
// formats.
const std::string kStyles =
    std::string(kDeclaration) +
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" >
<fonts count="1" >
<font>
<sz val="11" />
<color theme="1" />
<name val="Calibri" />
<family val="2" />
<scheme val="minor" />
</font>
</fonts>
<fills count="2" >
<fill>
<patternFill patternType="none" />
</fill>
<fill>
<patternFill patternType="gray125" />
</fill>
</fills>
<borders count="1" >
<border/>
</borders>
<cellStyleXfs count="1" >
<xf numFmtId="0" fontId="0" fillId="0" borderId="0" />
</cellStyleXfs>
<cellXfs count="1" >
<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0" />
</cellXfs>
<cellStyles count="1" >
<cellStyle name="Normal" xfId="0" builtinId="0" />
</cellStyles>
<dxfs count="0" />
</styleSheet>
)";

// This is the content-types part up to the overrides that depend on the workbook; each test
// appends the overrides for its sheets, shared strings and theme, then the closing Types tag.
const std::string kContentTypeDefaults =
    std::string(kDeclaration) +
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types" >
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml" />
<Default Extension="xml" ContentType="application/xml" />
<Default Extension="vml" ContentType="application/vnd.openxmlformats-officedocument.vmlDrawing" />
<Default Extension="bin" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.printerSettings" />
<Default Extension="jpeg" ContentType="image/jpeg" />
<Default Extension="png" ContentType="image/png" />
<Default Extension="wmf" ContentType="image/x-wmf" />
<Default Extension="emf" ContentType="image/x-emf" />
<Override PartName="/docProps/core.xml" ContentType="application/vnd.openxmlformats-package.core-properties+xml" />
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml" />
<Override PartName="/docProps/app.xml" ContentType="application/vnd.openxmlformats-officedocument.extended-properties+xml" />
<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml" />
)";

// The package-level relationships are the same in every workbook: rId1 is the core properties,
// rId2 the main workbook part and rId3 the app properties.
const std::string kPackageRels =
    std::string(kDeclaration) +
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships" >
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml" />
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml" />
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties" Target="docProps/app.xml" />
</Relationships>
)";

// The count is written twice, as the worksheet count and as the size of the TitlesOfParts vector,
// so titles must hold exactly that many lpstr lines, each ending in a newline, e.g. AppXml("1",
// "<vt:lpstr>Sheet1</vt:lpstr>\n").
std::string AppXml(const std::string& count, const std::string& titles) {
  return std::string(kDeclaration) +
         R"(<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties" xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes" >
<HeadingPairs>
<vt:vector size="2" baseType="variant" >
<vt:variant>
<vt:lpstr>Worksheets</vt:lpstr>
</vt:variant>
<vt:variant>
<vt:i4>)" +
         count + R"(</vt:i4>
</vt:variant>
</vt:vector>
</HeadingPairs>
<TitlesOfParts>
<vt:vector size=")" +
         count + R"(" baseType="lpstr" >
)" + titles +
         R"(</vt:vector>
</TitlesOfParts>
<Application>Microsoft Excel</Application>
<AppVersion>12.000</AppVersion>
</Properties>
)";
}

// Everything here is fixed except the sheet elements; their r:id values point into
// workbook.xml.rels, where rId1 is always the styles part, so the first sheet is rId2.
std::string WorkbookXml(const std::string& sheets) {
  return std::string(kDeclaration) +
         R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" >
<fileVersion appName="xl" lastEdited="4" lowestEdited="4" rupBuild="5246" />
<workbookPr defaultThemeVersion="124226" />
<bookViews>
<workbookView xWindow="360" yWindow="135" windowWidth="27795" windowHeight="12840" />
</bookViews>
<sheets>
)" + sheets +
         R"(</sheets>
<calcPr calcId="125725" />
</workbook>
)";
}

// This template is only for sheets that have cells: an empty sheet has no dimension element at
// all, as the escaping test checks, rather than an empty ref.
std::string SheetXml(const std::string& dimension, const std::string& rows) {
  return std::string(kDeclaration) +
         R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" >
<dimension ref=")" +
         dimension + R"(" />
<sheetViews>
<sheetView workbookViewId="0" />
</sheetViews>
<sheetFormatPr defaultRowHeight="0" />
<sheetData>
)" + rows +
         R"(</sheetData>
<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3" />
</worksheet>
)";
}

}  // namespace

// A single text cell, written with the workbook's defaults, and every part of the package compared
// in full.
TEST(GoldenPackage, OneTextCell) {
  TXLSWorkbook wb;
  wb.Sheet(0).SetText(0, 0, u"Hello");
  const xlsxtest::Entries entries = Write(wb, "one-cell.xlsx");

  EXPECT_EQ(Names(entries), (std::vector<std::string>{
                                "docProps/core.xml", "docProps/app.xml", "xl/styles.xml",
                                "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml",
                                "xl/workbook.xml", "xl/theme/theme1.xml", "[Content_Types].xml",
                                "_rels/.rels", "xl/_rels/workbook.xml.rels"}));

  // Time stamps aside, the core properties are a fixed text.
  const std::string core =
      std::regex_replace(EntryText(entries, "docProps/core.xml"),
                         std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)"), "TIME");
  // The regex replaces both the created and the modified stamps (ISO date and time ending in Z)
  // with TIME, so the comparison does not depend on when the test runs.
  EXPECT_EQ(
      core,
      Cr(R"(<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/" xmlns:dcmitype="http://purl.org/dc/dcmitype/" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
  <dc:creator></dc:creator>
  <cp:lastModifiedBy></cp:lastModifiedBy>
  <dcterms:created xsi:type="dcterms:W3CDTF">TIME</dcterms:created>
  <dcterms:modified xsi:type="dcterms:W3CDTF">TIME</dcterms:modified>
</cp:coreProperties>)"));

  EXPECT_EQ(EntryText(entries, "docProps/app.xml"),
            Cr(AppXml("1", "<vt:lpstr>Sheet1</vt:lpstr>\n")));
  EXPECT_EQ(EntryText(entries, "xl/styles.xml"), Cr(kStyles));
  // The text is stored as shared string 0, so the cell is written as t="s" with value 0; each row
  // is written with ht="15" even though sheetFormatPr declares a default row height of 0.
  EXPECT_EQ(EntryText(entries, "xl/worksheets/sheet1.xml"),
            Cr(SheetXml("A1", R"(<row r="1" ht="15" >
<c r="A1" t="s" >
<v>0</v>
</c>
</row>
)")));
  EXPECT_EQ(EntryText(entries, "xl/sharedStrings.xml"),
            Cr(std::string(kDeclaration) +
               R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="1" >
<si>
<t>Hello</t>
</si>
</sst>
)"));
  // The r:id must match the worksheet relationship checked below, rId2, because rId1 is the styles
  // part.
  EXPECT_EQ(EntryText(entries, "xl/workbook.xml"),
            Cr(WorkbookXml("<sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId2\" />\n")));
  EXPECT_EQ(
      EntryText(entries, "[Content_Types].xml"),
      Cr(kContentTypeDefaults +
         R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml" />
<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml" />
<Override PartName="/xl/theme/theme1.xml" ContentType="application/vnd.openxmlformats-officedocument.theme+xml" />
</Types>
)"));
  EXPECT_EQ(EntryText(entries, "_rels/.rels"), Cr(kPackageRels));
  EXPECT_EQ(
      EntryText(entries, "xl/_rels/workbook.xml.rels"),
      Cr(std::string(kDeclaration) +
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships" >
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml" />
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml" />
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml" />
<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme" Target="theme/theme1.xml" />
</Relationships>
)"));

  // The theme is checked by pieces because its text has no '\n' and breaks lines with \r and tabs.
  const std::string theme = EntryText(entries, "xl/theme/theme1.xml");
  EXPECT_EQ(theme.find('\n'), std::string::npos);
  EXPECT_NE(theme.find("name=\"Office Theme\""), std::string::npos);
  EXPECT_NE(theme.find("\r\t<a:themeElements>\r"), std::string::npos);
}

// With only numbers and booleans, no shared strings part is written and no other entry mentions
// one; the relationships then run styles rId1, sheets rId2 and rId3, theme rId4.
TEST(GoldenPackage, NumberOnlySheetsHaveNoSharedStrings) {
  TXLSWorkbook wb;
  wb.InsertSheets(1, 1);
  wb.Sheet(0).SetNumber(0, 0, 1.5);
  wb.Sheet(0).SetNumber(1, 1, -42);
  wb.Sheet(0).SetBoolean(2, 1, true);
  wb.Sheet(1).SetNumber(2, 3, 1e20);
  const xlsxtest::Entries entries = Write(wb, "numbers.xlsx");

  for (const auto& [name, data] : entries) {
    EXPECT_NE(name, "xl/sharedStrings.xml");
    EXPECT_EQ(data.find("sharedStrings"), std::string::npos) << name;
  }
  // The first argument of SetNumber is the column and the second the row, so (1, 1) is B2; the
  // dimension runs from the top-left cell to the bottom-right one, A1 to C2, and a true boolean is
  // t="b" with value 1.
  EXPECT_EQ(EntryText(entries, "xl/worksheets/sheet1.xml"),
            Cr(SheetXml("A1:C2", R"(<row r="1" ht="15" >
<c r="A1" >
<v>1.5</v>
</c>
</row>
<row r="2" ht="15" >
<c r="B2" >
<v>-42</v>
</c>
<c r="C2" t="b" >
<v>1</v>
</c>
</row>
)")));
  // A sheet with a single cell gets a single-cell dimension ("C4", not a range), and 1e20 is
  // written as "1E20".
  EXPECT_EQ(EntryText(entries, "xl/worksheets/sheet2.xml"),
            Cr(SheetXml("C4", R"(<row r="4" ht="15" >
<c r="C4" >
<v>1E20</v>
</c>
</row>
)")));
  EXPECT_EQ(
      EntryText(entries, "xl/_rels/workbook.xml.rels"),
      Cr(std::string(kDeclaration) +
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships" >
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml" />
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml" />
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet2.xml" />
<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme" Target="theme/theme1.xml" />
</Relationships>
)"));
  EXPECT_EQ(EntryText(entries, "xl/workbook.xml"),
            Cr(WorkbookXml(R"(<sheet name="Sheet1" sheetId="1" r:id="rId2" />
<sheet name="Sheet2" sheetId="2" r:id="rId3" />
)")));
}

// The ampersand in the sheet name must be escaped both in workbook.xml and in the titles of
// app.xml.
TEST(GoldenPackage, SheetNamesAreEscapedInWorkbookAndAppProperties) {
  TXLSWorkbook wb;
  wb.Sheet(0).SetName(u"A&B");
  const xlsxtest::Entries entries = Write(wb, "ampersand.xlsx");
  EXPECT_EQ(EntryText(entries, "xl/workbook.xml"),
            Cr(WorkbookXml("<sheet name=\"A&amp;B\" sheetId=\"1\" r:id=\"rId2\" />\n")));
  EXPECT_EQ(EntryText(entries, "docProps/app.xml"),
            Cr(AppXml("1", "<vt:lpstr>A&amp;B</vt:lpstr>\n")));
  // An empty sheet has no dimension and an empty sheetData.
  const std::string sheet = EntryText(entries, "xl/worksheets/sheet1.xml");
  EXPECT_EQ(sheet.find("<dimension"), std::string::npos);
  // An empty sheet writes a self-closing sheetData between \r line breaks.
  EXPECT_NE(sheet.find("\r<sheetData/>\r"), std::string::npos);
}

// Zero-based columns 25 and 26 become Z and AA; the one- and two-letter names cover 26 + 676 = 702
// columns (indices 0 to 701), so 701 is ZZ and 702 rolls over to AAA.
TEST(GoldenPackage, ColumnLettersRollOverInCellReferences) {
  TXLSWorkbook wb;
  for (int col : {25, 26, 701, 702}) wb.Sheet(0).SetNumber(col, 0, col);
  const xlsxtest::Entries entries = Write(wb, "columns.xlsx");
  EXPECT_EQ(EntryText(entries, "xl/worksheets/sheet1.xml"),
            Cr(SheetXml("Z1:AAA1", R"(<row r="1" ht="15" >
<c r="Z1" >
<v>25</v>
</c>
<c r="AA1" >
<v>26</v>
</c>
<c r="ZZ1" >
<v>701</v>
</c>
<c r="AAA1" >
<v>702</v>
</c>
</row>
)")));
}

// A leading space needs xml:space="preserve"; text that already has the _xHHHH_ form gets its
// underscore written as _x005F_ so a reader keeps the text as it is; a carriage return is written
// as &#13;.
TEST(GoldenPackage, SharedStringsPreserveEdgeSpacesAndKeepFreedPositions) {
  TXLSWorkbook wb;
  TXLSWorksheet& sheet = wb.Sheet(0);
  sheet.SetText(0, 0, u" x");
  sheet.SetText(1, 0, u"_x0041_");
  sheet.SetText(2, 0, u"gone");
  sheet.SetText(3, 0, u"");
  sheet.SetText(4, 0, u"line\r");
  // Replacing "gone" with a number frees its slot, but the slot stays in the table as an empty
  // <t/> and count remains 5, so the positions of later strings do not move; the empty text "" is
  // likewise written as <t/>.
  sheet.SetNumber(2, 0, 1);  // frees "gone"
  const xlsxtest::Entries entries = Write(wb, "strings.xlsx");
  EXPECT_EQ(EntryText(entries, "xl/sharedStrings.xml"),
            Cr(std::string(kDeclaration) +
               R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="5" >
<si>
<t xml:space="preserve" > x</t>
</si>
<si>
<t>_x005F_x0041_</t>
</si>
<si>
<t/>
</si>
<si>
<t/>
</si>
<si>
<t xml:space="preserve" >line&#13;</t>
</si>
</sst>
)"));
}
