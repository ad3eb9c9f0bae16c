#pragma once
// Used area of a worksheet: 0-based first and last row and column, -1 in all
// four when nothing is stored.
#include <algorithm>

namespace workbook {

struct TXLSDimension {
  int FirstRow = -1;
  int LastRow = -1;
  int FirstCol = -1;
  int LastCol = -1;

  bool IsEmpty() const { return LastRow < 0; }
  // As the cell store writes it: bounds beyond column 16384 or row 1048576
  // give 0 in all four.
  TXLSDimension Bounded() const {
    if (LastCol >= 16384 || LastRow >= 1048576) return {0, 0, 0, 0};
    return *this;
  }
  // Grows to cover other as well.
  void Include(const TXLSDimension& other) {
    if (other.IsEmpty()) return;
    if (IsEmpty()) {
      *this = other;
      return;
    }
    FirstRow = std::min(FirstRow, other.FirstRow);
    LastRow = std::max(LastRow, other.LastRow);
    FirstCol = std::min(FirstCol, other.FirstCol);
    LastCol = std::max(LastCol, other.LastCol);
  }
  bool operator==(const TXLSDimension&) const = default;
};

}  // namespace workbook
