#include "db/sqlite_uni_provider.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QUrl>

#include "db/db_connection.h"
#include "db/db_error.h"
#include "db/script_splitter.h"
#include "db/sqlite_row_cursor.h"

namespace {

// Yields null unless the result's handle variant holds exactly the type named "sqlite3_stmt*"; the
// name check keeps the static_cast from reading a variant of any other type.
sqlite3_stmt* StatementOf(const QSqlQuery& query) {
  const QSqlResult* result = query.result();
  if (!result) return nullptr;
  const QVariant handle = result->handle();
  if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0) return nullptr;
  return *static_cast<sqlite3_stmt* const*>(handle.constData());
}

// The same unwrap for the connection: null while there is no driver or when its handle is of
// another type.
sqlite3* HandleOf(const QSqlDatabase& database) {
  if (!database.driver()) return nullptr;
  const QVariant handle = database.driver()->handle();
  if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(handle.constData());
}

// An expression column has no declared type: take the kind of its value.
TFieldType FieldTypeOfValueKind(const QSqlField& field) {
  // Used only when no declared type is known. For example, count(*) has no declaration and an
  // integer value, so it becomes ftLargeint; text and any kind not listed fall to ftWideString.
  switch (field.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
      return ftLargeint;
    case QMetaType::Double:
      return ftFloat;
    case QMetaType::QByteArray:
      return ftBlob;
    case QMetaType::Bool:
      return ftBoolean;
    default:
      return ftWideString;
  }
}

}  // namespace

// Substring tests run in order and the first match wins, so "DATETIME" and "TIMESTAMP" are caught
// before "DATE" and "TIME", and "BIGINT" before "INT". For example, "varchar(20)" becomes
// "VARCHAR(20)", matches only CHAR and gives ftWideString. "FLOATING POINT" contains INT and gives
// ftInteger before the FLOA test is reached. Only the exact word "INTEGER" is ftLargeint.
TFieldType SqliteDeclTypeToFieldType(const QString& declType) {
  const QString t = declType.trimmed().toUpper();
  // ftUnknown tells GetFieldType to fall back to the value's kind.
  if (t.isEmpty()) return ftUnknown;
  auto has = [&t](const char* word) { return t.contains(QLatin1String(word)); };
  if (has("BOOL")) return ftBoolean;
  if (has("DATETIME") || has("TIMESTAMP")) return ftDateTime;
  if (has("DATE")) return ftDate;
  if (has("TIME")) return ftTime;
  if (has("BIGINT") || t == QLatin1String("INTEGER")) return ftLargeint;
  if (has("SMALLINT") || has("TINYINT")) return ftSmallint;
  if (has("INT")) return ftInteger;
  if (has("CLOB")) return ftWideMemo;
  if (has("CHAR") || has("TEXT") || has("STRING")) return ftWideString;
  if (has("BLOB")) return ftBlob;
  if (has("BINARY")) return ftVarBytes;
  if (has("REAL") || has("FLOA") || has("DOUB")) return ftFloat;
  if (has("MONEY")) return ftCurrency;
  if (has("DEC") || has("NUMERIC")) return ftBCD;
  // A declared name that matches nothing, such as "JSON", is read as a wide string.
  return ftWideString;
}

void TSQLiteUniProvider::PrepareDatabase(QSqlDatabase& database,
                                         const TDBConnection& connection) const {
  // A URI with mode=rw opens an existing file for reading and writing and never
  // creates one.
  const QString path = QFileInfo(connection.GetDatabase()).absoluteFilePath();
  database.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) +
                           QStringLiteral("?mode=rw"));
  // Without this option the driver would not read the name as a URI, and "?mode=rw" would become
  // part of a file name.
  database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
}

void TSQLiteUniProvider::CheckOpened(const QSqlDatabase& database) const {
  QSqlQuery query(database);
  if (query.exec(QStringLiteral("select count(*) from sqlite_master"))) return;
  const QSqlError error = query.lastError();
  // The database's own message is preferred, trimmed; ErrorText covers an error that carries no
  // database text.
  throw EDBError(error.databaseText().isEmpty() ? ErrorText(error)
                                                : error.databaseText().trimmed());
}

QString TSQLiteUniProvider::CompileError(const QSqlDatabase& database,
                                         const QString& script) const {
  // Returns an empty string when there is no handle or when every statement it reaches prepares.
  sqlite3* handle = HandleOf(database);
  if (!handle) return {};
  const QByteArray text = script.toUtf8();
  const char* next = text.constData();
  const char* end = next + text.size();
  while (next < end) {
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    // The first statement that fails to prepare decides the result: SQLite's message for the
    // connection.
    if (sqlite3_prepare_v2(handle, next, int(end - next), &statement, &tail) != SQLITE_OK) {
      const QString message = QString::fromUtf8(sqlite3_errmsg(handle));
      // sqlite3_finalize accepts null, so this also holds when prepare left no statement.
      sqlite3_finalize(statement);
      return message;
    }
    // No statement means only blanks or comments remained.
    if (!statement) break;
    // Statements after one that writes may need what it makes.
    const bool readOnly = sqlite3_stmt_readonly(statement) != 0;
    sqlite3_finalize(statement);
    // A tail that does not move past `next` would loop forever. For example, "select 1; select 2"
    // gives a tail at " select 2" and then one at the end, which ends the loop.
    if (!readOnly || !tail || tail <= next) break;
    next = tail;
  }
  return {};
}

