#pragma once
// Several source items into one destination: item i selects source item i and
// puts the destination into append mode, marking the first and the last item.
#include "engine/models/item_map_options.h"

class TNTo1ItemMapOptions : public TItemMapOptions {
 public:
  void SaveToIni(TIniFile&, const QString&) override {}
  void LoadFromIni(const TIniFile&, const QString&) override {}
  bool SameAs(const TDataConvertModel& other) const override;
  void ConfigOne(int index) override;
};
