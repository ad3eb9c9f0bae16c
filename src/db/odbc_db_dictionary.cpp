/*
 * Implements the ODBC data dictionary on top of the catalog helpers. Each method takes the
 * connection's QSqlDatabase, runs one or more catalog calls and reads only the result columns it
 * needs, named by the ODBC 3 column numbers below. Row values arrive in the order the columns were
 * requested, so row.value(n) is the n-th requested column, not ODBC column n. GetTableInfo
 * combines a columns call, a primary-key call and GetIndexes into one TTableInfo.
 */
#include "db/odbc_db_dictionary.h"

#include "db/db_connection.h"
#include "db/odbc_catalog.h"
#include "logging/log.h"
#include "logging/logger.h"

namespace {

// Result columns of the catalog functions (ODBC 3 numbering).
constexpr int kTableName = 3;
constexpr int kColumnName = 4;
constexpr int kTypeName = 6;
constexpr int kColumnSize = 7;
constexpr int kDecimalDigits = 9;
constexpr int kNullable = 11;
constexpr int kColumnDefault = 13;
// kNonUnique, kIndexName and kIndexColumn number the columns of the SQLStatistics result; the
// others number those of SQLTables and SQLColumns.
constexpr int kNonUnique = 4;
constexpr int kIndexName = 6;
constexpr int kIndexColumn = 9;

// "varchar(50)", "decimal(12,2)"; a type without a size stays bare.
QString TypeText(const QStringList& row) {
  // row holds the column name, type, size and decimal digits in that order, as GetDBFieldTypes and
  // GetTableInfo request them.
  const QString type = row.value(1);
  const QString size = row.value(2);
  const QString digits = row.value(3);
  static const QStringList sized = {
      "char",      "varchar", "nchar",   "nvarchar",          "binary",
      "varbinary", "decimal", "numeric", "character varying", "character"};
  // The match ignores case, but the output keeps the driver's spelling. "int" with size 10 stays
  // "int" because it is not in the list.
  if (size.isEmpty() || !sized.contains(type.toLower())) return type;
  // Only decimal and numeric get the digits. ["price","decimal","12","2"] gives "decimal(12,2)",
  // while varchar with size 50 gives "varchar(50)".
  const bool scaled = type.compare(QLatin1String("decimal"), Qt::CaseInsensitive) == 0 ||
                      type.compare(QLatin1String("numeric"), Qt::CaseInsensitive) == 0;
  return type + QLatin1Char('(') + size +
         (scaled && !digits.isEmpty() ? QLatin1Char(',') + digits : QString()) + QLatin1Char(')');
}

}  // namespace

QStringList TOdbcDBDictionary::GetSchemas() {
  return OdbcSchemaNames(FConnection->GetSqlDatabase());
}

QStringList TOdbcDBDictionary::NamesOfType(const QString& schema, const QString& type) {
  QStringList names;
  // The table pattern is left empty, so OdbcCatalogRows widens it to "%". With an empty schema, a
  // name used in two schemas is listed once.
  for (const QStringList& row :
       OdbcCatalogRows(FConnection->GetSqlDatabase(), TOdbcCatalogCall::Tables,
                       {schema, QString(), type}, {kTableName}))
    if (!names.contains(row.value(0))) names.append(row.value(0));
  names.sort(Qt::CaseInsensitive);
  return names;
}

QStringList TOdbcDBDictionary::GetTableNames(const QString& schema) {
  return NamesOfType(schema, QStringLiteral("TABLE"));
}

QStringList TOdbcDBDictionary::GetViewNames(const QString& schema) {
  return NamesOfType(schema, QStringLiteral("VIEW"));
}

TNameValueList TOdbcDBDictionary::GetDBFieldTypes(const QString& schema, const QString& table) {
  TNameValueList types;
  for (const QStringList& row :
       OdbcCatalogRows(FConnection->GetSqlDatabase(), TOdbcCatalogCall::Columns, {schema, table},
                       {kColumnName, kTypeName, kColumnSize, kDecimalDigits}))
    types.SetValue(row.value(0), TypeText(row));
  return types;
}

std::unique_ptr<TTableInfo> TOdbcDBDictionary::GetTableInfo(const QString& schema,
                                                            const QString& table) {
  TLog::GetLogger().Info(QStringLiteral("TOdbcDBDictionary.GetTableInfo: ") + schema +
                         QLatin1Char('.') + table);
  auto info = std::make_unique<TTableInfo>(schema, table);
  const QSqlDatabase database = FConnection->GetSqlDatabase();
  for (const QStringList& row : OdbcCatalogRows(
           database, TOdbcCatalogCall::Columns, {schema, table},
           {kColumnName, kTypeName, kColumnSize, kDecimalDigits, kNullable, kColumnDefault})) {
    const QString column = row.value(0);
    info->FColumns.append(column);
    info->FColumnTypes.SetValue(column, TypeText(row));
    // NULLABLE "0" is SQL_NO_NULLS. Both nullable and unknown map to "-1".
    info->FNullable.SetValue(
        column, row.value(4) == QLatin1String("0") ? QStringLiteral("0") : QStringLiteral("-1"));
    // A NULL default arrives as empty text.
    info->FDefaults.SetValue(column, row.value(5));
  }
  for (const QStringList& row :
       OdbcCatalogRows(database, TOdbcCatalogCall::PrimaryKeys, {schema, table}, {kColumnName}))
    info->FPrimaryKeys.SetValue(row.value(0), QStringLiteral("-1"));
  GetIndexes(schema, table, *info);
  return info;
}

void TOdbcDBDictionary::GetIndexes(const QString& schema, const QString& table, TTableInfo& info) {
  for (const QStringList& row :
       OdbcCatalogRows(FConnection->GetSqlDatabase(), TOdbcCatalogCall::Statistics, {schema, table},
                       {kIndexName, kNonUnique, kIndexColumn})) {
    const QString index = row.value(0);
    // The table's own statistics row has no index name.
    if (index.isEmpty()) continue;
    // There is one row per index column, so an index on two columns calls AddIndexColumn twice and
    // sets its kind twice to the same value.
    info.AddIndexColumn(index, row.value(2));
    // NON_UNIQUE "0" means the index rejects duplicates.
    info.FIndexKinds.SetValue(index, row.value(1) == QLatin1String("0")
                                         ? QStringLiteral("UNIQUE")
                                         : QStringLiteral("NON_UNIQUE"));
  }
}

int TOdbcDBDictionary::GetServerVersion() {
  // Only the part before the first dot counts: "03.40.0100" gives "03", then 3. Text that is not a
  // number gives 0.
  return OdbcInfoText(FConnection->GetSqlDatabase(), QStringLiteral("DBMSVersion"))
      .section(QLatin1Char('.'), 0, 0)
      .toInt();
}

QString TOdbcDBDictionary::GetServerVersionText() {
  const QSqlDatabase database = FConnection->GetSqlDatabase();
  // trimmed drops the joining space when either part is empty.
  return (OdbcInfoText(database, QStringLiteral("DBMSName")) + QLatin1Char(' ') +
          OdbcInfoText(database, QStringLiteral("DBMSVersion")))
      .trimmed();
}

QStringList TOdbcDBDictionary::GetDatabaseNames() {
  return OdbcCatalogNames(FConnection->GetSqlDatabase());
}
