/*
 * Connects the QMYSQL driver to MariaDB or MySQL and reaches the client library through the handle
 * the driver exposes. PrepareDatabase checks the SSL mode and sets the host, login and connect
 * options before opening. AfterOpen then checks encryption and sets the session's time zone, write
 * timeout and character set. ExecuteStreamed runs statements unbuffered, mapping each column to a
 * field type and a text kind for TMySQLRowCursor, while GetFieldType covers QMYSQL's own results.
 * BeginReadOnly and EndReadOnly wrap an export in a read-only session, using a savepoint when a
 * transaction was open.
 */
#include "db/mysql_uni_provider.h"

#include <errmsg.h>
#include <mysql.h>

#include <QSettings>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <cstring>

#include "base/app_folders.h"
#include "db/db_connection.h"
#include "db/db_error.h"
#include "db/mysql_row_cursor.h"
#include "db/script_splitter.h"

namespace {

constexpr int kDefaultPort = 3306;
constexpr int kDefaultConnectTimeout = 15;
// The character set number of binary strings.
constexpr unsigned int kBinaryCharset = 63;

// Returns null unless the driver's handle is a MySQL client handle, judged by its type name; the
// QVariant holds the pointer itself, so it is read out by address.
MYSQL* HandleOf(const QSqlDatabase& database) {
  const QSqlDriver* driver = database.driver();
  if (!driver) return nullptr;
  const QVariant handle = driver->handle();
  if (!handle.isValid()) return nullptr;
  const char* name = handle.typeName();
  if (qstrcmp(name, "MYSQL*") != 0 && qstrcmp(name, "st_mysql*") != 0) return nullptr;
  return *static_cast<MYSQL* const*>(handle.constData());
}

using TKind = TMySQLRowCursor::TKind;

bool IsBinary(const MYSQL_FIELD& field) {
  return field.charsetnr == kBinaryCharset;
}

TFieldType FieldTypeOf(const MYSQL_FIELD& field) {
  // Unsigned widens the type where the signed one would overflow: unsigned smallint reaches 65535,
  // past a 16-bit smallint, so it becomes ftInteger, and unsigned int becomes ftLargeint. Tinyint
  // fits a smallint either way.
  const bool isUnsigned = (field.flags & UNSIGNED_FLAG) != 0;
  switch (field.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_YEAR:
      return ftSmallint;
    case MYSQL_TYPE_SHORT:
      return isUnsigned ? ftInteger : ftSmallint;
    case MYSQL_TYPE_INT24:
      return ftInteger;
    case MYSQL_TYPE_LONG:
      return isUnsigned ? ftLargeint : ftInteger;
    case MYSQL_TYPE_LONGLONG:
      return ftLargeint;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
      return ftBCD;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
      return ftFloat;
    case MYSQL_TYPE_BIT:
      // Only bit(1) is a boolean; bit(2) to bit(64) are numbers.
      return field.length == 1 ? ftBoolean : ftLargeint;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
      return ftDate;
    case MYSQL_TYPE_TIME:
    case MYSQL_TYPE_TIME2:
      return ftTime;
    // Example: datetime(3) has decimals 3 and gives ftDateTime, while timestamp(6) gives
    // ftTimeStamp.
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_DATETIME2:
    case MYSQL_TYPE_TIMESTAMP:
    case MYSQL_TYPE_TIMESTAMP2:
      // Up to milliseconds a date-time; a finer fraction makes it a time stamp.
      return field.decimals <= 3 ? ftDateTime : ftTimeStamp;
    case MYSQL_TYPE_STRING:
      if (IsBinary(field)) return ftBytes;
      // Fixed-length string columns flagged ENUM_FLAG or SET_FLAG are variable-length text, not
      // fixed char.
      if (field.flags & (ENUM_FLAG | SET_FLAG)) return ftWideString;
      return ftFixedWideChar;
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_VARCHAR:
      return IsBinary(field) ? ftVarBytes : ftWideString;
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
      return IsBinary(field) ? ftBlob : ftWideMemo;
    case MYSQL_TYPE_JSON:
      return ftWideMemo;
    case MYSQL_TYPE_GEOMETRY:
      return ftBlob;
    default:
      return ftWideString;
  }
}

TKind KindOf(const MYSQL_FIELD& field, TFieldType type) {
  // Numeric types keep the server's digits, so a decimal(30,10) value loses no precision; float
  // and double get the shortest round-trip form instead.
  switch (field.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_YEAR:
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
      return TKind::Digits;
    case MYSQL_TYPE_FLOAT:
      return TKind::Float;
    case MYSQL_TYPE_DOUBLE:
      return TKind::Double;
    case MYSQL_TYPE_BIT:
      // Follows FieldTypeOf's choice for bit, so both agree on what bit(1) is.
      return type == ftBoolean ? TKind::Bit1 : TKind::Bits;
    case MYSQL_TYPE_GEOMETRY:
      return TKind::Binary;
    default:
      break;
  }
  // Everything else, dates and times included, is text unless FieldTypeOf judged it binary, in
  // which case it prints as hexadecimal.
  return type == ftBytes || type == ftVarBytes || type == ftBlob ? TKind::Binary : TKind::Text;
}

QString SSLModeOf(const TDBConnection& connection) {
  // Example: " Required " becomes "required".
  return connection.GetSpecificOption(QStringLiteral("SSLMode")).trimmed().toLower();
}

// Adds "and <column> = ?" with its value when the restriction is given.
void Restrict(TBoundSql& bound, const QString& column, const QString& value) {
  // The value is bound as a parameter, never spliced into the SQL text; an empty value adds no
  // condition.
  if (value.isEmpty()) return;
  bound.Sql += QStringLiteral(" and ") + column + QStringLiteral(" = ?");
  bound.Params.append(value);
}

// The schema restriction: the given schema, else the connection's database.
void RestrictSchema(TBoundSql& bound, const QString& column, const TMetaDataRestrictions& r) {
  // Without a schema, the server's database() picks the connection's current database.
  if (r.Schema.isEmpty()) {
    bound.Sql += QStringLiteral(" and ") + column + QStringLiteral(" = database()");
    return;
  }
  Restrict(bound, column, r.Schema);
}

}  // namespace

