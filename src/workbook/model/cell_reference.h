#pragma once
// A1-style cell references: column letters A..Z, AA..ZZ, AAA.. followed by
// the 1-based row number.
#include <string>

namespace workbook {

// Letters of the 0-based column into out (at least 4 bytes); returns the end.
char* ColumnLetters(int col, char* out);
// "B2" for column 1, row 1 (both 0-based).
std::string CellReference(int col, int row);

}  // namespace workbook
