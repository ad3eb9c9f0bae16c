#include "db/source_table_options.h"

#include "base/ini_file.h"

void TSourceTableOptions::SaveToIni(TIniFile& ini, const QString& section) {
  ini.WriteString(section, QStringLiteral("SourceTable"), FTable);
}

void TSourceTableOptions::LoadFromIni(const TIniFile& ini, const QString& section) {
  FTable = ini.ReadString(section, QStringLiteral("SourceTable"), QString());
  if (FTable.isEmpty()) FTable = ini.ReadString(section, QStringLiteral("Table"), QString());
}

bool TSourceTableOptions::SameAs(const TDataConvertModel& other) const {
  const auto* that = dynamic_cast<const TSourceTableOptions*>(&other);
  return that && FTable == that->FTable;
}
