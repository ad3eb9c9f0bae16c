/*
 * Builds the record lists and style model of a new, empty XLS workbook. GlobalsList lays out the
 * globals as stored records, records generated at write time with only an id, and markers where
 * the styles, sheets, names and shared-string groups go. BuiltInStyleRecords gives the FONT,
 * FORMAT, XF and STYLE records of the styles group. SetBuiltInXlsStyles fills the style-sheet
 * model from the same tables, so model indexes match the records. LoadEmptyXlsWorkbook installs
 * both, with the summary-information property streams.
 */
#include "workbook/xls/empty_workbook.h"

#include <string>

#include "workbook/base/little_endian.h"
#include "workbook/model/xls_workbook.h"
#include "workbook/xls/biff_ids.h"
#include "workbook/xls/property_sets.h"

namespace workbook {
namespace {

using namespace biff;
using le::U16s;

// Number formats of the built-in workbook: currency (5-8) and accounting
// (41-44) formats with the currency text "kr" after the number.
const std::vector<std::pair<int, std::string>>& BuiltInFormats() {
  // Built on first use and shared by the FORMAT records and the model's number formats.
  static const std::vector<std::pair<int, std::string>> formats = {
      {5, "#,##0 \"kr\";\\-#,##0 \"kr\""},
      {6, "#,##0 \"kr\";[Red]\\-#,##0 \"kr\""},
      {7, "#,##0.00 \"kr\";\\-#,##0.00 \"kr\""},
      {8, "#,##0.00 \"kr\";[Red]\\-#,##0.00 \"kr\""},
      {41, "_-* #,##0 _k_r_-;\\-* #,##0 _k_r_-;_-* \"-\" _k_r_-;_-@_-"},
      {42, "_-* #,##0 \"kr\"_-;\\-* #,##0 \"kr\"_-;_-* \"-\" \"kr\"_-;_-@_-"},
      {43, "_-* #,##0.00 _k_r_-;\\-* #,##0.00 _k_r_-;_-* \"-\"?? _k_r_-;_-@_-"},
      {44, "_-* #,##0.00 \"kr\"_-;\\-* #,##0.00 \"kr\"_-;_-* \"-\"?? \"kr\"_-;_-@_-"},
  };
  return formats;
}

// One row of the built-in XF table; Style separates the style XFs from the single cell XF.
struct TBuiltInXF {
  uint16_t Font;
  uint16_t Format;
  bool Style;
  uint8_t Used;  // used-attribute bits
};

// XF 0-14 style XFs, 15 the cell XF of every written cell, 16-20 the style
// XFs of Comma, Comma [0], Currency, Currency [0] and Percent.
const std::vector<TBuiltInXF>& BuiltInXFs() {
  // XF 0 uses font 0 with no used bits, XFs 1-4 fonts 1, 1, 2, 2, XFs 5-14 font 0 with 0xF4; XF 15
  // is the cell XF, and 16-20 use font 1 with formats 43, 41, 44, 42 and 9 in that order.
  static const std::vector<TBuiltInXF> xfs = [] {
    std::vector<TBuiltInXF> v;
    const uint16_t fonts[5] = {0, 1, 1, 2, 2};
    for (int i = 0; i < 15; ++i)
      v.push_back({i < 5 ? fonts[i] : uint16_t(0), 0, true, uint8_t(i == 0 ? 0 : 0xF4)});
    v.push_back({0, 0, false, 0});
    for (uint16_t format : {43, 41, 44, 42, 9}) v.push_back({1, format, true, 0xF8});
    return v;
  }();
  return xfs;
}

// Built-in STYLE records: XF index with the built-in flag, style id, level.
constexpr struct {
  // The XF word holds a 12-bit XF index under the built-in flag 0x8000; 0x8012 refers to XF 18.
  uint16_t Xf;
  uint8_t Builtin;
} kBuiltInStyles[] = {{0x8010, 3}, {0x8011, 6}, {0x8012, 4}, {0x8013, 7}, {0x8000, 0}, {0x8014, 5}};

std::vector<uint8_t> FontRecord() {
  std::vector<uint8_t> r =
      U16s({200, 0, 0x7FFF, 400, 0});  // height, options, colour, weight, escapement
  r.insert(r.end(), {0, 0, 0, 0});     // underline, family, character set, reserved
  const std::u16string name = u"Arial";
  // The name is written as an 8-bit length, an option byte, then the characters.
  r.push_back(uint8_t(name.size()));
  r.push_back(1);  // 16-bit characters
  for (char16_t c : name) le::Put16(r, c);
  return r;
}

std::vector<uint8_t> FormatRecord(int id, const std::string& code) {
  std::vector<uint8_t> r = U16s({uint16_t(id), uint16_t(code.size())});
  r.push_back(1);
  // Option byte 1 declares 16-bit characters, so each byte of the code is widened by its value.
  for (char c : code) le::Put16(r, uint8_t(c));
  return r;
}

std::vector<uint8_t> XFRecord(const TBuiltInXF& xf) {
  std::vector<uint8_t> r = U16s({xf.Font, xf.Format});
  // Locked; a style XF has no parent (0xFFF), a cell XF has XF 0 as parent.
  le::Put16(r, xf.Style ? 0xFFF5 : 0x0001);
  r.push_back(0x20);  // bottom aligned
  r.push_back(0);     // rotation
  r.push_back(0);     // indent, shrink, reading order
  r.push_back(xf.Used);
  le::Put32(r, 0);  // no borders
  le::Put32(r, 0);
  le::Put16(r, 64 | (65 << 7));  // pattern colours 64 and 65
  return r;
}

std::vector<TBiffItem> GlobalsList() {
  std::vector<TBiffItem> g;
  // Stored items carry their bytes here; generated ones carry only an id.
  auto stored = [&](uint16_t id, std::vector<uint8_t> data) {
    g.push_back(TBiffItem::Stored(id, std::move(data)));
  };
  auto generated = [&](uint16_t id) { g.push_back(TBiffItem::Generated(id)); };
  std::vector<uint8_t> bof = U16s({0x0600, bofGlobals, 6319, 1996});
  le::Put32(bof, 0x000000C1);
  le::Put32(bof, 6);
  stored(rtBOF, bof);
  stored(rtInterfaceHdr, U16s({1200}));
  stored(rtMms, U16s({0}));
  stored(rtInterfaceEnd, {});
  generated(rtWriteAccess);
  stored(rtCodePage, U16s({1200}));
  stored(rtDsf, U16s({0}));
  generated(rtTabId);
  stored(rtFnGroupCount, U16s({14}));
  stored(rtWindowProtect, U16s({0}));
  stored(rtProtect, U16s({0}));
  generated(rtPassword);
  stored(rtProt4Rev, U16s({0}));
  stored(rtProt4RevPass, U16s({0}));
  generated(rtWindow1);
  generated(rtBackup);
  stored(rtHideObj, U16s({0}));
  generated(rtDateMode);
  generated(rtPrecision);
  generated(rtRefreshAll);
  generated(rtBookBool);
  stored(rtUsesElfs, U16s({1}));
  // Styles and sheets sit before COUNTRY, names and shared strings after it, all before EOF.
  g.push_back(TBiffItem::Marker(TBiffGroup::Styles));
  g.push_back(TBiffItem::Marker(TBiffGroup::Sheets));
  stored(rtCountry, U16s({1, 46}));
  g.push_back(TBiffItem::Marker(TBiffGroup::Names));
  g.push_back(TBiffItem::Marker(TBiffGroup::SharedStrings));
  stored(rtEOF, {});
  return g;
}

}  // namespace

std::vector<TBiffRecord> BuiltInStyleRecords() {
  std::vector<TBiffRecord> r;
  // Four identical FONT records, matching the four fonts SetBuiltInXlsStyles puts in the model.
  for (int i = 0; i < 4; ++i) r.push_back({rtFont, FontRecord()});
  for (const auto& [id, code] : BuiltInFormats()) r.push_back({rtFormat, FormatRecord(id, code)});
  for (const auto& xf : BuiltInXFs()) r.push_back({rtXF, XFRecord(xf)});
  for (const auto& s : kBuiltInStyles) {
    std::vector<uint8_t> data = U16s({s.Xf});
    data.push_back(s.Builtin);
    data.push_back(0xFF);
    r.push_back({rtStyle, data});
  }
  return r;
}

void SetBuiltInXlsStyles(TXc12DataStyleSheet& styles) {
  TXc12Font arial;
  arial.Name = "Arial";
  arial.Size = 10;
  arial.Color = TXc12Color{TXc12Color::Indexed, 0x7FFF, 0};
  arial.Family = 0;
  arial.Charset = 0;
  arial.Scheme = 0;
  // Four copies, as with the FONT records.
  styles.Fonts.assign(4, arial);
  styles.NumberFormats.clear();
  for (const auto& [id, code] : BuiltInFormats()) styles.NumberFormats[id] = code;
  styles.StyleXFs.clear();
  styles.CellXFs.clear();
  for (const auto& xf : BuiltInXFs()) {
    TXc12XF entry;
    entry.NumFmtId = xf.Format;
    entry.FontId = xf.Font;
    // Style XFs keep their order in StyleXFs and the one cell XF goes to CellXFs, so file XFs
    // 16-20 sit at StyleXFs 15-19.
    entry.Applied = xf.Used;
    (xf.Style ? styles.StyleXFs : styles.CellXFs).push_back(entry);
  }
  static const char* const kNames[] = {"Comma",        "Comma [0]", "Currency",
                                       "Currency [0]", "Normal",    "Percent"};
  styles.CellStyles.clear();
  for (size_t i = 0; i < std::size(kBuiltInStyles); ++i) {
    // 0x8012 masks to 18 and becomes style XF 17; 0x8000 stays 0.
    const int xf = kBuiltInStyles[i].Xf & 0x0FFF;
    // Style XFs 16-20 follow the cell XF 15 in the file, one place lower among the style XFs.
    styles.CellStyles.push_back({kNames[i], xf > 15 ? xf - 1 : xf, kBuiltInStyles[i].Builtin, -1});
  }
}

std::unique_ptr<TBIFF5> BuildEmptyBiffState() {
  auto state = std::make_unique<TBIFF5>();
  state->Globals = GlobalsList();
  state->StyleRecords = BuiltInStyleRecords();
  state->ExtraStorage.Children.push_back(
      TCompoundEntry::MakeStream(kSummaryInformationName, BuildSummaryInformation()));
  state->ExtraStorage.Children.push_back(TCompoundEntry::MakeStream(
      kDocumentSummaryInformationName, BuildDocumentSummaryInformation()));
  return state;
}

void LoadEmptyXlsWorkbook(TXLSWorkbook& workbook) {
  // State and model styles both come from the same built-in tables, so their indexes agree.
  workbook.SetBiffState(BuildEmptyBiffState());
  SetBuiltInXlsStyles(workbook.StyleSheet());
}

}  // namespace workbook
