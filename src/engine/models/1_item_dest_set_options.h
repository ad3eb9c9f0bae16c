#pragma once
// One destination for the whole session (one to one and N to one): everything
// is delegated to the destination options; loading ends with their Refresh.
#include "engine/models/dest_set_options.h"

class T1ItemDestSetOptions : public TDestSetOptions {
 public:
  using TDestSetOptions::TDestSetOptions;

  const TIniFields& Fields() const override;
  // Reads the destination, then refreshes it.
  void LoadFromIni(const TIniFile& ini, const QString& section) override;
  void SetItems(const QStringList&) override {}
  QString GetDestDescription() const override;
};