const QStringList& MySqlSSLModes() {
  static const QStringList modes = {"disabled", "preferred", "required"};
  return modes;
}

int MySqlConnectTimeout(const QString& iniFileName) {
  QSettings ini(iniFileName, QSettings::IniFormat);
  bool ok = false;
  // Read through toString so that a missing or non-numeric value fails toInt: "abc", "0" or "-5"
  // give 15, and "30" gives 30.
  const int seconds = ini.value(QStringLiteral("MySql/ConnectTimeout")).toString().toInt(&ok);
  return ok && seconds > 0 ? seconds : kDefaultConnectTimeout;
}

void TMySQLUniProvider::PrepareDatabase(QSqlDatabase& database,
                                        const TDBConnection& connection) const {
  const QString sslMode = SSLModeOf(connection);
  // The verifying modes are checked before the general list so that they get their own message
  // instead of "Invalid SSL mode".
  if (sslMode == QLatin1String("verify_ca") || sslMode == QLatin1String("verify_identity"))
    throw EDBError(QStringLiteral("SSL mode ") + sslMode +
                   QStringLiteral(" is not supported: this program's MariaDB/MySQL driver can not"
                                  " verify the server's certificate"));
  if (!sslMode.isEmpty() && !MySqlSSLModes().contains(sslMode))
    throw EDBError(QStringLiteral("Invalid SSL mode: ") + sslMode);
  database.setHostName(connection.GetServer());
  // A port of zero or below means unset, giving 3306.
  database.setPort(connection.GetPort() > 0 ? connection.GetPort() : kDefaultPort);
  database.setDatabaseName(connection.GetDatabase());
  database.setUserName(connection.GetUsername());
  database.setPassword(connection.GetPassword());
  // Read anew at every connect, so an edit to config.ini applies to the next logon.
  const int timeout = MySqlConnectTimeout(GetConfigIniFileName());
  // Only numbers go into the driver's option text.
  QString options = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(timeout);
  // A cipher list makes the client ask for TLS when the server offers it
  // (and go on unencrypted when it does not); the certificate is not checked,
  // as in the MySQL client's own modes up to "required".
  if (sslMode != QLatin1String("disabled")) options += QStringLiteral(";SSL_CIPHER=HIGH");
  // Example: mode "preferred" or empty with the default timeout gives
  // "MYSQL_OPT_CONNECT_TIMEOUT=15;SSL_CIPHER=HIGH"; "disabled" gives only the timeout.
  database.setConnectOptions(options);
}

