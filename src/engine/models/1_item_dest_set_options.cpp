#include "engine/models/1_item_dest_set_options.h"

void T1ItemDestSetOptions::SaveToIni(TIniFile& ini, const QString& section) {
  FDestOptions->SaveToIni(ini, section);
}

void T1ItemDestSetOptions::LoadFromIni(const TIniFile& ini, const QString& section) {
  FDestOptions->LoadFromIni(ini, section);
  FDestOptions->Refresh();
}

bool T1ItemDestSetOptions::SameAs(const TDataConvertModel& other) const {
  const auto* that = dynamic_cast<const T1ItemDestSetOptions*>(&other);
  return that && FDestOptions->SameAs(*that->FDestOptions);
}

QString T1ItemDestSetOptions::GetDestDescription() const {
  return FDestOptions->GetDestDescription();
}
