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
