// Byte-level checks of the records the xls writer produces: the cell records
// (RK, MULRK, NUMBER, blanks, booleans and errors), the shared-string table
// with its CONTINUE records and EXTSST, and the record lists of a new
// workbook and of a sheet the program creates.
#include <gtest/gtest.h>

#include "workbook/base/little_endian.h"
#include "workbook/base/workbook_error.h"
#include "workbook/workbook_file.h"
#include "workbook/xls/biff_ids.h"
#include "xls_test_support.h"

using namespace workbook;
using namespace workbook::biff;
using namespace xlstest;

namespace {

// What one write produced: the whole workbook stream, the records of its globals substream, and
// the records of the first sheet.
struct TWritten {
  std::vector<uint8_t> Stream;
  std::vector<TRecordAt> Globals;
  std::vector<TRecordAt> Sheet;  // the first sheet
};

// Writes the workbook and reads the stream back from the file, so every check sees the bytes on
// disk. SheetOffsets(...).at(0) throws if the globals list no sheet.
TWritten Write(TXLSWorkbook& wb) {
  WriteWorkbookFile(wb);
  TWritten w;
  w.Stream = WorkbookStream(wb.Filename());
  w.Globals = Substream(w.Stream, 0);
  w.Sheet = Substream(w.Stream, SheetOffsets(w.Stream).at(0));
  return w;
}

// The cell records of a sheet: everything between DIMENSIONS and WINDOW2 but the ROW records.
std::vector<TRecordAt> CellRecords(const std::vector<TRecordAt>& sheet) {
  // DIMENSIONS itself is left out because `inside` is set only after the check. WINDOW2 stops the
  // walk, so nothing after it counts.
  std::vector<TRecordAt> out;
  bool inside = false;
  for (const auto& r : sheet) {
    if (r.Id == rtWindow2) break;
    if (inside && r.Id != rtRow) out.push_back(r);
    if (r.Id == rtDimensions) inside = true;
  }
  return out;
}

// Gives one line per record: the id as four hex digits, then the data bytes, in the form of the
// expected strings below.
std::string Describe(const std::vector<TRecordAt>& records) {
  std::string out;
  for (const auto& r : records) {
    char id[8];
    std::snprintf(id, sizeof id, "%04X", r.Id);
    out += std::string(id) + ": " + Hex(r.Data) + "\n";
  }
  return out;
}

// Returns the first record with the id. If none has it, it throws, which fails the test with
// "record not found".
const TRecordAt& Find(const std::vector<TRecordAt>& records, uint16_t id) {
  for (const auto& r : records)
    if (r.Id == id) return r;
  throw std::runtime_error("record not found");
}

}  // namespace

