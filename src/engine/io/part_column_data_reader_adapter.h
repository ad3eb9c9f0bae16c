#pragma once
// Owns at most one column-subset reader: Build frees the previous one and
// returns a new one over the given reader. The returned reader lives until the
// next Build or until the adapter is destroyed.
#include <memory>

#include "engine/io/part_column_data_reader.h"

class TPartColumnDataReaderAdapter {
 public:
  TPartColumnDataReader* Build(TDataReader* inner, const QList<int>& columnIndexes);
  TPartColumnDataReader* Current() const { return FReader.get(); }

 private:
  std::unique_ptr<TPartColumnDataReader> FReader;
};
