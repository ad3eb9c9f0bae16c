/*
 * Connects Qt's QPSQL driver to the program's provider interface and reaches under it to libpq for
 * what Qt does not expose. PrepareDatabase checks the SSL mode and sets the connection values and
 * options. ErrorText condenses libpq's message. Field types and exact date and time texts come
 * from the libpq result behind a query. AbandonResult and the read-only pair reach libpq's
 * connection through the driver handle. BeginReadOnly returns a state that EndReadOnly uses to
 * undo what was set. Metadata statements are built as text plus parameters appended in placeholder
 * order.
 */
#include "db/postgresql_uni_provider.h"

#include <libpq-fe.h>

#include <QRegularExpression>
#include <QSqlDriver>

#include "db/db_connection.h"
#include "db/db_error.h"
#include "db/postgres_result.h"
#include "db/postgresql_exact_value_reader.h"
#include "db/script_splitter.h"

namespace {

// Type OIDs of the built-in types (pg_type.dat; they never change).
enum PgType : unsigned int {
  kBool = 16,
  kBytea = 17,
  kChar = 18,
  kName = 19,
  kInt8 = 20,
  kInt2 = 21,
  kInt4 = 23,
  kText = 25,
  kOid = 26,
  kJson = 114,
  kXml = 142,
  kFloat4 = 700,
  kFloat8 = 701,
  kBpchar = 1042,
  kVarchar = 1043,
  kDate = 1082,
  kTime = 1083,
  kTimestamp = 1114,
  kTimestampTz = 1184,
  kTimeTz = 1266,
  kNumeric = 1700,
  kUuid = 2950,
  kJsonb = 3802
};

// Adds "and <column> = ?" with its value when the restriction is given.
void Restrict(TBoundSql& bound, const QString& column, const QString& value) {
  // An empty restriction adds neither text nor parameter, so the placeholders and Params stay in
  // step.
  if (value.isEmpty()) return;
  bound.Sql += QStringLiteral(" and ") + column + QStringLiteral(" = ?");
  bound.Params.append(value);
}

// The schema and table restrictions of a relation "c" in namespace "n"; without
// a schema, the system schemas are left out.
void RestrictRelation(TBoundSql& bound, const TMetaDataRestrictions& r) {
  // The catalog can only match the connected database, so any other catalog name gives no rows.
  Restrict(bound, QStringLiteral("current_database()"), r.Catalog);
  // The backslash keeps '_' literal in LIKE, so only names starting with "pg_" are dropped.
  if (r.Schema.isEmpty())
    bound.Sql +=
        QStringLiteral(" and n.nspname <> 'information_schema' and n.nspname not like 'pg\\_%'");
  Restrict(bound, QStringLiteral("n.nspname"), r.Schema);
  Restrict(bound, QStringLiteral("c.relname"), r.Table);
}

// Holds the joins for both index statements; the aliases c, n and ic are the ones that
// RestrictRelation and the select lists use.
const QString kRelationJoin = QStringLiteral(
    " join pg_catalog.pg_class c on c.oid = i.indrelid"
    " join pg_catalog.pg_namespace n on n.oid = c.relnamespace"
    " join pg_catalog.pg_class ic on ic.oid = i.indexrelid");

}  // namespace

// PrepareDatabase uses this list to reject any other text before it reaches the connection string.
const QStringList& PostgresSSLModes() {
  static const QStringList modes = {"disable", "allow",     "prefer",
                                    "require", "verify-ca", "verify-full"};
  return modes;
}

TFieldType PostgresTypeToFieldType(unsigned int typeOid, int typeModifier) {
  switch (typeOid) {
    case kBool:
      return ftBoolean;
    case kInt2:
      return ftSmallint;
    case kInt4:
      return ftInteger;
    case kInt8:
    case kOid:
      return ftLargeint;
    case kNumeric:
      return ftBCD;
    case kFloat4:
    case kFloat8:
      return ftFloat;
    case kChar:
    case kBpchar:
      return ftFixedWideChar;
    case kName:
    case kVarchar:
      return ftWideString;
    case kText:
    case kJson:
    case kJsonb:
    case kXml:
      return ftWideMemo;
    case kBytea:
      return ftBlob;
    case kDate:
      return ftDate;
    case kTime:
    case kTimeTz:
      return ftTime;
    case kTimestamp:
      // Without a modifier a time stamp keeps microseconds.
      return typeModifier >= 0 && typeModifier <= 3 ? ftDateTime : ftTimeStamp;
    case kTimestampTz:
      return ftTimeStampOffset;
    case kUuid:
      return ftGuid;
    default:
      return ftWideString;
  }
}

