/*
 * Keeps the style tables of a workbook and maps a simple cell style onto them.
 * BuiltInNumberFormats supplies the fixed format codes. NumberFormatId looks a code up among
 * those, then among the file's own formats, and adds it from 164 on when it is new. AddCellStyle
 * first restores the minimum tables if they were emptied. It then builds one cell format from a
 * derived font, fill and border and a number format. IndexOf deduplicates each of them, so equal
 * styles share the same indices.
 */
#include "workbook/model/xc12_data_style_sheet.h"

namespace workbook {

const std::map<int, std::string>& TXc12DataStyleSheet::BuiltInNumberFormats() {
  // The currency and accounting formats 5-8 and 41-44 depend on the locale and
  // have no fixed code.
  static const std::map<int, std::string> formats = {
      {0, "General"},
      {1, "0"},
      {2, "0.00"},
      {3, "#,##0"},
      {4, "#,##0.00"},
      {9, "0%"},
      {10, "0.00%"},
      {11, "0.00E+00"},
      {12, "# ?/?"},
      {13, "# ?\?/??"},
      {14, "mm-dd-yy"},
      {15, "d-mmm-yy"},
      {16, "d-mmm"},
      {17, "mmm-yy"},
      {18, "h:mm AM/PM"},
      {19, "h:mm:ss AM/PM"},
      {20, "h:mm"},
      {21, "h:mm:ss"},
      {22, "m/d/yy h:mm"},
      {37, "#,##0 ;(#,##0)"},
      {38, "#,##0 ;[Red](#,##0)"},
      {39, "#,##0.00;(#,##0.00)"},
      {40, "#,##0.00;[Red](#,##0.00)"},
      {45, "mm:ss"},
      {46, "[h]:mm:ss"},
      {47, "mmss.0"},
      {48, "##0.0E+0"},
      {49, "@"},
  };
  return formats;
}

void TXc12DataStyleSheet::SetDefaults() {
  // Custom number formats are dropped, so NumberFormatId hands out ids from 164 again.
  NumberFormats.clear();
  Fonts.assign(1, TXc12Font{});
  TXc12Fill none;
  TXc12Fill gray;
  gray.PatternType = "gray125";
  Fills = {none, gray};
  Borders.assign(1, TXc12Border{});
  StyleXFs.assign(1, TXc12XF{});
  CellXFs.assign(1, TXc12XF{});
  CellStyles.assign(1, TXc12CellStyle{"Normal", 0, 0, -1});
  DxfCount = 0;
}

}  // namespace workbook

namespace workbook {
namespace {

template <class T>
int IndexOf(std::vector<T>& items, const T& item) {
  // Linear search by the struct's defaulted operator==: returns the first equal entry, or appends
  // the item and returns its new index.
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i] == item) return static_cast<int>(i);
  items.push_back(item);
  return static_cast<int>(items.size() - 1);
}

}  // namespace

int TXc12DataStyleSheet::NumberFormatId(const std::string& code) {
  // An empty code means General, id 0.
  if (code.empty()) return 0;
  for (const auto& [id, builtIn] : BuiltInNumberFormats())
    if (builtIn == code) return id;
  // A new id is one past the highest custom id, never below 164. With own ids {164, 170}, a new
  // code gets 171, and the gap is not reused.
  int next = 164;
  for (const auto& [id, own] : NumberFormats) {
    if (own == code) return id;
    if (id >= next) next = id + 1;
  }
  NumberFormats[next] = code;
  return next;
}

int TXc12DataStyleSheet::AddCellStyle(const TCellStyle& style) {
  if (Fonts.empty()) Fonts.push_back(TXc12Font{});
  // With fewer than two fills, both are replaced by "none" and "gray125", so an added solid fill
  // gets index 2 or later.
  if (Fills.size() < 2) Fills = {TXc12Fill{}, TXc12Fill{"gray125", {}, {}}};
  if (Borders.empty()) Borders.push_back(TXc12Border{});
  if (CellXFs.empty()) CellXFs.push_back(TXc12XF{});
  TXc12XF xf;
  xf.NumFmtId = NumberFormatId(style.NumberFormat);
  if (style.Bold) {
    // Copied from the first font, so the bold font keeps its face, size and colour and differs
    // only in Bold and Weight.
    TXc12Font bold = Fonts.front();
    bold.Bold = true;
    bold.Weight = 700;
    xf.FontId = IndexOf(Fonts, bold);
  }
  if (style.Fill) {
    TXc12Fill fill;
    fill.PatternType = "solid";
    fill.Foreground = {TXc12Color::Rgb, 0xFFD9D9D9, 0};
    fill.Background = {TXc12Color::Indexed, 64, 0};
    xf.FillId = IndexOf(Fills, fill);
  }
  if (style.BottomBorder) {
    TXc12Border border;
    border.Bottom.Style = "thin";
    xf.BorderId = IndexOf(Borders, border);
  }
  // Every field of xf takes part in the comparison, so a repeated style returns the existing index
  // instead of a new entry.
  return IndexOf(CellXFs, xf);
}

}  // namespace workbook
