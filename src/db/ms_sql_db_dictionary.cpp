/*
 * Runs SQL Server's catalog statements and turns their rows into the shapes the base dictionary
 * expects. Single-column answers, such as schemas, database names and the version banner, come
 * from FirstColumn. Column types and table descriptions come from a query made by NewQuery, with
 * the schema and then the table added as the two positional parameters. GetTableInfo first asks
 * GetServerVersion; when the banner parses to 2000, it hands the work to the generic base
 * implementation instead of the sys.* catalog views.
 */
#include "db/ms_sql_db_dictionary.h"

#include "db/db_query.h"
#include "logging/log.h"
#include "logging/logger.h"

// The three-letter prefix test drops every schema whose name starts with "db_", such as db_owner,
// so those names never reach the schema list.
const QString TMsSqlDBDictionary::kSchemasSql = QStringLiteral(
    "select SCHEMA_NAME from INFORMATION_SCHEMA.SCHEMATA where left(schema_name,3)<>'db_'");
const QString TMsSqlDBDictionary::kDatabaseNamesSql =
    QStringLiteral("SELECT name AS DATABASENAME FROM master.dbo.sysdatabases");
const QString TMsSqlDBDictionary::kServerVersionSql = QStringLiteral("select @@version");
const QString TMsSqlDBDictionary::kFieldTypesSql = QStringLiteral(
    "SELECT COLUMN_NAME, DATA_TYPE, NUMERIC_PRECISION, NUMERIC_SCALE, CHARACTER_MAXIMUM_LENGTH "
    "FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA=? and TABLE_NAME =?");
const QString TMsSqlDBDictionary::kTableColumnsSql = QStringLiteral(
    "SELECT COLUMN_NAME, DATA_TYPE, COLUMN_DEFAULT, IS_NULLABLE, NUMERIC_PRECISION, "
    "NUMERIC_SCALE, CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA.COLUMNS WHERE "
    "TABLE_SCHEMA=? and TABLE_NAME =?");
const QString TMsSqlDBDictionary::kTableIndexesSql = QStringLiteral(
    "select i.is_unique,i.is_primary_key, i.name as IndexName, o.name as TableName,  "
    "co.[name] as ColumnName from sys.indexes i  join sys.objects o on i.object_id = "
    "o.object_id join sys.schemas s on s.schema_id = o.schema_id join sys.index_columns ic on "
    "ic.object_id = i.object_id  and ic.index_id = i.index_id join sys.columns co on "
    "co.object_id = i.object_id  and co.column_id = ic.column_id where ic.is_included_column = "
    "0 and s.name=? and o.name=?");
const QString TMsSqlDBDictionary::kIdentityColumnsSql = QStringLiteral(
    "select c.name as column_name from sys.objects o inner join sys.columns c on o.object_id = "
    "c.object_id join sys.schemas s on s.schema_id = o.schema_id where c.is_identity = 1 and "
    "s.name=? and o.name=?");

namespace {

// Passed to ColumnTypeText as its list of variable-length types, both for the field-type list and
// for the table description.
const QStringList kVarLengthTypes = {"varchar", "nvarchar", "varbinary"};

// The catalog's bit columns can come back as any of these three texts. Anything else, including an
// empty field or lower-case "true", counts as false.
bool IsTrueText(const QString& text) {
  return text == QLatin1String("True") || text == QLatin1String("1") || text == QLatin1String("-1");
}

}  // namespace

// The search takes only the part between the product name and the next "-". When there is no "-",
// everything after the name is used. Text such as " 2019 (RTM) " before the dash is not a whole
// number, so it gives 0 rather than a year.
int ParseServerVersion(const QString& banner) {
  static const QString kProduct = QStringLiteral("Microsoft SQL Server");
  const qsizetype at = banner.indexOf(kProduct);
  if (at < 0) return 0;
  const QString rest = banner.mid(at + kProduct.size());
  const qsizetype dash = rest.indexOf(QLatin1Char('-'));
  bool ok = false;
  const int version = (dash < 0 ? rest : rest.left(dash)).trimmed().toInt(&ok);
  return ok ? version : 0;
}

QStringList TMsSqlDBDictionary::GetSchemas() {
  return FirstColumn(kSchemasSql);
}

