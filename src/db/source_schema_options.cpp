/*
 * Keeps the source schema and the show-views flag as ini fields, and rebuilds the schema's table
 * list from the factory's dictionary. Construction and LoadFromIni both end in RefreshTableList,
 * which does nothing without a factory, so a null factory leaves the schema and the list empty.
 * SetSchema and SetShowViews do not refresh the list; callers call RefreshTableList after changing
 * either.
 */
#include "db/source_schema_options.h"

#include "base/ini_file.h"
#include "db/db_dictionary.h"
#include "db/db_global_store.h"
#include "db/db_object_factory.h"

const TIniFields& TSourceSchemaOptions::Fields() const {
  static const TIniFields fields =
      TIniFieldsOf<TSourceSchemaOptions>()
          .Text(QStringLiteral("SourceSchema"), &TSourceSchemaOptions::FSchema, QString(),
                {QStringLiteral("Schema")})
          .Bool(QStringLiteral("ShowViews"), &TSourceSchemaOptions::FShowViews);
  return fields;
}

TSourceSchemaOptions::TSourceSchemaOptions()
    : TSourceSchemaOptions(TDBGlobalStore::SourceDBObjectFactory) {}

TSourceSchemaOptions::TSourceSchemaOptions(TDBObjectFactory* factory) : FDBObjectFactory(factory) {
  if (!FDBObjectFactory) return;
  const TDBDictionary& dictionary = FDBObjectFactory->GetDictionary();
  FSchema = dictionary.FCurrentSchema.isEmpty() ? dictionary.GetDefaultSchema()
                                                : dictionary.FCurrentSchema;
  RefreshTableList();
}

void TSourceSchemaOptions::LoadFromIni(const TIniFile& ini, const QString& section) {
  // The base load runs first so that RefreshTableList sees the loaded schema and show-views flag.
  TDataConvertModel::LoadFromIni(ini, section);
  RefreshTableList();
}

void TSourceSchemaOptions::RefreshTableList() {
  if (!FDBObjectFactory) return;
  TDBDictionary& dictionary = FDBObjectFactory->GetDictionary();
  FTableList = dictionary.GetTableNames(FSchema);
  if (FShowViews) FTableList.append(dictionary.GetViewNames(FSchema));
}