void TPostgreSQLUniProvider::PrepareDatabase(QSqlDatabase& database,
                                             const TDBConnection& connection) const {
  // The value is trimmed before the check, so " require " is accepted as "require".
  const QString sslMode = connection.GetSpecificOption(QStringLiteral("SSLMode")).trimmed();
  // The options are pasted into libpq's connection string as they are: only a
  // known mode may go there.
  if (!sslMode.isEmpty() && !PostgresSSLModes().contains(sslMode))
    throw EDBError(QStringLiteral("Invalid SSL mode: ") + sslMode);
  database.setHostName(connection.GetServer());
  // A port of 0 or less falls back to 5432.
  database.setPort(connection.GetPort() > 0 ? connection.GetPort() : 5432);
  database.setDatabaseName(connection.GetDatabase());
  database.setUserName(connection.GetUsername());
  database.setPassword(connection.GetPassword());
  // QPSQL takes the options separated by ';'. With "require" the string ends in
  // ";sslmode=require".
  QString options = QStringLiteral("connect_timeout=15;application_name=Tarvelo");
  if (!sslMode.isEmpty()) options += QStringLiteral(";sslmode=") + sslMode;
  database.setConnectOptions(options);
}

QStringList TPostgreSQLUniProvider::SplitScript(const QString& script) const {
  return SplitPostgresScript(script);
}

QString TPostgreSQLUniProvider::ErrorText(const QSqlError& error) const {
  // QPSQL appends "(" + SQLSTATE + ")" to libpq's text, "()" when there is none.
  QString message = error.databaseText();
  // Matches "(42601)" or "()" at the very end, with trailing blanks allowed; a parenthesis
  // anywhere else is left alone.
  static const QRegularExpression kState(QStringLiteral("\\(([0-9A-Z]{5})?\\)\\s*$"));
  const QRegularExpressionMatch state = kState.match(message);
  QString code;
  if (state.hasMatch()) {
    code = state.captured(1);
    // The code and its parentheses are cut off. With no match the message stays whole and no code
    // is added.
    message.truncate(state.capturedStart());
  }
  QStringList parts;
  const QStringList lines = message.split(QLatin1Char('\n'));
  for (int i = 0; i < lines.size(); ++i) {
    const QString line = lines.at(i).simplified();
    // "LINE 1: select ..." and the caret line under it.
    if (line.startsWith(QLatin1String("LINE ")) && i + 1 < lines.size() &&
        lines.at(i + 1).trimmed() == QLatin1String("^")) {
      ++i;
      continue;
    }
    if (!line.isEmpty()) parts.append(line);
  }
  if (!code.isEmpty()) parts.append(QLatin1Char('[') + code + QLatin1Char(']'));
  const QString driver = error.driverText().trimmed();
  if (!driver.isEmpty()) parts.append(driver);
  return parts.join(QLatin1Char(' '));
}

TFieldType TPostgreSQLUniProvider::GetFieldType(const QSqlQuery& query, int column) const {
  const PGresult* result = PostgresResultOf(query);
  // Without a libpq result every column reads as text.
  if (!result) return ftWideString;
  return PostgresTypeToFieldType(PQftype(result, column), PQfmod(result, column));
}

std::unique_ptr<TExactValueReader> TPostgreSQLUniProvider::NewExactValueReader(
    const QSqlQuery& query) const {
  return TPostgreSQLExactValueReader::ForResult(query);
}

