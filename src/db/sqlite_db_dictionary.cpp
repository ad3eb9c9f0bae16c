#include "db/sqlite_db_dictionary.h"

#include "db/db_query.h"

TNameValueList TSQLiteDBDictionary::GetDBFieldTypes(const QString& schema, const QString& table) {
  auto query = NewQuery();
  query->SetSql(QStringLiteral("select name, type from pragma_table_info(?) order by cid"));
  query->AddParam(table);
  TNameValueList types;
  for (query->Execute(); !query->Eof(); query->Next())
    types.SetValue(query->FieldText(0), query->FieldText(1).toLower());
  return types;
}

void TSQLiteDBDictionary::GetKeyColumns(const QString& schema, const QString& table,
                                        TTableInfo& info) {
  const QStringList keys = FirstColumn(
      QStringLiteral("select name from pragma_table_info(?) where pk > 0 order by pk"), {table});
  for (const QString& column : keys) info.FPrimaryKeys.SetValue(column, QStringLiteral("-1"));
}

int TSQLiteDBDictionary::GetServerVersion() {
  // Example: "3.40.1" gives "3", then 3; with no row the text is empty and the result is 0.
  return GetServerVersionText().section(QLatin1Char('.'), 0, 0).toInt();
}

QString TSQLiteDBDictionary::GetServerVersionText() {
  return FirstColumn(QStringLiteral("select sqlite_version()")).value(0);
}

QStringList TSQLiteDBDictionary::GetDatabaseNames() {
  return FirstColumn(QStringLiteral("select name from pragma_database_list order by seq"));
}
