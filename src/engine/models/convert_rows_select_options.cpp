#include "engine/models/convert_rows_select_options.h"

#include "base/ini_file.h"

namespace {
const QString kLoadRowsType = QStringLiteral("LoadRowsType");
const QString kLoadRows = QStringLiteral("LoadRows");
const QString kSkipRows = QStringLiteral("SkipRows");
}  // namespace

void TConvertRowsSelectOptions::SaveToIni(TIniFile& ini, const QString& section) {
  ini.WriteString(section, kLoadRowsType, FLoadRowsType);
  ini.WriteInteger(section, kLoadRows, FLoadRows);
  ini.WriteInteger(section, kSkipRows, FSkipRows);
}

void TConvertRowsSelectOptions::LoadFromIni(const TIniFile& ini, const QString& section) {
  FLoadRowsType = ini.ReadString(section, kLoadRowsType, QString());
  FLoadRows = ini.ReadInteger(section, kLoadRows, 0);
  FSkipRows = ini.ReadInteger(section, kSkipRows, 0);
}

bool TConvertRowsSelectOptions::SameAs(const TDataConvertModel& other) const {
  const auto* that = dynamic_cast<const TConvertRowsSelectOptions*>(&other);
  return that && FLoadRowsType == that->FLoadRowsType && FLoadRows == that->FLoadRows &&
         FSkipRows == that->FSkipRows;
}

bool TConvertRowsSelectOptions::IsPart() const {
  return FLoadRowsType.toLower() == QStringLiteral("part");
}
