#pragma once
// One destination for the whole session (one to one and N to one): everything
// is delegated to the destination options; loading ends with their Refresh.
#include "engine/models/dest_set_options.h"

class T1ItemDestSetOptions : public TDestSetOptions {
 public:
  using TDestSetOptions::TDestSetOptions;

  void SaveToIni(TIniFile& ini, const QString& section) override;
  void LoadFromIni(const TIniFile& ini, const QString& section) override;
  bool SameAs(const TDataConvertModel& other) const override;
  void SetItems(const QStringList&) override {}
  QString GetDestDescription() const override;
};
