#pragma once
// Used area of a worksheet: 0-based first and last row and column, -1 in all
// four when nothing is stored.
namespace workbook {

struct TXLSDimension {
  int FirstRow = -1;
  int LastRow = -1;
  int FirstCol = -1;
  int LastCol = -1;

  bool IsEmpty() const { return LastRow < 0; }
  bool operator==(const TXLSDimension&) const = default;
};

}  // namespace workbook
