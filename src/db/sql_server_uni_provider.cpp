/*
 * Ties the SQL Server provider to QODBC and describes its results. PrepareDatabase builds the ODBC
 * connection string from the connection and the MS SQL ODBC settings. GetFieldType passes each
 * result column's type code, precision and length to OdbcSqlTypeToFieldType. GetMetaDataSql builds
 * INFORMATION_SCHEMA or sys catalog queries, and Restrict adds each given restriction as a bound
 * parameter, so no restriction text is spliced into the SQL.
 */
#include "db/sql_server_uni_provider.h"

#include <QSqlField>
#include <QSqlRecord>

#include "db/db_connection.h"
#include "db/ms_sql_odbc_settings.h"
#include "db/odbc_connection_string.h"
#include "db/odbc_exact_value_reader.h"
#include "db/script_splitter.h"

namespace {

// ODBC SQL type codes (sql.h, sqlext.h and SQL Server's own).
enum OdbcType {
  kChar = 1,
  kNumeric = 2,
  kDecimal = 3,
  kInteger = 4,
  kSmallint = 5,
  kFloat = 6,
  kReal = 7,
  kDouble = 8,
  // ODBC 2 codes, which FreeTDS reports for date, time and datetime columns.
  kDate = 9,
  kTime = 10,
  kTimestamp = 11,
  kVarchar = 12,
  kTypeDate = 91,
  kTypeTime = 92,
  kTypeTimestamp = 93,
  kLongVarchar = -1,
  kBinary = -2,
  kVarBinary = -3,
  kLongVarBinary = -4,
  kBigint = -5,
  kTinyint = -6,
  kBit = -7,
  kWChar = -8,
  kWVarchar = -9,
  kWLongVarchar = -10,
  kGuid = -11,
  kSsVariant = -150,
  kSsXml = -152,
  kSsTime2 = -154,
  kSsTimestampOffset = -155
};

// Adds "and <column> = ?" with its value when the restriction is given.
void Restrict(TBoundSql& bound, const QString& column, const QString& value) {
  // An empty value adds nothing. Each clause starts with "and" because every query here already
  // has a where condition ("1=1" or a filter).
  if (value.isEmpty()) return;
  bound.Sql += QStringLiteral(" and ") + column + QStringLiteral(" = ?");
  bound.Params.append(value);
}

}  // namespace

TFieldType OdbcSqlTypeToFieldType(int sqlType, int decimalDigits, int columnSize) {
  // (max) columns report no size: they are large objects.
  const bool large = columnSize <= 0;
  switch (sqlType) {
    case kChar:
      return ftFixedChar;
    case kVarchar:
      return large ? ftMemo : ftString;
    case kLongVarchar:
      return ftMemo;
    case kWChar:
      return ftFixedWideChar;
    case kWVarchar:
      return large ? ftWideMemo : ftWideString;
    case kWLongVarchar:
    case kSsXml:
      return ftWideMemo;
    case kNumeric:
    case kDecimal:
      return ftBCD;
    case kInteger:
      return ftInteger;
    case kSmallint:
      return ftSmallint;
    case kTinyint:
      return ftWord;
    case kBigint:
      return ftLargeint;
    case kBit:
      return ftBoolean;
    case kFloat:
    case kReal:
    case kDouble:
      return ftFloat;
    case kDate:
    case kTypeDate:
      return ftDate;
    case kTime:
    case kTypeTime:
    case kSsTime2:
      return ftTime;
    case kTimestamp:
    case kTypeTimestamp:
      // A timestamp with 7 decimal digits gives ftTimeStamp; one with 3 gives ftDateTime.
      return decimalDigits > 3 ? ftTimeStamp : ftDateTime;
    case kSsTimestampOffset:
      return ftTimeStampOffset;
    case kBinary:
      return ftBytes;
    case kVarBinary:
      return large ? ftBlob : ftVarBytes;
    case kLongVarBinary:
      return ftBlob;
    case kGuid:
      return ftGuid;
    case kSsVariant:
      return ftVariant;
    default:
      return ftUnknown;
  }
}

void TSQLServerUniProvider::PrepareDatabase(QSqlDatabase& database,
                                            const TDBConnection& connection) const {
  TOdbcLogin login;
  login.Server = connection.GetServer();
  // A port of 0 or less counts as unset and falls back to 1433.
  login.Port = connection.GetPort() > 0 ? connection.GetPort() : 1433;
  login.Database = connection.GetDatabase();
  login.WindowsAuthentication =
      connection.GetSpecificOption(QStringLiteral("Authentication")) == QLatin1String("auWindows");
  login.Username = connection.GetUsername();
  login.Password = connection.GetPassword();
  const TOdbcSettings settings = LoadMsSqlOdbcSettings();
  database.setDatabaseName(BuildOdbcConnectionString(settings, login));
  // Without it a server that accepts the connection and never answers holds
  // the logon (and a scheduled run) forever.
  database.setConnectOptions(
      settings.LoginTimeout > 0
          ? QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(settings.LoginTimeout)
          : QString());
}

