#pragma once
// The look of a cell the row sink asks for, in terms every format can give:
// a number format code, a bold font, a solid fill and a thin bottom border.
// AddCellStyle (cell_styles.h) turns one into the format value the cell
// setters of a worksheet take.
#include <cstdint>
#include <string>

namespace workbook {

struct TCellStyle {
  std::string NumberFormat;  // empty: General
  bool Bold = false;
  bool Fill = false;  // a light grey solid fill
  bool BottomBorder = false;
  bool operator==(const TCellStyle&) const = default;
};

}  // namespace workbook
