/*
 * Lists a schema's tables or views from the connection's "Tables" metadata and runs one-column
 * queries on the connection. Table and view lists both go through GetTableNamesOfType and differ
 * only in the TABLE_TYPE restriction. GetConnectionDescription gives an empty text while no
 * connection is set.
 */
#include "db/uni_db_dictionary.h"

#include "db/db_connection.h"
#include "db/db_logon_option.h"
#include "db/db_meta_data.h"
#include "db/db_query.h"

QString TUniDBDictionary::GetConnectionDescription() const {
  return FConnection ? DescribeConnection(*FConnection) : QString();
}

QStringList TUniDBDictionary::GetTableNames(const QString& schema) {
  return GetTableNamesOfType(schema, QStringLiteral("TABLE"));
}

QStringList TUniDBDictionary::GetViewNames(const QString& schema) {
  return GetTableNamesOfType(schema, QStringLiteral("VIEW"));
}

std::unique_ptr<TDBQuery> TUniDBDictionary::NewQuery() const {
  return std::make_unique<TDBQuery>(FConnection);
}

QStringList TUniDBDictionary::GetTableNamesOfType(const QString& schema, const QString& type) {
  TDBMetaData meta(FConnection);
  meta.SetMetaDataKind(QStringLiteral("Tables"));
  // The schema passes through NormalizeName before it becomes a restriction, and the catalog comes
  // from GetDatabaseName.
  meta.SetRestriction(QStringLiteral("TABLE_CATALOG"), GetDatabaseName());
  meta.SetRestriction(QStringLiteral("TABLE_SCHEMA"), NormalizeName(schema));
  meta.SetRestriction(QStringLiteral("TABLE_TYPE"), type);
  QStringList names;
  // Rows are read forward until Eof, so a schema with no object of the type gives an empty list.
  for (meta.Open(); !meta.Eof(); meta.Next())
    names.append(meta.FieldByName(QStringLiteral("TABLE_NAME")));
  return names;
}

QStringList TUniDBDictionary::FirstColumn(const QString& sql, const QVariantList& params) const {
  auto query = NewQuery();
  query->SetSql(sql);
  // Parameters are added in list order, so their order must match the order of the placeholders in
  // sql.
  for (const QVariant& value : params) query->AddParam(value);
  QStringList values;
  // Only column 0 of each row is taken, as text.
  for (query->Execute(); !query->Eof(); query->Next()) values.append(query->FieldText(0));
  return values;
}