QStringList TSQLServerUniProvider::SplitScript(const QString& script) const {
  return SplitGoBatches(script);
}

TFieldType TSQLServerUniProvider::GetFieldType(const QSqlQuery& query, int column) const {
  const QSqlField field = query.record().field(column);
  // The field's typeID, precision and length go in as the type code, decimal digits and column
  // size.
  return OdbcSqlTypeToFieldType(field.typeID(), field.precision(), field.length());
}

std::unique_ptr<TExactValueReader> TSQLServerUniProvider::NewExactValueReader(
    const QSqlQuery& query) const {
  return TOdbcExactValueReader::ForResult(query);
}

TBoundSql TSQLServerUniProvider::GetMetaDataSql(const QString& kind,
                                                const TMetaDataRestrictions& r) const {
  TBoundSql bound;
  if (kind == QLatin1String("Tables")) {
    bound.Sql = QStringLiteral("select TABLE_NAME from INFORMATION_SCHEMA.TABLES where 1=1");
    Restrict(bound, QStringLiteral("TABLE_CATALOG"), r.Catalog);
    Restrict(bound, QStringLiteral("TABLE_SCHEMA"), r.Schema);
    Restrict(bound, QStringLiteral("TABLE_NAME"), r.Table);
    // "TABLE" in any letter case becomes "BASE TABLE", and any other type is upper-cased. Example:
    // schema "dbo" and type "table" give "... where 1=1 and TABLE_SCHEMA = ? and TABLE_TYPE = ?
    // order by TABLE_NAME" with the parameters dbo and BASE TABLE.
    if (!r.TableType.isEmpty())
      Restrict(bound, QStringLiteral("TABLE_TYPE"),
               r.TableType.compare(QLatin1String("TABLE"), Qt::CaseInsensitive) == 0
                   ? QStringLiteral("BASE TABLE")
                   : r.TableType.toUpper());
    bound.Sql += QStringLiteral(" order by TABLE_NAME");
  } else if (kind == QLatin1String("Columns")) {
    // IS_NULLABLE 'NO' becomes 0 and anything else 1; rows come in the table's column order.
    bound.Sql = QStringLiteral(
        "select COLUMN_NAME, DATA_TYPE, NUMERIC_PRECISION as DATA_PRECISION, "
        "NUMERIC_SCALE as DATA_SCALE, CHARACTER_MAXIMUM_LENGTH as DATA_LENGTH, "
        "case IS_NULLABLE when 'NO' then 0 else 1 end as NULLABLE, "
        "COLUMN_DEFAULT as DEFAULT_VALUE from INFORMATION_SCHEMA.COLUMNS where 1=1");
    Restrict(bound, QStringLiteral("TABLE_CATALOG"), r.Catalog);
    Restrict(bound, QStringLiteral("TABLE_SCHEMA"), r.Schema);
    Restrict(bound, QStringLiteral("TABLE_NAME"), r.Table);
    bound.Sql += QStringLiteral(" order by ORDINAL_POSITION");
  } else if (kind == QLatin1String("Indexes")) {
    // Rows with no index name are left out, and the catalog restriction is not applied here or to
    // IndexColumns.
    bound.Sql = QStringLiteral(
        "select i.name as INDEX_NAME, i.is_unique as [UNIQUE] from sys.indexes i "
        "join sys.objects o on o.object_id = i.object_id "
        "join sys.schemas s on s.schema_id = o.schema_id where i.name is not null");
    Restrict(bound, QStringLiteral("s.name"), r.Schema);
    Restrict(bound, QStringLiteral("o.name"), r.Table);
    bound.Sql += QStringLiteral(" order by i.index_id");
  } else if (kind == QLatin1String("IndexColumns")) {
    // Included columns are dropped, so only key columns are listed, ordered by index and then by
    // their place in the key.
    bound.Sql = QStringLiteral(
        "select i.name as INDEX_NAME, c.name as COLUMN_NAME from sys.indexes i "
        "join sys.objects o on o.object_id = i.object_id "
        "join sys.schemas s on s.schema_id = o.schema_id "
        "join sys.index_columns ic on ic.object_id = i.object_id and ic.index_id = i.index_id "
        "join sys.columns c on c.object_id = i.object_id and c.column_id = ic.column_id "
        "where ic.is_included_column = 0");
    Restrict(bound, QStringLiteral("s.name"), r.Schema);
    Restrict(bound, QStringLiteral("o.name"), r.Table);
    bound.Sql += QStringLiteral(" order by i.index_id, ic.key_ordinal");
  }
  // An unknown kind gives an empty SQL text with no parameters.
  return bound;
}