bool TSQLiteUniProvider::IsReadOnlyScript(const QSqlDatabase& database,
                                          const QString& script) const {
  sqlite3* handle = HandleOf(database);
  if (!handle) return TDBProvider::IsReadOnlyScript(database, script);
  const QByteArray text = script.toUtf8();
  const char* next = text.constData();
  const char* end = next + text.size();
  // `any` stays false for an empty or comment-only script, so such a script is not counted as
  // read-only.
  bool any = false;
  while (next < end) {
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(handle, next, int(end - next), &statement, &tail) != SQLITE_OK) {
      sqlite3_finalize(statement);
      return false;
    }
    if (!statement) break;  // only blanks and comments were left
    const bool readOnly =
        sqlite3_stmt_readonly(statement) != 0 && sqlite3_column_count(statement) > 0;
    sqlite3_finalize(statement);
    if (!readOnly) return false;
    any = true;
    if (!tail || tail <= next) break;
    next = tail;
  }
  return any;
}

QStringList TSQLiteUniProvider::SplitScript(const QString& script) const {
  return SplitSqliteScript(script);
}

QString TSQLiteUniProvider::GetFieldName(const QSqlQuery& query, int column) const {
  // sqlite3_column_name16 gives a null-terminated UTF-16 name, or null, which falls back to the
  // base class.
  if (sqlite3_stmt* statement = StatementOf(query))
    if (const void* name = sqlite3_column_name16(statement, column))
      return QString::fromUtf16(static_cast<const char16_t*>(name));
  return TDBProvider::GetFieldName(query, column);
}

TFieldType TSQLiteUniProvider::GetFieldType(const QSqlQuery& query, int column) const {
  if (sqlite3_stmt* statement = StatementOf(query)) {
    // The pointer is null for an expression column; fromUtf8 then gives an empty string,
    // SqliteDeclTypeToFieldType returns ftUnknown, and the record field's value kind decides.
    const char* declared = sqlite3_column_decltype(statement, column);
    const TFieldType type = SqliteDeclTypeToFieldType(QString::fromUtf8(declared));
    if (type != ftUnknown) return type;
  }
  return FieldTypeOfValueKind(query.record().field(column));
}

std::unique_ptr<TNativeRowCursor> TSQLiteUniProvider::NewNativeRowCursor(
    const QSqlQuery& query, const std::vector<TFieldType>& types) const {
  // The driver has stepped the statement onto the first row and keeps that
  // row's values; the statement is read from there on and the driver's own
  // row walk is never used again.
  sqlite3_stmt* statement = StatementOf(query);
  // No cursor when the query is not on a row or the statement is no longer busy. sqlite3_stmt_busy
  // is 0 once the statement has run to completion or been reset, so an empty result gives nullptr.
  if (!statement || !query.isActive() || query.at() < 0 || sqlite3_stmt_busy(statement) == 0)
    return nullptr;
  return std::make_unique<TSQLiteRowCursor>(statement, types, *this);
}

TBoundSql TSQLiteUniProvider::GetMetaDataSql(const QString& kind,
                                             const TMetaDataRestrictions& r) const {
  // One database per file and no schemas: catalog and schema restrictions do not apply.
  TBoundSql bound;
  if (kind == QLatin1String("Tables")) {
    bound.Sql = QStringLiteral(
        "select name as TABLE_NAME from sqlite_master where type in ('table','view') "
        "and name not like 'sqlite\\_%' escape '\\'");
    if (!r.TableType.isEmpty()) {
      bound.Sql += QStringLiteral(" and type = ?");
      // sqlite_master stores 'table' and 'view' in lower case, so a restriction of "TABLE" still
      // matches.
      bound.Params.append(r.TableType.toLower());
    }
    if (!r.Table.isEmpty()) {
      bound.Sql += QStringLiteral(" and name = ?");
      bound.Params.append(r.Table);
    }
    bound.Sql += QStringLiteral(" order by name");
  } else if (kind == QLatin1String("Columns")) {
    bound.Sql = QStringLiteral(
        "select name as COLUMN_NAME, type as DATA_TYPE, null as DATA_PRECISION, "
        "null as DATA_SCALE, null as DATA_LENGTH, "
        "case when \"notnull\" then 0 else 1 end as NULLABLE, dflt_value as DEFAULT_VALUE "
        "from pragma_table_info(?) order by cid");
    bound.Params.append(r.Table);
  } else if (kind == QLatin1String("Indexes")) {
    bound.Sql = QStringLiteral(
        "select name as INDEX_NAME, \"unique\" as \"UNIQUE\" from pragma_index_list(?) "
        "order by seq");
    bound.Params.append(r.Table);
  } else if (kind == QLatin1String("IndexColumns")) {
    // Each index is joined to its own columns and ordered by index position, then by column
    // position within the index.
    bound.Sql = QStringLiteral(
        "select il.name as INDEX_NAME, ii.name as COLUMN_NAME from pragma_index_list(?) il "
        "join pragma_index_info(il.name) ii order by il.seq, ii.seqno");
    bound.Params.append(r.Table);
  }
  // An unrecognised kind returns empty Sql with no parameters.
  return bound;
}

