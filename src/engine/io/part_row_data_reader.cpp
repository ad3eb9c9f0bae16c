/*
 * Shifts one-based row numbers between the window and the inner reader, and clamps the window's
 * record count to the rows the inner reader still has.
 */
#include "engine/io/part_row_data_reader.h"

#include <algorithm>

int TPartRowDataReader::GetRecordCount() const {
  const int inner = FInner->GetRecordCount();
  if (inner < 0) return std::max(FRowCount, 0);
  // For example, with 10 inner rows, first row 4 and a row count of 10, the result is min(7, 10) =
  // 7; a window starting past the end gives 0.
  return std::max(std::min(inner + 1 - FFirstRow, FRowCount), 0);
}

bool TPartRowDataReader::HasNext() {
  return GetRecordCount() > 0 && FInner->HasNext();
}

void TPartRowDataReader::GotoIndex(int rowNumber) {
  FInner->GotoIndex(rowNumber + FFirstRow - 1);
}

int TPartRowDataReader::GetRecNo() const {
  return FInner->GetRecNo() - FFirstRow + 1;
}
