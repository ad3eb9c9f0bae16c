/*
 * Maps each outer column through FColumnIndexes to an inner column, where -1 stands for a column
 * the inner reader lacks. Rows and everything else pass through to the inner reader.
 */
#include "engine/io/part_column_data_reader.h"

QString TPartColumnDataReader::GetColumnName(int column) const {
  // column must be below GetColumnCount; the index found is not checked against the inner reader's
  // columns.
  const int inner = FColumnIndexes.at(column);
  return inner < 0 ? QString() : FInner->GetColumnName(inner);
}

void TPartColumnDataReader::GetValue(int column, QString& out) {
  const int inner = FColumnIndexes.at(column);
  if (inner < 0)
    out.clear();
  else
    FInner->GetValue(inner, out);
}

void TPartColumnDataReader::GetFilteredValue(int column, QString& out) {
  const int inner = FColumnIndexes.at(column);
  if (inner < 0)
    out.clear();
  else
    FInner->GetFilteredValue(inner, out);
}

TValueClass TPartColumnDataReader::GetValueClass(int column) {
  const int inner = FColumnIndexes.at(column);
  return inner < 0 ? TValueClass::Null : FInner->GetValueClass(inner);
}

int TPartColumnDataReader::GetColumnCount() const {
  return int(FColumnIndexes.size());
}