TEST(XlsRecords, CellRecordsTakeTheirSmallestForm) {
  struct TCase {
    const char* name;
    std::function<void(TXLSWorksheet&)> fill;
    std::string records;
  };
  // Each case fills the first sheet of a fresh workbook and compares all its cell records. The
  // fill arguments run column first, then row.
  const std::vector<TCase> cases = {
      {"1, 2, 3 in A1:C1 share one MULRK",
       [](auto& s) {
         s.SetNumber(0, 0, 1);
         s.SetNumber(1, 0, 2);
         s.SetNumber(2, 0, 3);
       },
       "00BD: 00 00 00 00 0F 00 00 00 F0 3F 0F 00 00 00 00 40 0F 00 00 00 08 40 02 00\n"},
      {"0.1 is 10 with the factor-100 bit", [](auto& s) { s.SetNumber(0, 0, 0.1); },
       "027E: 00 00 00 00 0F 00 01 00 24 40\n"},
      {"integer RK, shortened doubles, NUMBER for the rest",
       [](auto& s) {
         // Columns 1 to 3 form one MULRK. 1e10 at column 4 becomes a NUMBER, and 7 at column 6,
         // after the gap at 5, becomes a lone RK.
         s.SetNumber(1, 4, 1.23);
         s.SetNumber(2, 4, 123456789);
         s.SetNumber(3, 4, -5);
         s.SetNumber(4, 4, 1e10);
         s.SetNumber(6, 4, 7);
       },
       "00BD: 04 00 01 00 0F 00 01 C0 5E 40 0F 00 56 34 6F 1D 0F 00 00 00 14 C0 03 00\n"
       "0203: 04 00 04 00 0F 00 00 00 00 20 5F A0 02 42\n"
       "027E: 04 00 06 00 0F 00 00 00 1C 40\n"},
      {"a gap ends a run; texts, booleans and errors in between",
       [](auto& s) {
         // The blanks at columns 0 and 1 are adjacent and share a MULBLANK; column 3, after the
         // gap, gets its own. The text, boolean and error each get one record, and the numbers at
         // 7 and 8 share one MULRK.
         s.SetBlank(0, 1, 16);
         s.SetBlank(1, 1, 1);
         s.SetBlank(3, 1, 16);
         s.SetText(4, 1, u"x");
         s.SetBoolean(5, 1, true);
         s.SetError(6, 1, errDiv0);
         s.SetNumber(7, 1, 1);
         s.SetNumber(8, 1, 2);
       },
       "00BE: 01 00 00 00 0F 00 00 00 01 00\n"
       "0201: 01 00 03 00 0F 00\n"
       "00FD: 01 00 04 00 0F 00 00 00 00 00\n"
       "0205: 01 00 05 00 0F 00 01 00\n"
       "0205: 01 00 06 00 0F 00 07 01\n"
       "00BD: 01 00 07 00 0F 00 00 00 F0 3F 0F 00 00 00 00 40 08 00\n"},
      {"cells beyond column 255 and row 65535 are skipped",
       [](auto& s) {
         // Column 256 and row 65536 lie past the last column 255 and last row 65535, so only the
         // cell at column 255 is written.
         s.SetNumber(255, 0, 1);
         s.SetNumber(256, 0, 2);
         s.SetNumber(0, 65536, 3);
       },
       "027E: 00 00 FF 00 0F 00 00 00 F0 3F\n"},
  };
  for (const auto& c : cases) {
    // Every case reuses the file name "cells.xls", overwriting the previous one.
    auto wb = NewXlsWorkbook("cells.xls");
    c.fill(wb->Sheet(0));
    EXPECT_EQ(Describe(CellRecords(Write(*wb).Sheet)), c.records) << c.name;
  }
}

TEST(XlsRecords, RowRecordsComeFirstWithTheSheetsColumnLimit) {
  auto wb = NewXlsWorkbook("rows.xls");
  auto& s = wb->Sheet(0);
  // Only rows 0 and 2 get cells, so exactly two ROW records are expected.
  s.SetText(0, 0, u"a");
  s.SetNumber(4, 2, 5);
  const auto sheet = Write(*wb).Sheet;
  std::vector<std::string> rows;
  size_t firstCell = 0, lastRow = 0;
  for (size_t i = 0; i < sheet.size(); ++i) {
    if (sheet[i].Id == rtRow) {
      rows.push_back(Hex(sheet[i].Data));
      lastRow = i;
    }
    // firstCell stays 0 until a LABELSST or RK appears. 0 can mean "not seen" because index 0 is
    // the sheet's BOF.
    if ((sheet[i].Id == rtLabelSST || sheet[i].Id == rtRk) && !firstCell) firstCell = i;
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"00 00 00 00 05 00 2C 01 00 00 00 00 00 01 0F 00",
                                            "02 00 00 00 05 00 2C 01 00 00 00 00 00 01 0F 00"}));
  // Every ROW record must come before the first cell record.
  EXPECT_LT(lastRow, firstCell);
  EXPECT_EQ(Hex(Find(sheet, rtDimensions).Data), "00 00 00 00 03 00 00 00 00 00 05 00 00 00");
}

TEST(XlsRecords, InvalidErrorCodeIsRefused) {
  auto wb = NewXlsWorkbook("error.xls");
  wb->Sheet(0).SetError(2, 3, 0x55);
  try {
    // FAIL() catches a write that succeeds. The message names the cell as column:row, from the
    // SetError arguments 2 and 3.
    WriteWorkbookFile(*wb);
    FAIL();
  } catch (const TWorkbookError& e) {
    EXPECT_STREQ(e.what(), "Invalid error value in cell 2:3");
  }
}

// ---- shared strings ------------------------------------------------------

