#pragma once
// A source of exactly one item: everything is delegated to the source options;
// loading ends with their Refresh.
#include "engine/models/source_set_options.h"

class T1ItemSourceSetOptions : public TSourceSetOptions {
 public:
  using TSourceSetOptions::TSourceSetOptions;

  const TIniFields& Fields() const override;
  // Reads the source, then refreshes it.
  void LoadFromIni(const TIniFile& ini, const QString& section) override;
  void SelectItem(int) override {}
  int ItemCount() const override { return 1; }
  QString GetSourceDescription() const override;
};
