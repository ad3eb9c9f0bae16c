#pragma once
// TTableItemMapSourceColumnOptions: the source column of a table set's N-to-N
// item map: the chosen table names, read from "SelectedItems" (comma-delimited),
// else "SelectedTables", else "Tables"; all of them selected.
#include "engine/models/item_map_source_column_options.h"

class TTableItemMapSourceColumnOptions : public TItemMapSourceColumnOptions {
 public:
  void LoadFromIni(const TIniFile& ini, const QString& section) override;
};