void TMySQLUniProvider::AfterOpen(QSqlDatabase& database, const TDBConnection& connection) const {
  MYSQL* handle = HandleOf(database);
  if (!handle) throw EDBError(QStringLiteral("The MySQL driver gave no connection handle"));
  // Whether the session is encrypted is known only once connected, so "required" is enforced here
  // rather than in PrepareDatabase.
  if (SSLModeOf(connection) == QLatin1String("required") && !mysql_get_ssl_cipher(handle))
    throw EDBError(
        QStringLiteral("SSL mode required: the connection to the server is not"
                       " encrypted"));
  // QMYSQL switches the session to UTC; TIMESTAMP values are read in the
  // server's own time zone, as its clients show them. A streamed result whose
  // reader pauses (a slow disk, a stopped progress window) is ended by the
  // server after net_write_timeout seconds, 60 by default: ten minutes at least.
  static const char kSession[] =
      "set time_zone = @@global.time_zone,"
      " net_write_timeout = greatest(@@session.net_write_timeout, 600)";
  // The length excludes the array's terminating zero.
  if (mysql_real_query(handle, kSession, sizeof kSession - 1) != 0)
    throw EDBError(MySqlErrorText(handle));
  // Runs after the session statement; either failure fails the logon with the server's message.
  if (mysql_set_character_set(handle, "utf8mb4") != 0) throw EDBError(MySqlErrorText(handle));
}

QStringList TMySQLUniProvider::SplitScript(const QString& script) const {
  return SplitMySqlScript(script);
}

QString TMySQLUniProvider::ErrorText(const QSqlError& error) const {
  QStringList parts;
  // Example: message "m", code "7" and driver text "d" give "m [7] d"; a code of "0" or an empty
  // part is left out.
  const QString message = error.databaseText().simplified();
  if (!message.isEmpty()) parts.append(message);
  const QString code = error.nativeErrorCode().trimmed();
  if (!code.isEmpty() && code != QLatin1String("0"))
    parts.append(QLatin1Char('[') + code + QLatin1Char(']'));
  const QString driver = error.driverText().trimmed();
  if (!driver.isEmpty()) parts.append(driver);
  return parts.join(QLatin1Char(' '));
}

TFieldType TMySQLUniProvider::GetFieldType(const QSqlQuery& query, int column) const {
  // Results with parameters come through QMYSQL, which tells the value type only.
  switch (query.record().field(column).metaType().id()) {
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::Short:
      return ftSmallint;
    case QMetaType::UShort:
    case QMetaType::Int:
      return ftInteger;
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return ftLargeint;
    case QMetaType::Double:
      return ftFloat;
    case QMetaType::QDate:
      return ftDate;
    case QMetaType::QDateTime:
      return ftDateTime;
    // The value type alone can not tell binary widths apart, so any byte array is a blob.
    case QMetaType::QByteArray:
      return ftBlob;
    default:
      return ftWideString;
  }
}

