// Texts of Excel 5.0/95 workbooks (8-bit, in the code page the file names)
// read in that code page: sheet names and cells come out right, stay right
// when a sheet is added and the file written back, and xlrd agrees.
#include <gtest/gtest.h>

#include <string>

#include "workbook/base/little_endian.h"
#include "workbook/base/text_util.h"
#include "workbook/cfb/compound_file_writer.h"
#include "workbook/workbook_file.h"
#include "workbook/xls/biff_ids.h"
#include "workbook/xls/code_page.h"
#include "xls_test_support.h"

using namespace workbook;
using namespace workbook::biff;
using namespace xlstest;
namespace fs = std::filesystem;

namespace {

void Record(std::vector<uint8_t>& out, uint16_t id, const std::vector<uint8_t>& data) {
  le::Put16(out, id);
  le::Put16(out, uint16_t(data.size()));
  out.insert(out.end(), data.begin(), data.end());
}

std::vector<uint8_t> Bof5(uint16_t type) {
  std::vector<uint8_t> d;
  le::Put16(d, 0x0500);
  le::Put16(d, type);
  le::Put16(d, 0x0DBB);  // build
  le::Put16(d, 0x07CC);  // year
  return d;
}

// An Excel 5.0 workbook ("Book" stream) of one sheet named `name` whose cell
// A1 holds `text`, both given as bytes of the code page.
std::vector<uint8_t> Biff5Workbook(uint16_t codePage, const std::string& name,
                                   const std::string& text) {
  std::vector<uint8_t> globals;
  Record(globals, rtBOF, Bof5(bofGlobals));
  Record(globals, rtCodePage, {uint8_t(codePage), uint8_t(codePage >> 8)});
  const size_t boundSheetSize = 4 + 4 + 1 + 1 + 1 + name.size();
  const uint32_t sheetOffset = uint32_t(globals.size() + boundSheetSize + 4);
  std::vector<uint8_t> bound;
  le::Put32(bound, sheetOffset);
  bound.push_back(0);  // visible
  bound.push_back(0);  // worksheet
  bound.push_back(uint8_t(name.size()));
  bound.insert(bound.end(), name.begin(), name.end());
  Record(globals, rtBoundSheet, bound);
  Record(globals, rtEOF, {});

  std::vector<uint8_t> label;
  le::Put16(label, 0);   // row
  le::Put16(label, 0);   // column
  le::Put16(label, 15);  // XF
  le::Put16(label, uint16_t(text.size()));
  label.insert(label.end(), text.begin(), text.end());
  Record(globals, rtBOF, Bof5(bofWorksheet));
  Record(globals, rtLabel, label);
  Record(globals, rtEOF, {});

  TCompoundEntry root = TCompoundEntry::MakeStorage(u"Root Entry");
  root.Children.push_back(TCompoundEntry::MakeStream(u"Book", globals));
  return BuildCompoundFile(root);
}

struct TCodePageCase {
  uint16_t CodePage;
  std::string Name;  // bytes in the code page
  std::string Text;
  std::string NameUtf8;
  std::string TextUtf8;
};

const TCodePageCase kCases[] = {
    {1250, "\xC4rkusz1", "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1", "Ärkusz1",
     "Zażółć gęślą jaźń"},
    {1251, "\xCB\xE8\xF1\xF2\x31", "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0", "Лист1",
     "Привет, мир"},
    {932, "\x83\x56\x81\x5B\x83\x67\x31",
     "\x93\xFA\x96\x7B\x8C\xEA\x83\x65\x83\x4C\x83\x58\x83\x67", "シート1", "日本語テキスト"},
    {10029, "\xFC\x97\x64\x90", "Krak\x97w \xE6\x8D", "Łódź", "Kraków ść"},
    {1252, "Caf\xE9 \x80", "\x93quoted\x94", "Café €", "“quoted”"},
};

std::string Utf8(std::u16string_view text) {
  return ToUtf8(text);
}

}  // namespace

TEST(Biff5CodePages, TextsAreReadInTheWorkbooksCodePageAndSurviveARewrite) {
  for (const TCodePageCase& c : kCases) {
    SCOPED_TRACE(c.CodePage);
    const fs::path file = TempPath("cp" + std::to_string(c.CodePage) + ".xls");
    WriteAll(file, Biff5Workbook(c.CodePage, c.Name, c.Text));
    // The fixture is a workbook xlrd reads the same way.
    const std::string expected = c.NameUtf8 + "|" + c.TextUtf8 + "\n";
    const std::string dump =
        "import sys, xlrd\n"
        "b = xlrd.open_workbook(sys.argv[1])\n"
        "print('|'.join([s.name for s in b.sheets()] + [str(b.sheet_by_index(0).cell_value(0, "
        "0))]))\n";
    ASSERT_EQ(Python(dump, file), expected);

    TXLSWorkbook book;
    book.SetFilename(file.string());
    ReadWorkbookFile(book);
    ASSERT_EQ(book.SheetCount(), 1);
    EXPECT_EQ(Utf8(book.Sheet(0).Name()), c.NameUtf8);
    EXPECT_EQ(Utf8(book.Sheet(0).GetAsText(0, 0)), c.TextUtf8);

    book.InsertSheets(1, 1);
    book.Sheet(1).SetName(u"Added");
    WriteWorkbookFile(book);
    EXPECT_EQ(Python(dump, file), c.NameUtf8 + "|Added|" + c.TextUtf8 + "\n");
  }
}

TEST(Biff5CodePages, UnknownBytesAndCodePagesNeverLoseTheText) {
  const auto decode = [](const std::string& bytes, uint16_t codePage) {
    return Utf8(
        DecodeCodePage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, codePage));
  };
  // A byte Windows-1252 leaves undefined keeps its value; a double-byte
  // character cut at the end of a text becomes one replacement character.
  EXPECT_EQ(decode("a\x81z", 1252), "a\xC2\x81z");
  EXPECT_EQ(decode("ok\x83", 932), "ok\xEF\xBF\xBD");
  // A code page the system has no table for is read as Windows-1252.
  EXPECT_EQ(decode("\xE9t\xE9", 12345), "été");
  EXPECT_EQ(decode("plain", 932), "plain");
  EXPECT_EQ(CodePageName(32768), "MACINTOSH");
  EXPECT_EQ(CodePageName(1257), "CP1257");
}
