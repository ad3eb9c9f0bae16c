#include "db/source_schema_options.h"

#include "base/ini_file.h"
#include "db/db_dictionary.h"
#include "db/db_global_store.h"
#include "db/db_object_factory.h"

TSourceSchemaOptions::TSourceSchemaOptions()
    : TSourceSchemaOptions(TDBGlobalStore::SourceDBObjectFactory) {}

TSourceSchemaOptions::TSourceSchemaOptions(TDBObjectFactory* factory) : FDBObjectFactory(factory) {
  if (!FDBObjectFactory) return;
  const TDBDictionary& dictionary = FDBObjectFactory->GetDictionary();
  FSchema = dictionary.FCurrentSchema.isEmpty() ? dictionary.GetDefaultSchema()
                                                : dictionary.FCurrentSchema;
  RefreshTableList();
}

void TSourceSchemaOptions::SaveToIni(TIniFile& ini, const QString& section) {
  ini.WriteString(section, QStringLiteral("SourceSchema"), FSchema);
  ini.WriteBool(section, QStringLiteral("ShowViews"), FShowViews);
}

void TSourceSchemaOptions::LoadFromIni(const TIniFile& ini, const QString& section) {
  FSchema = ini.ReadString(section, QStringLiteral("SourceSchema"), QString());
  if (FSchema.isEmpty()) FSchema = ini.ReadString(section, QStringLiteral("Schema"), QString());
  FShowViews = ini.ReadBool(section, QStringLiteral("ShowViews"), false);
  RefreshTableList();
}

bool TSourceSchemaOptions::SameAs(const TDataConvertModel& other) const {
  const auto* that = dynamic_cast<const TSourceSchemaOptions*>(&other);
  return that && FSchema == that->FSchema && FShowViews == that->FShowViews;
}

void TSourceSchemaOptions::RefreshTableList() {
  if (!FDBObjectFactory) return;
  TDBDictionary& dictionary = FDBObjectFactory->GetDictionary();
  FTableList = dictionary.GetTableNames(FSchema);
  if (FShowViews) FTableList.append(dictionary.GetViewNames(FSchema));
}