std::unique_ptr<TStreamedResult> TMySQLUniProvider::ExecuteStreamed(const QSqlDatabase& database,
                                                                    const QString& sql) const {
  MYSQL* handle = HandleOf(database);
  // Without a MySQL handle, no streamed result is given.
  if (!handle) return nullptr;
  const QByteArray text = sql.toUtf8();
  // The text is sent as UTF-8, which is the session's character set after AfterOpen.
  if (mysql_real_query(handle, text.constData(), static_cast<unsigned long>(text.size())) != 0) {
    throw EDBError(MySqlErrorText(handle));
  }
  auto outcome = std::make_unique<TStreamedResult>();
  // mysql_use_result leaves the rows on the server until they are read, so memory holds one row at
  // a time, and the connection stays busy until the cursor is destroyed.
  MYSQL_RES* result = mysql_use_result(handle);
  if (!result) {
    // No result with a nonzero field count means the statement should have had rows, so it is an
    // error. With zero fields the statement returned no rows, and only the affected row count is
    // kept.
    if (mysql_field_count(handle) != 0) throw EDBError(MySqlErrorText(handle));
    outcome->RowsAffected = int(mysql_affected_rows(handle));
    // Statements of a procedure call send their results one after another.
    while (mysql_more_results(handle) && mysql_next_result(handle) == 0) {
      if (MYSQL_RES* rest = mysql_store_result(handle)) mysql_free_result(rest);
    }
    return outcome;
  }
  const unsigned int count = mysql_num_fields(result);
  const MYSQL_FIELD* fields = mysql_fetch_fields(result);
  std::vector<TKind> kinds;
  // Names, field types and kinds are collected in column order, so index i means the same column
  // in all three.
  for (unsigned int i = 0; i < count; ++i) {
    const MYSQL_FIELD& field = fields[i];
    outcome->FieldNames.append(QString::fromUtf8(field.name, qsizetype(field.name_length)));
    const TFieldType type = FieldTypeOf(field);
    outcome->FieldTypes.push_back(type);
    kinds.push_back(KindOf(field, type));
  }
  outcome->IsSelect = true;
  // The cursor takes the result; freeing it and draining later results happen in its destructor.
  outcome->Cursor = std::make_unique<TMySQLRowCursor>(handle, result, std::move(kinds));
  return outcome;
}

TBoundSql TMySQLUniProvider::GetMetaDataSql(const QString& kind,
                                            const TMetaDataRestrictions& r) const {
  // The catalog of every schema is "def"; the connection's database is a schema.
  TBoundSql bound;
  // Every query starts with "where true" so each restriction can append " and ..." in the same
  // way. A kind not listed gives empty SQL.
  if (kind == QLatin1String("Tables")) {
    bound.Sql =
        QStringLiteral("select table_name as TABLE_NAME from information_schema.tables where true");
    // The match ignores case: "view" selects views, "table" selects base tables, and any other
    // type adds no filter.
    const QString type = r.TableType.toUpper();
    if (type == QLatin1String("TABLE"))
      bound.Sql += QStringLiteral(" and table_type = 'BASE TABLE'");
    else if (type == QLatin1String("VIEW"))
      bound.Sql += QStringLiteral(" and table_type in ('VIEW', 'SYSTEM VIEW')");
    RestrictSchema(bound, QStringLiteral("table_schema"), r);
    Restrict(bound, QStringLiteral("table_name"), r.Table);
    bound.Sql += QStringLiteral(" order by table_name");
  } else if (kind == QLatin1String("Columns")) {
    bound.Sql = QStringLiteral(
        "select column_name as COLUMN_NAME, column_type as DATA_TYPE,"
        " numeric_precision as DATA_PRECISION, numeric_scale as DATA_SCALE,"
        " character_maximum_length as DATA_LENGTH,"
        " case when is_nullable = 'YES' then 1 else 0 end as NULLABLE,"
        " column_default as DEFAULT_VALUE from information_schema.columns where true");
    RestrictSchema(bound, QStringLiteral("table_schema"), r);
    Restrict(bound, QStringLiteral("table_name"), r.Table);
    bound.Sql += QStringLiteral(" order by table_name, ordinal_position");
  } else if (kind == QLatin1String("Indexes")) {
    // A unique index has non_unique = 0 on every row, so min(non_unique) = 0 marks it unique;
    // UNIQUE is backquoted because it is a reserved word.
    bound.Sql = QStringLiteral(
        "select index_name as INDEX_NAME, case when min(non_unique) = 0 then 1 else 0 end"
        " as `UNIQUE` from information_schema.statistics where true");
    RestrictSchema(bound, QStringLiteral("table_schema"), r);
    Restrict(bound, QStringLiteral("table_name"), r.Table);
    bound.Sql += QStringLiteral(" group by index_name order by index_name");
  } else if (kind == QLatin1String("IndexColumns")) {
    bound.Sql = QStringLiteral(
        "select index_name as INDEX_NAME, column_name as COLUMN_NAME"
        " from information_schema.statistics where true");
    RestrictSchema(bound, QStringLiteral("table_schema"), r);
    Restrict(bound, QStringLiteral("table_name"), r.Table);
    // seq_in_index keeps each index's columns in key order.
    bound.Sql += QStringLiteral(" order by index_name, seq_in_index");
  }
  return bound;
}

