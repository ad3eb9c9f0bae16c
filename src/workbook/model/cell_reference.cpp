/*
 * Turns 0-based column and row numbers into A1-style cell references.
 */
#include "workbook/model/cell_reference.h"

#include <algorithm>

namespace workbook {

char* ColumnLetters(int col, char* out) {
  char reversed[8];
  int n = 0;
  // Bijective base 26 with no zero digit: column 26 gives c = 27, then the digits A and A, so
  // "AA".
  unsigned c = static_cast<unsigned>(col) + 1;
  while (c > 0) {
    reversed[n++] = static_cast<char>('A' + (c - 1) % 26);
    c = (c - 1) / 26;
  }
  std::reverse_copy(reversed, reversed + n, out);
  return out + n;
}

std::string CellReference(int col, int row) {
  char letters[8];
  return std::string(letters, ColumnLetters(col, letters)) + std::to_string(row + 1);
}

}  // namespace workbook
