/*
 * Reads PostgreSQL metadata from pg_catalog with fixed statements that take schema and table as
 * two positional parameters, in that order. The schema and database lists come from the first
 * column of their statements. Field types and table info walk a query row by row, keyed by column
 * name. GetTableInfo runs two statements on one query object, columns first and then index key
 * columns, and fills one TTableInfo. Version numbers come from "show" statements.
 */
#include "db/postgresql_db_dictionary.h"

#include "db/db_query.h"
#include "logging/log.h"
#include "logging/logger.h"

// The backslash makes '_' literal in LIKE, so only names starting with "pg_" are dropped;
// unescaped, '_' would match any character. Schemas without USAGE privilege are left out too.
const QString TPostgreSQLDBDictionary::kSchemasSql = QStringLiteral(
    "select nspname from pg_catalog.pg_namespace where nspname <> 'information_schema'"
    " and nspname not like 'pg\\_%' and pg_catalog.has_schema_privilege(oid, 'USAGE')"
    " order by nspname");

const QString TPostgreSQLDBDictionary::kFieldTypesSql = QStringLiteral(
    "select a.attname, pg_catalog.format_type(a.atttypid, a.atttypmod)"
    " from pg_catalog.pg_attribute a join pg_catalog.pg_class c on c.oid = a.attrelid"
    " join pg_catalog.pg_namespace n on n.oid = c.relnamespace"
    " where n.nspname = ? and c.relname = ? and a.attnum > 0 and not a.attisdropped"
    " order by a.attnum");

// The fifth column is true for identity columns and for serial ones, whose default is a
// nextval(...) call. coalesce turns a missing default into an empty text, so the LIKE gives false
// rather than null.
const QString TPostgreSQLDBDictionary::kTableColumnsSql = QStringLiteral(
    "select a.attname, pg_catalog.format_type(a.atttypid, a.atttypmod), a.attnotnull,"
    " pg_catalog.pg_get_expr(d.adbin, d.adrelid),"
    " a.attidentity <> '' or coalesce(pg_catalog.pg_get_expr(d.adbin, d.adrelid), '')"
    " like 'nextval(%'"
    " from pg_catalog.pg_attribute a join pg_catalog.pg_class c on c.oid = a.attrelid"
    " join pg_catalog.pg_namespace n on n.oid = c.relnamespace"
    " left join pg_catalog.pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum"
    " where n.nspname = ? and c.relname = ? and a.attnum > 0 and not a.attisdropped"
    " order by a.attnum");

// Gives one row per key column of each index, in key order. indnkeyatts counts key columns only,
// so INCLUDE columns never appear. An expression key has attnum 0 and finds no attribute in the
// left join, so it falls back to its text from pg_get_indexdef.
const QString TPostgreSQLDBDictionary::kTableIndexesSql = QStringLiteral(
    "select ic.relname, i.indisprimary, i.indisunique,"
    " coalesce(a.attname, pg_catalog.pg_get_indexdef(i.indexrelid, k.n, true))"
    " from pg_catalog.pg_index i join pg_catalog.pg_class c on c.oid = i.indrelid"
    " join pg_catalog.pg_namespace n on n.oid = c.relnamespace"
    " join pg_catalog.pg_class ic on ic.oid = i.indexrelid"
    " cross join lateral generate_series(1, i.indnkeyatts) as k(n)"
    " left join pg_catalog.pg_attribute a on a.attrelid = i.indrelid"
    " and a.attnum = i.indkey[k.n - 1] and a.attnum > 0"
    " where n.nspname = ? and c.relname = ? order by ic.relname, k.n");

const QString TPostgreSQLDBDictionary::kDatabaseNamesSql = QStringLiteral(
    "select datname from pg_catalog.pg_database where not datistemplate and datallowconn"
    " and pg_catalog.has_database_privilege(datname, 'CONNECT') order by datname");

QStringList TPostgreSQLDBDictionary::GetSchemas() {
  return FirstColumn(kSchemasSql);
}

TNameValueList TPostgreSQLDBDictionary::GetDBFieldTypes(const QString& schema,
                                                        const QString& table) {
  auto query = NewQuery();
  query->SetSql(kFieldTypesSql);
  query->AddParam(schema);
  query->AddParam(table);
  TNameValueList types;
  for (query->Execute(); !query->Eof(); query->Next())
    types.SetValue(query->FieldText(0), query->FieldText(1));
  return types;
}

std::unique_ptr<TTableInfo> TPostgreSQLDBDictionary::GetTableInfo(const QString& schema,
                                                                  const QString& table) {
  TLog::GetLogger().Info(QStringLiteral("TPostgreSQLDBDictionary.GetTableInfo: ") + schema +
                         QLatin1Char('.') + table);
  auto info = std::make_unique<TTableInfo>(schema, table);
  auto query = NewQuery();
  query->SetSql(kTableColumnsSql);
  query->AddParam(schema);
  query->AddParam(table);
  // A boolean column counts as true only when its text equals "True"; any other text reads as
  // false.
  const QString yes = QStringLiteral("True");
  for (query->Execute(); !query->Eof(); query->Next()) {
    const QString column = query->FieldText(0);
    info->FColumns.append(column);
    info->FColumnTypes.SetValue(column, query->FieldText(1));
    // Not-null columns are stored as "0" and nullable ones as "-1".
    info->FNullable.SetValue(
        column, query->FieldText(2) == yes ? QStringLiteral("0") : QStringLiteral("-1"));
    info->FDefaults.SetValue(column, query->FieldText(3));
    if (query->FieldText(4) == yes) info->FIdentityColumns.SetValue(column, QStringLiteral("-1"));
  }
  // The query is reused and no parameters are added again; the index statement has the same two
  // placeholders, schema then table.
  query->SetSql(kTableIndexesSql);
  for (query->Execute(); !query->Eof(); query->Next()) {
    const QString column = query->FieldText(3);
    // Primary-key rows only mark their columns, so the primary index itself never enters the index
    // list or the index kinds.
    if (query->FieldText(1) == yes) {
      info->FPrimaryKeys.SetValue(column, QStringLiteral("-1"));
      continue;
    }
    const QString index = query->FieldText(0);
    info->AddIndexColumn(index, column);
    info->FIndexKinds.SetValue(index, query->FieldText(2) == yes ? QStringLiteral("UNIQUE")
                                                                 : QStringLiteral("NON_UNIQUE"));
  }
  return info;
}

int TPostgreSQLDBDictionary::GetServerVersion() {
  // For 15.4 the server reports 150004, and 150004 / 10000 gives 15. An empty result reads as 0.
  return FirstColumn(QStringLiteral("show server_version_num")).value(0).toInt() / 10000;
}

QString TPostgreSQLDBDictionary::GetServerVersionText() {
  return FirstColumn(QStringLiteral("show server_version")).value(0);
}

QStringList TPostgreSQLDBDictionary::GetDatabaseNames() {
  return FirstColumn(kDatabaseNamesSql);
}