namespace {

const char kReadOnlySavepoint[] = "tarvelo_read_only";

// Runs a statement of the program's own that returns no rows, or one value
// (its first column of the first row; a null string without rows).
QString ExecMySql(MYSQL* handle, const QByteArray& sql) {
  if (mysql_real_query(handle, sql.constData(), static_cast<unsigned long>(sql.size())) != 0)
    throw EDBError(MySqlErrorText(handle));
  QString value;
  // A null store_result is normal for statements without rows; only a nonzero field count marks a
  // failure.
  if (MYSQL_RES* result = mysql_store_result(handle)) {
    // The value stays null when there is no row, no column, or the value is SQL NULL.
    if (MYSQL_ROW row = mysql_fetch_row(result); row && mysql_num_fields(result) > 0 && row[0])
      value = QString::fromUtf8(row[0]);
    mysql_free_result(result);
  } else if (mysql_field_count(handle) != 0) {
    throw EDBError(MySqlErrorText(handle));
  }
  return value;
}

// The session's access mode, "1" when read only: MariaDB names it
// tx_read_only (transaction_read_only too from 11.1), MySQL
// transaction_read_only (from 5.7.20; 8.0 dropped tx_read_only).
QString SessionReadOnly(MYSQL* handle) {
  // The server's version text decides which variable name is tried first.
  const bool mariaDb = std::strstr(mysql_get_server_info(handle), "MariaDB") != nullptr;
  const QByteArray first =
      mariaDb ? "select @@session.tx_read_only" : "select @@session.transaction_read_only";
  const QByteArray second =
      mariaDb ? "select @@session.transaction_read_only" : "select @@session.tx_read_only";
  // When the first name is unknown the other is tried; a failure there reaches the caller.
  try {
    return ExecMySql(handle, first);
  } catch (const EDBError&) {
    return ExecMySql(handle, second);
  }
}

bool InTransaction(MYSQL* handle) {
  // Read from the status of the server's last reply, so no statement is sent.
  return (handle->server_status & SERVER_STATUS_IN_TRANS) != 0;
}

}  // namespace

TReadOnlyState TMySQLUniProvider::BeginReadOnly(const QSqlDatabase& database) const {
  MYSQL* handle = HandleOf(database);
  if (!handle || !database.isOpen()) throw EDBError(QStringLiteral("Connection is not opened"));
  TReadOnlyState state;
  // The old access mode is read before it is changed, so EndReadOnly can put it back.
  state.Previous = SessionReadOnly(handle);
  state.InTransaction = InTransaction(handle);
  // Inside a transaction the savepoint is set first, so EndReadOnly can roll back to it.
  if (state.InTransaction) ExecMySql(handle, QByteArray("savepoint ") + kReadOnlySavepoint);
  state.Changed = true;
  ExecMySql(handle, "set session transaction read only");
  return state;
}

void TMySQLUniProvider::EndReadOnly(const QSqlDatabase& database,
                                    const TReadOnlyState& state) const {
  MYSQL* handle = HandleOf(database);
  if (!handle) return;
  try {
    if (state.InTransaction) {
      // Statements that wrote inside the session's transaction are undone.
      ExecMySql(handle, QByteArray("rollback to savepoint ") + kReadOnlySavepoint);
      // Releasing drops the savepoint and leaves the session's own transaction open as it was.
      ExecMySql(handle, QByteArray("release savepoint ") + kReadOnlySavepoint);
    } else if (InTransaction(handle)) {
      // A "start transaction" of the export's own: read only, nothing is lost.
      ExecMySql(handle, "rollback");
    }
    // Only "1" restores read only; any other previous value, a null string included, restores read
    // write.
    ExecMySql(handle, state.Previous == QLatin1String("1") ? "set session transaction read only"
                                                           : "set session transaction read write");
  } catch (const EDBError&) {
    // A connection that is gone has no session left to put back.
    const unsigned int error = mysql_errno(handle);
    // Lost or gone connections end quietly; any other error reaches the caller.
    if (error == CR_SERVER_GONE_ERROR || error == CR_SERVER_LOST) return;
    throw;
  }
}
