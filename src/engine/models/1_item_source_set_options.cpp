#include "engine/models/1_item_source_set_options.h"

void T1ItemSourceSetOptions::SaveToIni(TIniFile& ini, const QString& section) {
  FSourceOptions->SaveToIni(ini, section);
}

void T1ItemSourceSetOptions::LoadFromIni(const TIniFile& ini, const QString& section) {
  FSourceOptions->LoadFromIni(ini, section);
  FSourceOptions->Refresh();
}

bool T1ItemSourceSetOptions::SameAs(const TDataConvertModel& other) const {
  const auto* that = dynamic_cast<const T1ItemSourceSetOptions*>(&other);
  return that && FSourceOptions->SameAs(*that->FSourceOptions);
}

QString T1ItemSourceSetOptions::GetSourceDescription() const {
  return FSourceOptions->GetSourceDescription();
}
