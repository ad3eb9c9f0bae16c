#pragma once
// Exposes a chosen subset of the inner reader's columns in a chosen order:
// column i is inner column ColumnIndexes[i]; an entry of -1 gives an empty name
// and NULL values. Everything else is forwarded.
#include <QList>

#include "engine/io/filter_data_reader.h"

class TPartColumnDataReader : public TFilterDataReader {
 public:
  TPartColumnDataReader(TDataReader* inner, QList<int> columnIndexes)
      : TFilterDataReader(inner), FColumnIndexes(std::move(columnIndexes)) {}

  const QList<int>& ColumnIndexes() const { return FColumnIndexes; }

  QString GetColumnName(int column) const override;
  void GetValue(int column, QString& out) override;
  void GetFilteredValue(int column, QString& out) override;
  // A column the inner reader lacks holds NULLs.
  TValueClass GetValueClass(int column) override;
  int GetColumnCount() const override;

 private:
  QList<int> FColumnIndexes;
};
