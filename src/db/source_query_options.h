#pragma once
// TSourceQueryOptions: the query text of a query source. Key "Sql", kept on one
// line: every CR LF is saved as "{<br>}" and loaded back as CR LF.
#include "engine/models/data_convert_model.h"

class TSourceQueryOptions : public TDataConvertModel {
 public:
  void SaveToIni(TIniFile& ini, const QString& section) override;
  void LoadFromIni(const TIniFile& ini, const QString& section) override;
  // Equal trimmed texts.
  bool SameAs(const TDataConvertModel& other) const override;

  QString FSql;
};