TEST(XlsRecords, LongStringContinuesWithItsOptionByte) {
  struct TCase {
    std::u16string text;
    std::vector<size_t> sizes;  // SST and CONTINUE record lengths
    uint8_t option;
  };
  const std::vector<TCase> cases = {
      // 8 + 3 + 8213 characters fill the SST record; 1787 remain.
      {std::u16string(10000, u'a'), {8224, 1 + 1787}, 0},
      // 4106 16-bit characters fit (one byte stays empty), then 4111, then 1783.
      {std::u16string(10000, u'Ж'), {8223, 1 + 8222, 1 + 2 * 1783}, 1},
  };
  for (const auto& c : cases) {
    auto wb = NewXlsWorkbook("sst.xls");
    wb->Sheet(0).SetText(0, 0, c.text);
    const auto w = Write(*wb);
    std::vector<size_t> sizes;
    for (size_t i = 0; i < w.Globals.size(); ++i) {
      if (w.Globals[i].Id == rtSST) {
        // Walks from the SST through the CONTINUE records that follow it. Each CONTINUE must open
        // with the option byte, 0 for 8-bit and 1 for 16-bit text, because the string goes on in
        // the same width.
        for (size_t k = i; w.Globals[k].Id == rtSST || w.Globals[k].Id == rtContinue; ++k) {
          sizes.push_back(w.Globals[k].Data.size());
          if (k > i) {
            EXPECT_EQ(w.Globals[k].Data[0], c.option);
          }
        }
      }
    }
    EXPECT_EQ(sizes, c.sizes);
    const auto& sst = Find(w.Globals, rtSST);
    // The first 11 SST bytes end with the length 10000 = 0x2710, stored low byte first as "10 27",
    // and then the option byte, which is appended as the final hex digit.
    EXPECT_EQ(Hex({sst.Data.begin(), sst.Data.begin() + 11}),
              "01 00 00 00 01 00 00 00 10 27 0" + std::to_string(c.option));
    // EXTSST: 8 strings per bucket, the first string right after the SST header.
    const auto& ext = Find(w.Globals, rtExtSST);
    // 10 bytes are the 16-bit bucket size plus one 8-byte bucket. The first string sits 12 bytes
    // into the SST record: its 4-byte record header plus 8 header bytes.
    EXPECT_EQ(ext.Data.size(), 10u);
    EXPECT_EQ(le::U16(ext.Data.data()), 8);
    EXPECT_EQ(le::U32(ext.Data.data() + 2), sst.Offset + 12);
    EXPECT_EQ(le::U16(ext.Data.data() + 6), 12);
    std::string utf8;
    // Ж is D0 96 in UTF-8, so the expected JSON holds 10000 copies of it or of "a".
    for (int i = 0; i < 10000; ++i) utf8 += c.option ? "\xD0\x96" : "a";
    EXPECT_EQ(XlrdJson(wb->Filename()),
              R"({"sheets": [{"name": "Sheet1", "rows": [[")" + utf8 + R"("]]}]})");
  }
}

TEST(XlsRecords, NewStringStartsANewRecordWhenFifteenBytesOrFewerAreLeft) {
  // The text is 8224 - 11 - left characters long; for left = 15 that is 8198.
  for (size_t left : {15, 16}) {
    auto wb = NewXlsWorkbook("sst15.xls");
    // 8 header bytes + 3 + n characters leave `left` bytes of the 8224.
    wb->Sheet(0).SetText(0, 0, std::u16string(8224 - 8 - 3 - left, u'b'));
    wb->Sheet(0).SetText(0, 1, u"next");
    const auto globals = Write(*wb).Globals;
    size_t i = 0;
    while (globals[i].Id != rtSST) ++i;
    if (left == 15) {
      EXPECT_EQ(globals[i].Data.size(), 8224u - 15);
      // That CONTINUE holds "next" with its length and option byte and nothing else.
      EXPECT_EQ(Hex(globals[i + 1].Data), "04 00 00 6E 65 78 74");
    } else {
      // The header and 13 characters... of which "next" needs only 4.
      EXPECT_EQ(globals[i].Data.size(), 8224u - 16 + 7);
      // With 16 bytes left, "next" and its 3-byte header take 7, so the SST record grows to 8215
      // and EXTSST follows without a CONTINUE.
      EXPECT_EQ(globals[i + 1].Id, rtExtSST);
    }
  }
}

