/*
 * The field table covers only the destination options part, and loading reads it through the base
 * class before refreshing the destination.
 */
#include "engine/models/1_item_dest_set_options.h"

const TIniFields& T1ItemDestSetOptions::Fields() const {
  static const TIniFields fields =
      TIniFieldsOf<T1ItemDestSetOptions>().Part(&T1ItemDestSetOptions::FDestOptions);
  return fields;
}

void T1ItemDestSetOptions::LoadFromIni(const TIniFile& ini, const QString& section) {
  // Refresh runs after the base load, so it sees the values just read.
  TDataConvertModel::LoadFromIni(ini, section);
  FDestOptions->Refresh();
}

QString T1ItemDestSetOptions::GetDestDescription() const {
  return FDestOptions->GetDestDescription();
}