namespace {

// libpq's connection behind a QPSQL driver; null when there is none.
PGconn* PgConnectionOf(const QSqlDriver* driver) {
  if (!driver) return nullptr;
  const QVariant handle = driver->handle();
  if (!handle.isValid()) return nullptr;
  // Qt names the type after the struct behind libpq's typedef.
  if (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0)
    return nullptr;
  // The variant holds the pointer itself, so one dereference of its data gives the connection.
  return *static_cast<PGconn* const*>(handle.constData());
}

}  // namespace

void TPostgreSQLUniProvider::AbandonResult(const QSqlQuery& query) const {
  // When the query holds no libpq result, there is nothing to cancel.
  if (!PostgresResultOf(query)) return;
  PGconn* connection = PgConnectionOf(query.driver());
  // A cancel is only sent on a connection that libpq reports as OK.
  if (!connection || PQstatus(connection) != CONNECTION_OK) return;
  // PQgetCancel may return null, and then nothing is sent. PQcancel's outcome is not checked, and
  // the cancel object is freed right after.
  if (PGcancel* cancel = PQgetCancel(connection)) {
    char error[256];
    // A cancel that does not arrive only costs the rest of the rows.
    PQcancel(cancel, error, int(sizeof error));
    PQfreeCancel(cancel);
  }
}

TBoundSql TPostgreSQLUniProvider::GetMetaDataSql(const QString& kind,
                                                 const TMetaDataRestrictions& r) const {
  TBoundSql bound;
  if (kind == QLatin1String("Tables")) {
    // Tables: ordinary, partitioned (not their partitions) and foreign tables;
    // views: plain and materialised views.
    bound.Sql = QStringLiteral(
        "select c.relname as \"TABLE_NAME\" from pg_catalog.pg_class c"
        " join pg_catalog.pg_namespace n on n.oid = c.relnamespace"
        " where not c.relispartition");
    // The type is upper-cased, so "table" and "view" also count. Any other type, empty included,
    // lists both tables and views.
    const QString type = r.TableType.toUpper();
    if (type == QLatin1String("TABLE"))
      bound.Sql += QStringLiteral(" and c.relkind in ('r','p','f')");
    else if (type == QLatin1String("VIEW"))
      bound.Sql += QStringLiteral(" and c.relkind in ('v','m')");
    else
      bound.Sql += QStringLiteral(" and c.relkind in ('r','p','f','v','m')");
    RestrictRelation(bound, r);
    bound.Sql += QStringLiteral(" order by c.relname");
  } else if (kind == QLatin1String("Columns")) {
    bound.Sql = QStringLiteral(
        "select a.attname as \"COLUMN_NAME\","
        " pg_catalog.format_type(a.atttypid, a.atttypmod) as \"DATA_TYPE\","
        " null as \"DATA_PRECISION\", null as \"DATA_SCALE\", null as \"DATA_LENGTH\","
        " case when a.attnotnull then 0 else 1 end as \"NULLABLE\","
        " pg_catalog.pg_get_expr(d.adbin, d.adrelid) as \"DEFAULT_VALUE\""
        " from pg_catalog.pg_attribute a"
        " join pg_catalog.pg_class c on c.oid = a.attrelid"
        " join pg_catalog.pg_namespace n on n.oid = c.relnamespace"
        " left join pg_catalog.pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum"
        " where a.attnum > 0 and not a.attisdropped");
    RestrictRelation(bound, r);
    bound.Sql += QStringLiteral(" order by c.relname, a.attnum");
  } else if (kind == QLatin1String("Indexes")) {
    bound.Sql = QStringLiteral(
                    "select ic.relname as \"INDEX_NAME\","
                    " case when i.indisunique then 1 else 0 end as \"UNIQUE\""
                    " from pg_catalog.pg_index i") +
                kRelationJoin + QStringLiteral(" where true");
    RestrictRelation(bound, r);
    bound.Sql += QStringLiteral(" order by ic.relname");
  } else if (kind == QLatin1String("IndexColumns")) {
    // Key columns only (the INCLUDE columns of an index are left out); an
    // expression stands for itself.
    bound.Sql = QStringLiteral(
                    "select ic.relname as \"INDEX_NAME\","
                    " coalesce(a.attname, pg_catalog.pg_get_indexdef(i.indexrelid, k.n, true))"
                    " as \"COLUMN_NAME\" from pg_catalog.pg_index i") +
                kRelationJoin +
                QStringLiteral(
                    " cross join lateral generate_series(1, i.indnkeyatts) as k(n)"
                    " left join pg_catalog.pg_attribute a on a.attrelid = i.indrelid"
                    " and a.attnum = i.indkey[k.n - 1] and a.attnum > 0"
                    " where true");
    RestrictRelation(bound, r);
    bound.Sql += QStringLiteral(" order by ic.relname, k.n");
  }
  // An unknown kind reaches here with an empty statement and no parameters.
  return bound;
}