TNameValueList TMsSqlDBDictionary::GetDBFieldTypes(const QString& schema, const QString& table) {
  auto query = NewQuery();
  query->SetSql(kFieldTypesSql);
  query->AddParam(schema);
  query->AddParam(table);
  TNameValueList types;
  // Fields are read by position, matching kFieldTypesSql: 0 is the name, 1 the data type, 2 the
  // precision, 3 the scale and 4 the maximum length.
  for (query->Execute(); !query->Eof(); query->Next())
    types.SetValue(query->FieldText(0),
                   ColumnTypeText(query->FieldText(1), query->FieldText(2), query->FieldText(3),
                                  query->FieldText(4), kVarLengthTypes, true));
  return types;
}

std::unique_ptr<TTableInfo> TMsSqlDBDictionary::GetTableInfo(const QString& schema,
                                                             const QString& table) {
  TLog::GetLogger().Info(QStringLiteral("TMsSqlDBDictionary.GetTableInfo: ") + schema +
                         QLatin1Char('.') + table);
  // Each call runs the banner query again before anything else. A server whose banner parses to
  // 2000 takes the base class path.
  if (GetServerVersion() == 2000) return TDBDictionary::GetTableInfo(schema, table);
  auto info = std::make_unique<TTableInfo>(schema, table);
  auto query = NewQuery();
  query->SetSql(kTableColumnsSql);
  query->AddParam(schema);
  query->AddParam(table);
  // There is one row per column, and FColumns keeps the result order. This statement has no order
  // by, so that order is not fixed by the SQL.
  for (query->Execute(); !query->Eof(); query->Next()) {
    const QString column = query->FieldTextByName(QStringLiteral("COLUMN_NAME"));
    info->FColumns.append(column);
    info->FColumnTypes.SetValue(
        column, ColumnTypeText(query->FieldTextByName(QStringLiteral("DATA_TYPE")),
                               query->FieldTextByName(QStringLiteral("NUMERIC_PRECISION")),
                               query->FieldTextByName(QStringLiteral("NUMERIC_SCALE")),
                               query->FieldTextByName(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")),
                               kVarLengthTypes, false));
    // Stored as "-1" for nullable and "0" otherwise, which are the true/false texts that
    // TextToBool reads.
    info->FNullable.SetValue(
        column, query->FieldTextByName(QStringLiteral("IS_NULLABLE")) == QLatin1String("NO")
                    ? QStringLiteral("0")
                    : QStringLiteral("-1"));
    info->FDefaults.SetValue(column, query->FieldTextByName(QStringLiteral("COLUMN_DEFAULT")));
  }
  query->SetSql(kTableIndexesSql);
  // A primary-key row goes only into FPrimaryKeys and never becomes an index entry. Every other
  // row adds its column to its index and sets that index's kind again, which is the same value for
  // every row of one index.
  for (query->Execute(); !query->Eof(); query->Next()) {
    const QString column = query->FieldTextByName(QStringLiteral("ColumnName"));
    if (IsTrueText(query->FieldTextByName(QStringLiteral("is_primary_key")))) {
      info->FPrimaryKeys.SetValue(column, QStringLiteral("-1"));
      continue;
    }
    const QString index = query->FieldTextByName(QStringLiteral("IndexName"));
    info->AddIndexColumn(index, column);
    info->FIndexKinds.SetValue(index,
                               IsTrueText(query->FieldTextByName(QStringLiteral("is_unique")))
                                   ? QStringLiteral("UNIQUE")
                                   : QStringLiteral("NON_UNIQUE"));
  }
  // Each identity column is marked "-1" in FIdentityColumns, keyed by column name.
  query->SetSql(kIdentityColumnsSql);
  for (query->Execute(); !query->Eof(); query->Next())
    info->FIdentityColumns.SetValue(query->FieldTextByName(QStringLiteral("column_name")),
                                    QStringLiteral("-1"));
  return info;
}

int TMsSqlDBDictionary::GetServerVersion() {
  // With no row returned, value(0) yields an empty text, and the parse then gives 0.
  const QStringList banner = FirstColumn(kServerVersionSql);
  return ParseServerVersion(banner.value(0));
}

QStringList TMsSqlDBDictionary::GetDatabaseNames() {
  return FirstColumn(kDatabaseNamesSql);
}