TEST(XlsRecords, ExtSstPointsAtEveryBucketsFirstString) {
  auto wb = NewXlsWorkbook("extsst.xls");
  const int count = 20000;  // 20000 / 1027 = 19, so 20 strings per bucket
  for (int i = 0; i < count; ++i) {
    const std::string text = "string number " + std::to_string(i);
    std::u16string u(text.begin(), text.end());
    // Every third string gets " Ω", two characters more; the + 2 in the length check below
    // accounts for it.
    if (i % 3 == 0) u += u" Ω";
    // The strings fill 50 columns over 400 rows: string i goes to column i % 50, row i / 50.
    wb->Sheet(0).SetText(i % 50, i / 50, u);
  }
  const auto w = Write(*wb);
  // EXTSST may itself continue; join its data.
  std::vector<uint8_t> ext;
  // The k == i test takes the EXTSST record itself, and the loop then takes each CONTINUE right
  // after it.
  for (size_t i = 0; i < w.Globals.size(); ++i)
    if (w.Globals[i].Id == rtExtSST)
      for (size_t k = i; k == i || w.Globals[k].Id == rtContinue; ++k)
        ext.insert(ext.end(), w.Globals[k].Data.begin(), w.Globals[k].Data.end());
  ASSERT_EQ(le::U16(ext.data()), 20);
  // 20000 / 20 = 1000 buckets of 8 bytes follow the 2-byte bucket size.
  ASSERT_EQ(ext.size(), 2 + 8 * size_t(count / 20));
  for (int b = 0; b < count / 20; ++b) {
    // Each bucket gives the stream position of its first string and that string's offset within
    // its record. The position must hold the string's 16-bit character count. Going back by the
    // offset must land on the id of an SST or CONTINUE record.
    const uint32_t pos = le::U32(&ext[2 + 8 * b]);
    const uint16_t offset = le::U16(&ext[2 + 8 * b + 4]);
    const std::string expected = "string number " + std::to_string(b * 20);
    ASSERT_EQ(le::U16(&w.Stream[pos]), expected.size() + (b * 20 % 3 ? 0 : 2)) << b;
    const uint16_t recordId = le::U16(&w.Stream[pos - offset]);
    ASSERT_TRUE(recordId == rtSST || recordId == rtContinue) << b;
  }
  const std::string probe = Python(
      "import sys, xlrd\n"
      "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
      "print(s.nrows, s.cell_value(0, 0), s.cell_value(399, 49), s.cell_value(200, 3))\n",
      wb->Filename());
  // Cell (0, 0) is string 0, and since 0 % 3 == 0 it ends in " Ω". Cell (399, 49) is 399 * 50 + 49
  // = 19999 and cell (200, 3) is 10003; both leave remainder 1 by 3, so neither has it.
  EXPECT_EQ(probe, "400 string number 0 Ω string number 19999 string number 10003\n");
}

// ---- record lists of a new workbook --------------------------------------

