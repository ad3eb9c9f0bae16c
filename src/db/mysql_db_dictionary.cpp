/*
 * Answers the dictionary's questions for MariaDB/MySQL with information_schema queries made by
 * NewQuery, with the schema and then the table as parameters. An empty schema is replaced by
 * GetDefaultSchema before it reaches a statement. GetTableInfo reads the columns first and then
 * the statistics rows, which also carry the primary key.
 */
#include "db/mysql_db_dictionary.h"

#include "db/db_query.h"
#include "logging/log.h"
#include "logging/logger.h"

const QString TMySQLDBDictionary::kSchemasSql = QStringLiteral(
    "select schema_name from information_schema.schemata where schema_name not in"
    " ('information_schema', 'mysql', 'performance_schema', 'sys') order by schema_name");

const QString TMySQLDBDictionary::kFieldTypesSql = QStringLiteral(
    "select column_name, column_type from information_schema.columns"
    " where table_schema = ? and table_name = ? order by ordinal_position");

const QString TMySQLDBDictionary::kTableColumnsSql = QStringLiteral(
    "select column_name, column_type, is_nullable, column_default, extra"
    " from information_schema.columns where table_schema = ? and table_name = ?"
    " order by ordinal_position");

const QString TMySQLDBDictionary::kTableIndexesSql = QStringLiteral(
    "select index_name, non_unique, column_name from information_schema.statistics"
    " where table_schema = ? and table_name = ? order by index_name, seq_in_index");

QStringList TMySQLDBDictionary::GetSchemas() {
  return FirstColumn(kSchemasSql);
}

TNameValueList TMySQLDBDictionary::GetDBFieldTypes(const QString& schema, const QString& table) {
  auto query = NewQuery();
  query->SetSql(kFieldTypesSql);
  // An empty schema is replaced by the default schema, so a table in the connection's own database
  // can be named by table alone.
  query->AddParam(schema.isEmpty() ? GetDefaultSchema() : schema);
  query->AddParam(table);
  TNameValueList types;
  for (query->Execute(); !query->Eof(); query->Next())
    types.SetValue(query->FieldText(0), query->FieldText(1));
  return types;
}

std::unique_ptr<TTableInfo> TMySQLDBDictionary::GetTableInfo(const QString& schema,
                                                             const QString& table) {
  TLog::GetLogger().Info(QStringLiteral("TMySQLDBDictionary.GetTableInfo: ") + schema +
                         QLatin1Char('.') + table);
  // The queries use owner, but the TTableInfo keeps the schema exactly as passed, which may be
  // empty.
  const QString owner = schema.isEmpty() ? GetDefaultSchema() : schema;
  auto info = std::make_unique<TTableInfo>(schema, table);
  auto query = NewQuery();
  query->SetSql(kTableColumnsSql);
  query->AddParam(owner);
  query->AddParam(table);
  for (query->Execute(); !query->Eof(); query->Next()) {
    const QString column = query->FieldText(0);
    info->FColumns.append(column);
    info->FColumnTypes.SetValue(column, query->FieldText(1));
    info->FNullable.SetValue(column, query->FieldText(2) == QLatin1String("YES")
                                         ? QStringLiteral("-1")
                                         : QStringLiteral("0"));
    info->FDefaults.SetValue(column, query->FieldText(3));
    // A column whose extra text contains auto_increment, in any letter case, is recorded as an
    // identity column.
    if (query->FieldText(4).contains(QLatin1String("auto_increment"), Qt::CaseInsensitive))
      info->FIdentityColumns.SetValue(column, QStringLiteral("-1"));
  }
  // Rows arrive sorted by index name and then by position in the index, so AddIndexColumn receives
  // each index's columns in key order. The index named PRIMARY feeds only FPrimaryKeys.
  query->SetSql(kTableIndexesSql);
  for (query->Execute(); !query->Eof(); query->Next()) {
    const QString index = query->FieldText(0);
    const QString column = query->FieldText(2);
    if (index == QLatin1String("PRIMARY")) {
      info->FPrimaryKeys.SetValue(column, QStringLiteral("-1"));
      continue;
    }
    info->AddIndexColumn(index, column);
    // A non_unique value of "0" marks a unique index; any other text counts as non-unique.
    info->FIndexKinds.SetValue(index, query->FieldText(1) == QLatin1String("0")
                                          ? QStringLiteral("UNIQUE")
                                          : QStringLiteral("NON_UNIQUE"));
  }
  return info;
}

int TMySQLDBDictionary::GetServerVersion() {
  // Example: "10.11.6-MariaDB" gives the section "10" and so 10. An empty or non-numeric first
  // part gives 0.
  return GetServerVersionText().section(QLatin1Char('.'), 0, 0).toInt();
}

QString TMySQLDBDictionary::GetServerVersionText() {
  return FirstColumn(QStringLiteral("select version()")).value(0);
}

QStringList TMySQLDBDictionary::GetDatabaseNames() {
  // A schema is a database here, so the database list reuses the schema statement and also leaves
  // out the system schemas.
  return FirstColumn(kSchemasSql);
}
