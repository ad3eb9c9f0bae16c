/*
 * Builds an index's comma-separated column list one column at a time.
 */
#include "db/table_info.h"

void TTableInfo::AddIndexColumn(const QString& index, const QString& column) {
  const QString columns = FIndexColumns.Value(index);
  // The first column of a new index is stored alone: "ID" and then "NAME" give "ID,NAME".
  FIndexColumns.SetValue(index, columns.isEmpty() && !FIndexColumns.Contains(index)
                                    ? column
                                    : columns + QLatin1Char(',') + column);
}
