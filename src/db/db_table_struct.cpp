/*
 * Learns column names and field types by running a statement and reading only the description of
 * its result. FillStruct takes database type texts from the dictionary and builds a select of the
 * whole table restricted by "where 1=0", so no rows come back. It passes that select to
 * FillFromSql, which runs it as a script inside a read-only scope into a forward-only query.
 * FillFromResult then adds one column per result field. A factory must be set before FillStruct or
 * FillFromSql, or they throw.
 */
#include "db/db_table_struct.h"

#include "base/exception.h"
#include "db/db_connection.h"
#include "db/db_dictionary.h"
#include "db/db_object_factory.h"
#include "db/db_query.h"
#include "db/db_script.h"
#include "logging/log.h"
#include "logging/logger.h"

void TDBTableStruct::SetFactory(TDBObjectFactory* factory) {
  FDBObjectFactory = factory;
  // Without a factory the database kind becomes empty.
  SetDBType(factory ? factory->GetDBType() : QString());
}

void TDBTableStruct::FillStruct() {
  if (!FDBObjectFactory) throw Exception(QStringLiteral("TDBTableStruct has no factory"));
  TLogger& log = TLog::GetLogger();
  log.Info(QStringLiteral("TDBTableStruct.FillStruct, DBType: ") + FDBType);
  TDBDictionary& dictionary = FDBObjectFactory->GetDictionary();
  FDBFieldTypes = dictionary.GetDBFieldTypes(FSchema, FTableName);
  log.Info(QStringLiteral("TDBTableStruct.FillStruct, GetFieldDBTypes: ") + FSchema +
           QLatin1Char('.') + FTableName);
  const QString sql =
      dictionary.GetSelectAllSql(FSchema, FTableName) + QStringLiteral(" where 1=0");
  FillFromSql(sql);
  log.Info(QStringLiteral("TDBTableStruct.FillStruct, FetchFieldNamesAndTypes: ") + sql);
}

void TDBTableStruct::FillFromSql(const QString& sql) {
  if (!FDBObjectFactory) throw Exception(QStringLiteral("TDBTableStruct has no factory"));
  FColumnNames.clear();
  FSelectedColumns.clear();
  FFieldTypes.clear();
  FColumnFieldTypes.clear();
  // Run as a script, so that a query text of several statements describes the
  // result of its row-returning one.
  // Only reads, as an export does.
  const TReadOnlyScope readOnly(&FDBObjectFactory->GetConnection());
  TDBQuery query(&FDBObjectFactory->GetConnection());
  // No count statement, forward-only reading and a one-row fetch keep the run small, since only
  // the field description is used.
  query.SetQueryRecCount(false);
  query.SetUniDirectional(true);
  query.SetFetchRows(1);
  TDBScript script(&FDBObjectFactory->GetConnection());
  script.SetDataSet(&query);
  script.SetSql(sql);
  script.Execute();
  // The script hands its last row-returning result to query, so the columns come from that
  // statement.
  FillFromResult(query);
}

void TDBTableStruct::FillFromResult(const TDBQuery& query) {
  FColumnNames.clear();
  FSelectedColumns.clear();
  FFieldTypes.clear();
  for (int i = 0; i < query.FieldCount(); ++i)
    AddColumn(query.FieldName(i), query.FieldDataType(i));
}
