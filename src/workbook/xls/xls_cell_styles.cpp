#include "workbook/xls/xls_cell_styles.h"

#include <algorithm>
#include <vector>

#include "workbook/base/little_endian.h"
#include "workbook/base/workbook_error.h"
#include "workbook/model/xc12_data_style_sheet.h"
#include "workbook/xls/biff5.h"
#include "workbook/xls/biff_ids.h"

namespace workbook {
namespace {

using namespace biff;

// The most XF records a BIFF8 workbook holds.
constexpr int kMaxXfs = 4050;
// Palette index of the grey fill and of the automatic colours.
constexpr uint16_t kFillColour = 22;
constexpr uint16_t kAutoColour = 64;
constexpr uint16_t kAutoBackground = 65;

// The style records are either the state's own list (a new workbook) or,
// for a workbook read from a file, stored items of the globals among the
// records around them; both are handled alike.
bool Is(const TBiffRecord& r, uint16_t id) {
  return r.Id == id;
}
bool Is(const TBiffItem& i, uint16_t id) {
  return i.Kind == TBiffItemKind::Stored && i.Id == id;
}
void Make(TBiffRecord& r, uint16_t id, std::vector<uint8_t> data) {
  r = {id, std::move(data)};
}
void Make(TBiffItem& i, uint16_t id, std::vector<uint8_t> data) {
  i = TBiffItem::Stored(id, std::move(data));
}

template <class R>
void Insert(std::vector<R>& records, size_t at, uint16_t id, std::vector<uint8_t> data) {
  R record;
  Make(record, id, std::move(data));
  records.insert(records.begin() + std::ptrdiff_t(at), std::move(record));
}

// Index of the record among those of its kind, or -1; insertAt receives the
// place after the last record of the kind (kept when there is none).
template <class R>
int Find(const std::vector<R>& records, uint16_t id, const std::vector<uint8_t>& data,
         size_t& insertAt) {
  int index = 0;
  int found = -1;
  for (size_t i = 0; i < records.size(); ++i) {
    if (!Is(records[i], id)) continue;
    if (found < 0 && records[i].Data == data) found = index;
    ++index;
    insertAt = i + 1;
  }
  return found;
}

template <class R>
int Count(const std::vector<R>& records, uint16_t id) {
  return int(std::count_if(records.begin(), records.end(), [id](const R& r) { return Is(r, id); }));
}

// Where a record of a kind goes when the workbook has none of it yet: after
// the last record of the kinds that come before it.
template <class R>
size_t AfterKinds(const std::vector<R>& records, std::initializer_list<uint16_t> ids) {
  size_t at = 0;
  for (size_t i = 0; i < records.size(); ++i)
    for (uint16_t id : ids)
      if (Is(records[i], id)) at = i + 1;
  return at;
}

// A FONT record's index; the index 4 does not exist in xls files.
uint16_t FontIndex(int position) {
  return uint16_t(position >= 4 ? position + 1 : position);
}

template <class R>
uint16_t BoldFont(std::vector<R>& records) {
  const auto first =
      std::find_if(records.begin(), records.end(), [](const R& r) { return Is(r, rtFont); });
  if (first == records.end() || first->Data.size() < 8)
    throw TWorkbookError("The workbook has no font to make bold");
  std::vector<uint8_t> bold = first->Data;
  // Weight 700, and the bold bit of the options that older readers go by.
  le::Set16(bold.data() + 2, uint16_t(le::U16(bold.data() + 2) | 0x0001));
  le::Set16(bold.data() + 6, 700);
  size_t at = AfterKinds(records, {rtFont});
  const int found = Find(records, rtFont, bold, at);
  if (found >= 0) return FontIndex(found);
  const int position = Count(records, rtFont);
  Insert(records, at, rtFont, std::move(bold));
  return FontIndex(position);
}

std::u16string FormatCode(const std::vector<uint8_t>& d) {
  if (d.size() < 5) return {};
  const size_t length = le::U16(d.data() + 2);
  const bool wide = d[4] & 1;
  std::u16string code;
  for (size_t i = 0; i < length; ++i) {
    const size_t at = 5 + (wide ? 2 * i : i);
    if (at + (wide ? 1 : 0) >= d.size()) break;
    code += wide ? char16_t(le::U16(d.data() + at)) : char16_t(d[at]);
  }
  return code;
}

template <class R>
uint16_t NumberFormat(std::vector<R>& records, const std::string& code) {
  if (code.empty()) return 0;
  for (const auto& [id, builtIn] : TXc12DataStyleSheet::BuiltInNumberFormats())
    if (builtIn == code) return uint16_t(id);
  const std::u16string wanted(code.begin(), code.end());
  int next = 164;
  for (const R& r : records) {
    if (!Is(r, rtFormat) || r.Data.size() < 2) continue;
    const int id = le::U16(r.Data.data());
    if (FormatCode(r.Data) == wanted) return uint16_t(id);
    next = std::max(next, id + 1);
  }
  std::vector<uint8_t> data;
  le::Put16(data, uint16_t(next));
  le::Put16(data, uint16_t(code.size()));
  data.push_back(1);
  for (char c : code) le::Put16(data, uint8_t(c));
  Insert(records, AfterKinds(records, {rtFont, rtFormat}), rtFormat, std::move(data));
  return uint16_t(next);
}

template <class R>
int AddStyle(std::vector<R>& records, const TCellStyle& style) {
  const uint16_t font = style.Bold ? BoldFont(records) : 0;
  const uint16_t format = NumberFormat(records, style.NumberFormat);
  // Used-attribute bits: number format, font, alignment, border, fill, protection.
  uint8_t used = 0;
  if (format != 0) used |= 0x04;
  if (style.Bold) used |= 0x08;
  if (style.BottomBorder) used |= 0x20;
  if (style.Fill) used |= 0x40;
  uint32_t lines = 0;
  uint32_t colours = 0;
  if (style.BottomBorder) {
    lines |= 0x1 << 12;           // thin bottom line
    colours |= kAutoColour << 7;  // its colour
  }
  if (style.Fill) colours |= uint32_t(1) << 26;  // solid pattern
  std::vector<uint8_t> xf;
  le::Put16(xf, font);
  le::Put16(xf, format);
  le::Put16(xf, 0x0001);  // locked cell, parent style XF 0
  xf.push_back(0x20);     // bottom aligned
  xf.push_back(0);
  xf.push_back(0);
  xf.push_back(used);
  le::Put32(xf, lines);
  le::Put32(xf, colours);
  le::Put16(xf, uint16_t((style.Fill ? kFillColour : kAutoColour) | (kAutoBackground << 7)));
  size_t at = AfterKinds(records, {rtFont, rtFormat, rtXF});
  const int found = Find(records, rtXF, xf, at);
  if (found >= 0) return found + 1;
  const int position = Count(records, rtXF);
  if (position >= kMaxXfs) throw TWorkbookError("Too many cell formats in the workbook");
  Insert(records, at, rtXF, std::move(xf));
  return position + 1;
}

}  // namespace

int AddBiffCellStyle(TBIFF5& state, const TCellStyle& style) {
  if (!state.StyleRecords.empty()) return AddStyle(state.StyleRecords, style);
  return AddStyle(state.Globals, style);
}

}  // namespace workbook