namespace {

// The savepoint that BeginReadOnly creates and EndReadOnly rolls back to and releases.
const QString kReadOnlySavepoint = QStringLiteral("tarvelo_read_only");

// Runs a statement of the program's own; its first value, or a null string.
QString ExecPg(const TPostgreSQLUniProvider& provider, const QSqlDatabase& database,
               const QString& sql) {
  QSqlQuery query(database);
  // Forward only, so QPSQL streams the result. The finish below releases it so that the next
  // statement can run on the connection.
  query.setForwardOnly(true);
  if (!query.exec(sql)) throw EDBError(provider.ErrorText(query.lastError()));
  // Only the first column of the first row is read; no row gives a null string.
  const QString value = query.next() ? query.value(0).toString() : QString();
  query.finish();
  return value;
}

}  // namespace

TReadOnlyState TPostgreSQLUniProvider::BeginReadOnly(const QSqlDatabase& database) const {
  PGconn* connection = PgConnectionOf(database.driver());
  if (!connection) throw EDBError(QStringLiteral("Connection is not opened"));
  TReadOnlyState state;
  // Any status other than idle counts as being inside a transaction, a failed one included.
  state.InTransaction = PQtransactionStatus(connection) != PQTRANS_IDLE;
  if (state.InTransaction) {
    // Fails with the server's text in a transaction that already failed.
    ExecPg(*this, database, QStringLiteral("savepoint ") + kReadOnlySavepoint);
    state.Changed = true;
    // SET LOCAL inside the savepoint is undone when EndReadOnly rolls back to that savepoint.
    ExecPg(*this, database, QStringLiteral("set local transaction_read_only = on"));
    return state;
  }
  // Previous keeps the session's text ("on" or "off") so that EndReadOnly can put it back.
  state.Previous = ExecPg(*this, database, QStringLiteral("show default_transaction_read_only"));
  ExecPg(*this, database, QStringLiteral("set default_transaction_read_only = on"));
  state.Changed = true;
  return state;
}

void TPostgreSQLUniProvider::EndReadOnly(const QSqlDatabase& database,
                                         const TReadOnlyState& state) const {
  PGconn* connection = PgConnectionOf(database.driver());
  // A lost or broken connection is left as it is, with nothing restored.
  if (!connection || PQstatus(connection) != CONNECTION_OK) return;
  if (state.InTransaction) {
    // Rolling back to the savepoint undoes the read-only setting and anything done since.
    // Releasing it then leaves the user's transaction as it was before BeginReadOnly.
    ExecPg(*this, database, QStringLiteral("rollback to savepoint ") + kReadOnlySavepoint);
    ExecPg(*this, database, QStringLiteral("release savepoint ") + kReadOnlySavepoint);
    return;
  }
  // A "begin" of the export's own: read-only, so nothing is lost.
  if (PQtransactionStatus(connection) != PQTRANS_IDLE)
    ExecPg(*this, database, QStringLiteral("rollback"));
  // Only "on" restores on; "off", any other text and a null Previous all restore off. The reset
  // runs after the rollback above, so it is outside any transaction that could undo it.
  const bool wasOn = state.Previous == QLatin1String("on");
  ExecPg(*this, database,
         QStringLiteral("set default_transaction_read_only = ") +
             (wasOn ? QStringLiteral("on") : QStringLiteral("off")));
}
