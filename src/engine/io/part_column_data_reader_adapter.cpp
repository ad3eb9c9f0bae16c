/*
 * Holds one column-subset reader at a time, destroying the previous one before building the next
 * over the given reader.
 */
#include "engine/io/part_column_data_reader_adapter.h"

TPartColumnDataReader* TPartColumnDataReaderAdapter::Build(TDataReader* inner,
                                                           const QList<int>& columnIndexes) {
  FReader.reset();
  FReader = std::make_unique<TPartColumnDataReader>(inner, columnIndexes);
  return FReader.get();
}
