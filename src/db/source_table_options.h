#pragma once
// TSourceTableOptions: the table (or view) a source reads. Key "SourceTable"
// (read from the older "Table" when empty). Keeps copies of the schema and of
// the show-views flag in step with its schema model; they are not saved here.
#include "engine/models/data_convert_model.h"

class TSourceTableOptions : public TDataConvertModel {
 public:
  const TIniFields& Fields() const override;

  QString FTable;
  QString FSchema;
  bool FShowViews = false;
};
