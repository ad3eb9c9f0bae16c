#pragma once
// Style sheet of a workbook (TXc12DataStyleSheet): number formats, fonts,
// fills, borders, style formats, cell formats and cell styles, as the xlsx
// styles part and the xls FONT/FORMAT/XF/STYLE records carry them.
// A new style sheet holds the defaults of a new xlsx workbook; the xls side
// replaces them with the styles of the built-in empty xls workbook.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "workbook/model/cell_style.h"

namespace workbook {

struct TXc12Color {
  enum TKind : uint8_t { Auto, Indexed, Rgb, Theme };
  TKind Kind = Auto;
  uint32_t Value = 0;  // palette index, ARGB or theme index
  double Tint = 0;
  bool operator==(const TXc12Color&) const = default;
};

struct TXc12Font {
  std::string Name = "Calibri";
  double Size = 11;  // points
  bool Bold = false;
  bool Italic = false;
  bool Strike = false;
  uint8_t Underline =
      0;  // 0 none, 1 single, 2 double, 0x21 single accounting, 0x22 double accounting
  uint16_t Weight = 400;
  uint8_t Escapement = 0;  // 0 none, 1 superscript, 2 subscript
  TXc12Color Color{TXc12Color::Theme, 1, 0};
  int Family = 2;    // 0 when not set
  int Charset = -1;  // -1 when not set
  int Scheme = 2;    // 0 none, 1 major, 2 minor
  bool operator==(const TXc12Font&) const = default;
};

struct TXc12Fill {
  std::string PatternType = "none";  // ECMA-376 ST_PatternType
  TXc12Color Foreground;
  TXc12Color Background;
  bool operator==(const TXc12Fill&) const = default;
};

struct TXc12BorderSide {
  std::string Style;  // empty: no line
  TXc12Color Color;
  bool operator==(const TXc12BorderSide&) const = default;
};

struct TXc12Border {
  TXc12BorderSide Left, Right, Top, Bottom, Diagonal;
  bool DiagonalUp = false;
  bool DiagonalDown = false;
  bool operator==(const TXc12Border&) const = default;
};

// One entry of cellStyleXfs (style format) or cellXfs (cell format).
struct TXc12XF {
  int NumFmtId = 0;
  int FontId = 0;
  int FillId = 0;
  int BorderId = 0;
  int XfId = 0;            // parent style format of a cell format; unused for style formats
  std::string Horizontal;  // empty: general
  std::string Vertical;    // empty: bottom
  bool WrapText = false;
  int Rotation = 0;
  int Indent = 0;
  bool Locked = true;
  bool Hidden = false;
  uint8_t Applied = 0;  // xls "used attribute" bits, kept for a round trip
  bool operator==(const TXc12XF&) const = default;
};

struct TXc12CellStyle {
  std::string Name;
  int XfId = 0;
  int BuiltinId = -1;  // -1 for a user style
  int Level = -1;      // outline level of the RowLevel/ColLevel styles, -1 otherwise
  bool operator==(const TXc12CellStyle&) const = default;
};

class TXc12DataStyleSheet {
 public:
  // Format codes of the built-in number formats 0 .. 49 that have one.
  static const std::map<int, std::string>& BuiltInNumberFormats();

  TXc12DataStyleSheet() { SetDefaults(); }
  // One font (Calibri 11, theme colour, family 2, minor scheme), the fills
  // "none" and "gray125", one empty border, one style format and one cell
  // format on font 0, fill 0, border 0, number format 0, the cell style
  // "Normal", no custom number formats and no differential formats.
  void SetDefaults();

  // Index of the cell format (cellXfs) with the style, on the first font's
  // face, added with the number format, font, fill and border it needs when
  // no equal one exists; the same style always gives the same index.
  int AddCellStyle(const TCellStyle& style);
  // Id of the number format with the code: a built-in one, one of
  // NumberFormats, or a new one from 164 on.
  int NumberFormatId(const std::string& code);

  // Number formats that the file defines itself (id -> format code), in id order.
  std::map<int, std::string> NumberFormats;
  std::vector<TXc12Font> Fonts;
  std::vector<TXc12Fill> Fills;
  std::vector<TXc12Border> Borders;
  std::vector<TXc12XF> StyleXFs;
  std::vector<TXc12XF> CellXFs;
  std::vector<TXc12CellStyle> CellStyles;
  int DxfCount = 0;
};

}  // namespace workbook
