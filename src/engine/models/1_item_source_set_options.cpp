/*
 * The field table covers only the source options part, and loading reads it through the base class
 * before refreshing the source options.
 */
#include "engine/models/1_item_source_set_options.h"

const TIniFields& T1ItemSourceSetOptions::Fields() const {
  static const TIniFields fields =
      TIniFieldsOf<T1ItemSourceSetOptions>().Part(&T1ItemSourceSetOptions::FSourceOptions);
  return fields;
}

void T1ItemSourceSetOptions::LoadFromIni(const TIniFile& ini, const QString& section) {
  // Refresh runs after the base load, so it works on the values just read.
  TDataConvertModel::LoadFromIni(ini, section);
  FSourceOptions->Refresh();
}

QString T1ItemSourceSetOptions::GetSourceDescription() const {
  return FSourceOptions->GetSourceDescription();
}