int TSQLiteUniProvider::RowsAffected(const QSqlQuery& query, const QString& sql) const {
  // The first word after blanks and comments.
  qsizetype i = 0;
  const qsizetype n = sql.size();
  while (i < n) {
    if (sql.at(i).isSpace()) {
      ++i;
    } else if (sql.mid(i, 2) == QLatin1String("--")) {
      const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
      // A "--" comment with no newline runs to the end of the text.
      i = end < 0 ? n : end + 1;
    } else if (sql.mid(i, 2) == QLatin1String("/*")) {
      const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
      // An unterminated block comment consumes the rest, so the word is empty and the result is 0.
      i = end < 0 ? n : end + 2;
    } else {
      break;
    }
  }
  qsizetype j = i;
  while (j < n && sql.at(j).isLetter()) ++j;
  static const QStringList kChanging = {QStringLiteral("insert"), QStringLiteral("update"),
                                        QStringLiteral("delete"), QStringLiteral("replace"),
                                        QStringLiteral("with")};
  if (!kChanging.contains(sql.mid(i, j - i).toLower())) return 0;
  return query.numRowsAffected();
}

namespace {

QString SqliteError(sqlite3* handle) {
  return QString::fromUtf8(sqlite3_errmsg(handle));
}

void ExecSqlite(sqlite3* handle, const char* sql) {
  if (sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
    throw EDBError(SqliteError(handle));
}

}  // namespace

TReadOnlyState TSQLiteUniProvider::BeginReadOnly(const QSqlDatabase& database) const {
  sqlite3* handle = HandleOf(database);
  // Without a handle there is nothing to set, so this is an error, unlike in the methods that fall
  // back.
  if (!handle) throw EDBError(QStringLiteral("Connection is not opened"));
  TReadOnlyState state;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(handle, "pragma query_only", -1, &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    throw EDBError(SqliteError(handle));
  }
  // A step that yields no row counts as query_only being off.
  const bool was = sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int(statement, 0) != 0;
  sqlite3_finalize(statement);
  // Kept as "1" or "0", the text EndReadOnly compares against.
  state.Previous = was ? QStringLiteral("1") : QStringLiteral("0");
  // Autocommit off means a transaction was already open before the export began.
  state.InTransaction = sqlite3_get_autocommit(handle) == 0;
  ExecSqlite(handle, "pragma query_only = 1");
  state.Changed = true;
  return state;
}

void TSQLiteUniProvider::EndReadOnly(const QSqlDatabase& database,
                                     const TReadOnlyState& state) const {
  sqlite3* handle = HandleOf(database);
  if (!handle) return;
  // A "begin" of the export's own: nothing was written in it.
  if (!state.InTransaction && sqlite3_get_autocommit(handle) == 0) ExecSqlite(handle, "rollback");
  // Restores the value read in BeginReadOnly and runs after any rollback above.
  ExecSqlite(handle, state.Previous == QLatin1String("1") ? "pragma query_only = 1"
                                                          : "pragma query_only = 0");
}

int TSQLiteUniProvider::CountStatements(const QSqlDatabase& database, const QString& text) const {
  sqlite3* handle = HandleOf(database);
  if (!handle) return TDBProvider::CountStatements(database, text);
  const QByteArray utf8 = text.toUtf8();
  const char* next = utf8.constData();
  const char* end = next + utf8.size();
  int count = 0;
  while (next < end) {
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    const int result = sqlite3_prepare_v2(handle, next, int(end - next), &statement, &tail);
    // Only the tail and the result are needed, so the statement is finalized at once.
    sqlite3_finalize(statement);
    // A statement that does not prepare (a later one may name a table an
    // earlier one makes): the rest is counted by the splitter.
    if (result != SQLITE_OK)
      return count + int(SplitSqliteScript(QString::fromUtf8(next, end - next)).size());
    if (statement) ++count;  // none for blanks, comments and a bare ";"
    if (!tail || tail <= next) break;
    next = tail;
  }
  return count;
}
