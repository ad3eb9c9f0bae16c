#pragma once
// Exposes a window of the inner reader's rows: the loop sees rows 1..RowCount
// while the inner reader stands on rows FirstRow..FirstRow + RowCount - 1
// (FirstRow = skipped rows + 1, one-based).
//
// When the inner reader could not count its rows (-1), the window reports its
// own size, so the skip (GotoIndex) still happens and the loop still stops after
// RowCount rows, or earlier at the end of the data. An empty window has no
// rows at all (HasNext is false), whatever the inner reader holds.
#include "engine/io/filter_data_reader.h"

class TPartRowDataReader : public TFilterDataReader {
 public:
  TPartRowDataReader(TDataReader* inner, int rowCount, int firstRow)
      : TFilterDataReader(inner), FFirstRow(firstRow), FRowCount(rowCount) {}

  int FirstRow() const { return FFirstRow; }
  int RowCount() const { return FRowCount; }

  int GetRecordCount() const override;
  bool HasNext() override;
  void GotoIndex(int rowNumber) override;
  int GetRecNo() const override;

 private:
  int FFirstRow;
  int FRowCount;
};
