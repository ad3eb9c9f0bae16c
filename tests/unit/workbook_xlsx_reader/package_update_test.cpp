// Writing back a workbook read from a package: the parts that list the sheets
// change as little as they must, the calculation chain goes, pivot caches over
// a written sheet refresh on open, the styles part gains the new formats after
// its own, and everything else stays as stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "reader_test_support.h"
#include "workbook/base/workbook_error.h"
#include "workbook/cell_styles.h"
#include "workbook/model/xls_workbook.h"
#include "workbook/workbook_file.h"
#include "workbook/zip/zip_reader.h"

using namespace workbook;
using namespace xlsxreadtest;

namespace {

// Namespaces and the content-type prefix shared by every part built below.
const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const std::string kCt = "application/vnd.openxmlformats-officedocument.spreadsheetml.";

// Builds an Override element for part, adding the leading slash that content-type part names carry
// and putting the spreadsheet content-type prefix before type.
std::string Override(const std::string& part, const std::string& type) {
  return "<Override PartName=\"/" + part + "\" ContentType=\"" + kCt + type + "\"/>";
}

// Builds a Relationship element whose Type is the office relationship namespace followed by type.
std::string Relationship(const std::string& id, const std::string& type,
                         const std::string& target) {
  return "<Relationship Id=\"" + id + "\" Type=\"" + kRel + "/" + type + "\" Target=\"" + target +
         "\"/>";
}

// A pivot cache definition over A1:A2 of sheet with no fields; the update test compares it byte
// for byte, so its exact text matters.
std::string PivotCache(const std::string& sheet) {
  return "<pivotCacheDefinition xmlns=\"" + kMain +
         "\" recordCount=\"1\"><cacheSource type=\"worksheet\"><worksheetSource ref=\"A1:A2\" "
         "sheet=\"" +
         sheet + "\"/></cacheSource><cacheFields count=\"0\"/></pivotCacheDefinition>";
}

// Sheets Data and Other, a calculation chain, a pivot cache over each sheet,
// styles with a differential format.
Parts Package() {
  // Both worksheets use this text: one row whose A1 refers to shared string 0, the rich text.
  const std::string sheet = "<worksheet xmlns=\"" + kMain +
                            "\"><dimension ref=\"A1\"/><sheetData><row r=\"1\"><c r=\"A1\" "
                            "t=\"s\"><v>0</v></c></row></sheetData></worksheet>";
  // Order matters because tests index into the list, with original[5] being sheet2.xml and
  // original[7] sharedStrings.xml. In workbook.xml.rels, rId1 to rId7 are worksheet, worksheet,
  // calcChain, two pivot caches, styles and shared strings.
  return {
      {"[Content_Types].xml",
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"rels\" "
       "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>" +
           Override("xl/workbook.xml", "sheet.main+xml") +
           Override("xl/worksheets/sheet1.xml", "worksheet+xml") +
           Override("xl/worksheets/sheet2.xml", "worksheet+xml") +
           Override("xl/calcChain.xml", "calcChain+xml") +
           Override("xl/sharedStrings.xml", "sharedStrings+xml") +
           Override("xl/styles.xml", "styles+xml") +
           Override("xl/pivotCache/pivotCacheDefinition1.xml", "pivotCacheDefinition+xml") +
           Override("xl/pivotCache/pivotCacheDefinition2.xml", "pivotCacheDefinition+xml") +
           "</Types>"},
      {"_rels/.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
           Relationship("rId1", "officeDocument", "xl/workbook.xml") + "</Relationships>"},
      {"xl/workbook.xml",
       "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
           "\"><sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/>"
           "<sheet name=\"Other\" sheetId=\"2\" r:id=\"rId2\"/></sheets>"
           "<calcPr calcId=\"191029\"/><pivotCaches><pivotCache cacheId=\"1\" r:id=\"rId4\"/>"
           "<pivotCache cacheId=\"2\" r:id=\"rId5\"/></pivotCaches></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
           Relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
           Relationship("rId2", "worksheet", "worksheets/sheet2.xml") +
           Relationship("rId3", "calcChain", "calcChain.xml") +
           Relationship("rId4", "pivotCacheDefinition", "pivotCache/pivotCacheDefinition1.xml") +
           Relationship("rId5", "pivotCacheDefinition", "pivotCache/pivotCacheDefinition2.xml") +
           Relationship("rId6", "styles", "styles.xml") +
           Relationship("rId7", "sharedStrings", "sharedStrings.xml") + "</Relationships>"},
      {"xl/worksheets/sheet1.xml", sheet},
      {"xl/worksheets/sheet2.xml", sheet},
      {"xl/calcChain.xml", "<calcChain xmlns=\"" + kMain + "\"><c r=\"A1\" i=\"1\"/></calcChain>"},
      {"xl/sharedStrings.xml", "<sst xmlns=\"" + kMain +
                                   "\" count=\"1\" uniqueCount=\"1\"><si><r><t>rich</t></r>"
                                   "<r><rPr><b/></rPr><t>text</t></r></si></sst>"},
      {"xl/styles.xml", "<styleSheet xmlns=\"" + kMain +
                            "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/>"
                            "</font></fonts><fills count=\"2\"><fill><patternFill "
                            "patternType=\"none\"/></fill><fill><patternFill "
                            "patternType=\"gray125\"/></fill></fills><borders count=\"1\">"
                            "<border/></borders><cellStyleXfs count=\"1\"><xf/></cellStyleXfs>"
                            "<cellXfs count=\"1\"><xf xfId=\"0\"/></cellXfs><dxfs count=\"1\">"
                            "<dxf><font><b/></font></dxf></dxfs></styleSheet>"},
      {"xl/pivotCache/pivotCacheDefinition1.xml", PivotCache("Data")},
      {"xl/pivotCache/pivotCacheDefinition2.xml", PivotCache("Other")},
  };
}

// Returns "<missing>" for an absent part, so comparisons fail with readable output instead of
// dereferencing null.
std::string PartOf(const TZipReader& zip, const std::string& name) {
  const TZipEntry* entry = zip.Find(name);
  return entry ? zip.Read(*entry) : "<missing>";
}

bool Has(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

}  // namespace

TEST(PackageUpdate, RowsAndASheetAddedChangeOnlyWhatListsThemAndFollowsThem) {
  // The package is built in memory, written to disk and read like any file; the changes go to a
  // different file name, so the original stays as stored.
  const Parts original = Package();
  const auto path = TempPath("update.xlsx");
  WriteAll(path, BuildZip(original));
  TXLSWorkbook wb;
  wb.SetFilename(path.string());
  ReadWorkbookFile(wb);
  // The style carries a custom number format and bold, so the stored styles must gain a number
  // format, a font and a cell format; AddCellStyle returns the index the new cell uses.
  TCellStyle dated;
  dated.NumberFormat = "yyyy-mm-dd";
  dated.Bold = true;
  const int format = AddCellStyle(wb, dated);
  // Column 0, row 1 is A2 of Data, right below the stored A1.
  wb.Sheet(0).SetNumber(0, 1, 44000, format);
  // The third sheet's text equals the shared string's first run but is written inline, leaving the
  // stored table untouched.
  wb.InsertSheets(2, 1);
  wb.Sheet(2).SetName(u"New");
  wb.Sheet(2).SetText(0, 0, u"rich");
  wb.SetFilename(TempPath("updated.xlsx").string());
  WriteWorkbookFile(wb);

  const TZipReader zip = TZipReader::OpenFile(wb.Filename());
  const std::string workbookPart = PartOf(zip, "xl/workbook.xml");
  // The kept calcPr gains fullCalcOnLoad, so values are recomputed on open once the chain is gone.
  EXPECT_TRUE(Has(workbookPart, "<calcPr calcId=\"191029\" fullCalcOnLoad=\"1\" />"))
      << workbookPart;
  // The new sheet gets the next sheetId, 3, and rId3, the id freed by the dropped calculation
  // chain.
  EXPECT_TRUE(Has(workbookPart,
                  "<sheet name=\"Other\" sheetId=\"2\" r:id=\"rId2\"/>"
                  "<sheet name=\"New\" sheetId=\"3\" r:id=\"rId3\"/></sheets>"));
  EXPECT_TRUE(Has(workbookPart, "<pivotCache cacheId=\"2\" r:id=\"rId5\"/>"));

  // The calculation chain is gone, with its relationship and content type
  // (the new sheet takes the free relationship id).
  EXPECT_EQ(zip.Find("xl/calcChain.xml"), nullptr);
  EXPECT_FALSE(Has(PartOf(zip, "xl/_rels/workbook.xml.rels"), "calcChain"));
  const std::string types = PartOf(zip, "[Content_Types].xml");
  EXPECT_FALSE(Has(types, "calcChain"));
  // The new sheet part gets its own Override.
  EXPECT_TRUE(Has(types, "/xl/worksheets/sheet3.xml"));

  // Only the cache over the written sheet refreshes.
  EXPECT_TRUE(
      Has(PartOf(zip, "xl/pivotCache/pivotCacheDefinition1.xml"),
          "<pivotCacheDefinition xmlns=\"" + kMain + "\" recordCount=\"1\" refreshOnLoad=\"1\">"));
  // The cache over Other, whose sheet was not written, must equal its stored text exactly.
  EXPECT_EQ(PartOf(zip, "xl/pivotCache/pivotCacheDefinition2.xml"), PivotCache("Other"));

  // The new format after the part's own, the differential format kept.
  const std::string styles = PartOf(zip, "xl/styles.xml");
  // numFmts goes before fonts, 164 is the first id free for custom formats, and the bold font
  // raises the font count from 1 to 2. Elements the writer adds end in "\r", while stored ones
  // keep their own form.
  EXPECT_TRUE(Has(styles, "<styleSheet xmlns=\"" + kMain +
                              "\"><numFmts count=\"1\"><numFmt numFmtId=\"164\" "
                              "formatCode=\"yyyy-mm-dd\" />\r</numFmts><fonts count=\"2\">"))
      << styles;
  // One cell format joins the stored one; its index 1 is the s="1" on A2 below.
  EXPECT_TRUE(Has(styles, "<cellXfs count=\"2\">")) << styles;
  // The differential format is carried over unchanged.
  EXPECT_TRUE(Has(styles, "<dxfs count=\"1\"><dxf><font><b/></font></dxf></dxfs>"));

  // Kept: the rich shared string the new sheet's text does not use, the other
  // sheet. The appended row follows the row the file had.
  EXPECT_EQ(PartOf(zip, "xl/sharedStrings.xml"), original[7].second);
  // sheet2.xml holds Other, which was not changed, so its bytes stay as stored.
  EXPECT_EQ(PartOf(zip, "xl/worksheets/sheet2.xml"), original[5].second);
  const std::string data = PartOf(zip, "xl/worksheets/sheet1.xml");
  // The dimension grows from A1 to A1:A2.
  EXPECT_TRUE(Has(data, "<dimension ref=\"A1:A2\"/>"));
  // Row 1 is carried over as stored, with no line end, and the new row 2 follows it directly.
  EXPECT_TRUE(Has(data, "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row><row r=\"2\" "));
  EXPECT_TRUE(Has(data, "<c r=\"A2\" s=\"1\" >\r<v>44000</v>"));
  // The new sheet's text is an inline string, not an index into the kept shared table.
  EXPECT_TRUE(Has(PartOf(zip, "xl/worksheets/sheet3.xml"),
                  "<c r=\"A1\" t=\"inlineStr\" >\r<is>\r<t>rich</t>"));

  TXLSWorkbook back;
  back.SetFilename(wb.Filename());
  ReadWorkbookFile(back);
  ASSERT_EQ(back.SheetCount(), 3);
  // A1 of Data is the rich string, whose two runs read back as one text.
  EXPECT_EQ(back.Sheet(0).GetAsText(0, 0), u"richtext");
  // The formatted number reads back as the text of its plain value.
  EXPECT_EQ(back.Sheet(0).GetAsText(0, 1), u"44000");
  EXPECT_EQ(back.Sheet(2).GetAsText(0, 0), u"rich");
}

// A chart sheet has no place in the model but keeps its place in the sheet
// list, and a new sheet may not take its name.
TEST(PackageUpdate, ChartSheetsStayAndKeepTheirNames) {
  // Adds a chart sheet named Chart as the third sheet entry, along with its relationship rId9, its
  // content type and its part; each replace of length 0 inserts just before the closing tag.
  Parts parts = Package();
  for (auto& [name, text] : parts) {
    if (name == "xl/workbook.xml")
      text.replace(text.find("</sheets>"), 0,
                   "<sheet name=\"Chart\" sheetId=\"3\" r:id=\"rId9\"/>");
    if (name == "xl/_rels/workbook.xml.rels")
      text.replace(text.find("</Relationships>"), 0,
                   Relationship("rId9", "chartsheet", "chartsheets/sheet1.xml"));
    if (name == "[Content_Types].xml")
      text.replace(text.find("</Types>"), 0,
                   Override("xl/chartsheets/sheet1.xml", "chartsheet+xml"));
  }
  parts.push_back({"xl/chartsheets/sheet1.xml", "<chartsheet xmlns=\"" + kMain + "\"/>"});
  const auto path = TempPath("charts.xlsx");
  WriteAll(path, BuildZip(parts));

  TXLSWorkbook wb;
  wb.SetFilename(path.string());
  ReadWorkbookFile(wb);
  // The chart sheet is not among the model's sheets, so only Data and Other count.
  ASSERT_EQ(wb.SheetCount(), 2);
  wb.InsertSheets(2, 1);
  // CHART differs from Chart only in case, yet the write must refuse it, so the name check against
  // chart sheets ignores case.
  wb.Sheet(2).SetName(u"CHART");
  wb.Sheet(2).SetText(0, 0, u"x");
  wb.SetFilename(TempPath("charts_clash.xlsx").string());
  // WriteWorkbookFile must throw; reaching the next line means it wrote the file.
  try {
    WriteWorkbookFile(wb);
    ADD_FAILURE() << "written";
  } catch (const TWorkbookError& error) {
    EXPECT_STREQ(error.what(), "There is allready a sheet with name \"Chart\"");
  }
  // The refused write leaves no file at the target name.
  EXPECT_FALSE(std::filesystem::exists(wb.Filename()));

  wb.Sheet(2).SetName(u"Table");
  // After the rename, the same workbook writes.
  WriteWorkbookFile(wb);
  const TZipReader zip = TZipReader::OpenFile(wb.Filename());
  // The chart keeps its entry, sheetId 3 and rId9. Table follows it with sheetId 4, after the
  // chart's 3, and with rId3, the id freed by the dropped calculation chain.
  EXPECT_TRUE(Has(PartOf(zip, "xl/workbook.xml"),
                  "<sheet name=\"Chart\" sheetId=\"3\" r:id=\"rId9\"/><sheet name=\"Table\" "
                  "sheetId=\"4\" r:id=\"rId3\"/></sheets>"));
  // The chart sheet part is copied untouched.
  EXPECT_EQ(PartOf(zip, "xl/chartsheets/sheet1.xml"), "<chartsheet xmlns=\"" + kMain + "\"/>");
}