TEST(XlsRecords, NewWorkbookWritesTheBuiltInRecordLists) {
  // Two sheets: the first is renamed "Blätter" and holds one number, so the lists contain two
  // BOUNDSHEETs, one ROW and one RK.
  auto wb = NewXlsWorkbook("lists.xls");
  wb->InsertSheets(1, 1);
  wb->Sheet(0).SetName(u"Blätter");
  wb->Sheet(0).SetNumber(0, 0, 1);
  const auto w = Write(*wb);

  std::vector<uint16_t> globals = {
      rtBOF,       rtInterfaceHdr, rtMms,          rtInterfaceEnd,  rtWriteAccess, rtCodePage,
      rtDsf,       rtTabId,        rtFnGroupCount, rtWindowProtect, rtProtect,     rtPassword,
      rtProt4Rev,  rtProt4RevPass, rtWindow1,      rtBackup,        rtHideObj,     rtDateMode,
      rtPrecision, rtRefreshAll,   rtBookBool,     rtUsesElfs};
  // The built-in styles add 4 FONT, 8 FORMAT, 21 XF and 6 STYLE records between USESELFS and the
  // BOUNDSHEETs.
  globals.insert(globals.end(), 4, rtFont);
  globals.insert(globals.end(), 8, rtFormat);
  globals.insert(globals.end(), 21, rtXF);
  globals.insert(globals.end(), 6, rtStyle);
  globals.insert(globals.end(), {rtBoundSheet, rtBoundSheet, rtCountry, rtSST, rtExtSST, rtEOF});
  EXPECT_EQ(Ids(w.Globals), globals);

  const std::vector<uint16_t> sheet = {
      rtBOF,          rtCalcMode,  rtCalcCount,    rtRefMode,
      rtIteration,    rtDelta,     rtSaveRecalc,   rtPrintGridLines,
      rtPrintHeaders, rtGridSet,   rtGuts,         rtDefaultRowHeight,
      rtWsBool,       rtHeader,    rtFooter,       rtLeftMargin,
      rtRightMargin,  rtTopMargin, rtBottomMargin, rtHCenter,
      rtVCenter,      rtSetup,     rtDimensions,   rtRow,
      rtRk,           rtWindow2,   rtSelection,    rtFeatHdr,
      rtEOF};
  EXPECT_EQ(Ids(w.Sheet), sheet);

  struct TGolden {
    const std::vector<TRecordAt>& part;
    uint16_t id;
    int nth;
    const char* hex;
  };
  // Each entry names a part, a record id and which occurrence of that id to check, counted from 0.
  const TGolden golden[] = {
      {w.Globals, rtBOF, 0, "00 06 05 00 AF 18 CC 07 C1 00 00 00 06 00 00 00"},
      {w.Globals, rtTabId, 0, "01 00 02 00"},
      {w.Globals, rtWindow1, 0, "68 01 87 00 93 6C 28 32 38 00 00 00 00 00 01 00 58 02"},
      {w.Globals, rtDateMode, 0, "00 00"},
      {w.Globals, rtPrecision, 0, "01 00"},
      {w.Globals, rtFont, 3,
       "C8 00 00 00 FF 7F 90 01 00 00 00 00 00 00 05 01 41 00 72 00 69 00 61 00 6C 00"},
      {w.Globals, rtXF, 0, "00 00 00 00 F5 FF 20 00 00 00 00 00 00 00 00 00 00 00 C0 20"},
      {w.Globals, rtXF, 4, "02 00 00 00 F5 FF 20 00 00 F4 00 00 00 00 00 00 00 00 C0 20"},
      {w.Globals, rtXF, 15, "00 00 00 00 01 00 20 00 00 00 00 00 00 00 00 00 00 00 C0 20"},
      {w.Globals, rtXF, 20, "01 00 09 00 F5 FF 20 00 00 F8 00 00 00 00 00 00 00 00 C0 20"},
      {w.Globals, rtStyle, 4, "00 80 00 FF"},
      {w.Globals, rtStyle, 5, "14 80 05 FF"},
      {w.Globals, rtCountry, 0, "01 00 2E 00"},
      {w.Sheet, rtBOF, 0, "00 06 10 00 AF 18 CD 07 C9 80 00 00 06 01 00 00"},
      {w.Sheet, rtDelta, 0, "FC A9 F1 D2 4D 62 50 3F"},
      {w.Sheet, rtDefaultRowHeight, 0, "00 00 FF 00"},
      {w.Sheet, rtWsBool, 0, "C1 04"},
      {w.Sheet, rtLeftMargin, 0, "66 66 66 66 66 66 E6 3F"},
      {w.Sheet, rtTopMargin, 0, "00 00 00 00 00 00 E8 3F"},
      {w.Sheet, rtWindow2, 0, "B6 04 00 00 00 00 40 00 00 00 00 00 00 00 00 00 00 00"},
      {w.Sheet, rtSelection, 0, "03 00 00 00 00 00 00 01 00 00 00 00 00 00 00"},
      {w.Sheet, rtFeatHdr, 0,
       "67 08 00 00 00 00 00 00 00 00 00 00 02 00 01 FF FF FF FF FC 3B 00 00"},
  };
  for (const auto& g : golden) {
    int seen = 0;
    const TRecordAt* found = nullptr;
    // seen counts every record with the id, so found ends on occurrence nth.
    for (const auto& r : g.part)
      if (r.Id == g.id && seen++ == g.nth) found = &r;
    // std::hex prints the id in hex in the failure message.
    ASSERT_NE(found, nullptr) << std::hex << g.id;
    EXPECT_EQ(Hex(found->Data), g.hex) << std::hex << g.id << " #" << g.nth;
  }

  // BOUNDSHEET: BOF position, visible worksheet, name in 16-bit characters.
  const auto& bound = Find(w.Globals, rtBoundSheet);
  EXPECT_EQ(Hex({bound.Data.begin() + 4, bound.Data.end()}),
            "00 00 07 01 42 00 6C 00 E4 00 74 00 74 00 65 00 72 00");
  // The offset in BOUNDSHEET must equal the position of the first sheet's BOF, the first record of
  // its substream.
  EXPECT_EQ(le::U32(bound.Data.data()), w.Sheet.front().Offset);
  const auto& access = Find(w.Globals, rtWriteAccess);
  EXPECT_EQ(access.Data.size(), 112u);
  EXPECT_EQ(Hex({access.Data.begin(), access.Data.begin() + 5}), "00 00 01 20 20");
  EXPECT_EQ(Find(w.Sheet, rtSetup).Data.size(), 34u);
  // At 4096 bytes or more, the stream is at or above the compound file's mini-stream cutoff.
  EXPECT_GE(w.Stream.size(), 4096u);
}
