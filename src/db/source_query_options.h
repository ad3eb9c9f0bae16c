#pragma once
// TSourceQueryOptions: the query text of a query source. Key "Sql", kept on one
// line: every CR LF is saved as "{<br>}" and loaded back as CR LF.
#include "engine/models/data_convert_model.h"

class TSourceQueryOptions : public TDataConvertModel {
 public:
  const TIniFields& Fields() const override;

  QString FSql;
};
