#pragma once
// TDBProvider: what one kind of database server needs from the Qt SQL layer —
// the driver, how connection settings become a driver connection, how a script
// is cut into statements, the field type of a result column, and the statements
// behind record counts and metadata. One provider object exists per kind
// ("SQL Server", "SQLite", "PostgreSQL", "MySQL", "ODBC"); connections with
// that provider name use it.
//
// Only src/db sees Qt SQL; everything else works with TDBConnection, TDBQuery,
// TDBScript and TDBMetaData.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

#include "base/object.h"
#include "db/native_row_cursor.h"
#include "engine/io/field_type.h"

class TDBConnection;
class TExactValueReader;

// Restrictions of a metadata request, by the names the dictionary uses:
// "TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "TABLE_TYPE" ("TABLE" or "VIEW").
struct TMetaDataRestrictions {
  QString Catalog;
  QString Schema;
  QString Table;
  QString TableType;
};

// What a provider's BeginReadOnly found on the connection, for its EndReadOnly
// to put back: whether it changed anything, whether a transaction was open,
// and the setting it replaced.
struct TReadOnlyState {
  bool Changed = false;
  bool InTransaction = false;
  QString Previous;
};

// The outcome of a statement the provider ran itself (ExecuteStreamed): the
// rows it returns, read through Cursor (positioned before the first row), or,
// for a statement without rows, the rows it changed.
struct TStreamedResult {
  bool IsSelect = false;
  int RowsAffected = 0;
  QStringList FieldNames;
  std::vector<TFieldType> FieldTypes;
  std::unique_ptr<TNativeRowCursor> Cursor;
};

// A statement with its positional ("?") parameter values.
struct TBoundSql {
  QString Sql;
  QVariantList Params;
};

class TDBProvider : public TObject {
 public:
  // "SQL Server", "SQLite", "PostgreSQL", "MySQL", "ODBC".
  virtual QString GetProviderName() const = 0;
  // The Qt SQL driver: "QODBC", "QSQLITE", "QPSQL", "QMYSQL".
  virtual QString GetDriverName() const = 0;
  // Puts the connection's settings into the driver connection before it opens.
  virtual void PrepareDatabase(QSqlDatabase& database, const TDBConnection& connection) const = 0;
  // Called right after the driver connection opened; a provider checks or sets
  // up the session here. An exception fails the connect (the connection is
  // closed again). Nothing by default.
  virtual void AfterOpen(QSqlDatabase& database, const TDBConnection& connection) const {}
  // Runs a statement without parameters through the database's own library,
  // when the provider streams results that way (the Qt driver would hold them
  // whole); null (the default) lets the Qt driver run it. Raises EDBError.
  virtual std::unique_ptr<TStreamedResult> ExecuteStreamed(const QSqlDatabase& database,
                                                           const QString& sql) const;
  // Whether ExecuteStreamed runs statements without parameters (then counts
  // run that way too).
  virtual bool StreamsResults() const { return false; }
  // Cuts a script into the statements (or batches) sent one after another.
  virtual QStringList SplitScript(const QString& script) const = 0;
  // The name of result column `column` of an active query, as the server gives it.
  virtual QString GetFieldName(const QSqlQuery& query, int column) const;
  // The field type of result column `column` of an active query.
  virtual TFieldType GetFieldType(const QSqlQuery& query, int column) const = 0;
  // The reader of the result's columns whose values the Qt driver cannot give
  // exactly (see exact_value_reader.h); null when there are none (the default).
  virtual std::unique_ptr<TExactValueReader> NewExactValueReader(const QSqlQuery& query) const;
  // The cursor that reads the rest of an active result, positioned on a row,
  // through the database's own library (see native_row_cursor.h); null when
  // the rows are read through the Qt driver (the default).
  virtual std::unique_ptr<TNativeRowCursor> NewNativeRowCursor(
      const QSqlQuery& query, const std::vector<TFieldType>& types) const;
  // The text of a driver error as the program reports it (one line): by
  // default the driver's whole text, trimmed.
  virtual QString ErrorText(const QSqlError& error) const;
  // Called by Connect right after the driver opened the database: raises
  // EDBError when what was opened cannot be used (nothing by default).
  virtual void CheckOpened(const QSqlDatabase& database) const {}
  // The database's message for the first statement of the script that does
  // not compile, up to the first statement that writes; empty when there is
  // none or the provider cannot tell without running the script.
  virtual QString CompileError(const QSqlDatabase& database, const QString& script) const {
    return {};
  }
  // Called before an open result whose rows were not all read is closed; a
  // provider whose driver would otherwise read the rest of a streamed result
  // asks the server to stop sending it. Nothing by default.
  virtual void AbandonResult(const QSqlQuery& query) const {}
  // Whether the connection can run other statements while a result is still
  // being read. A reader that keeps a result open for long (the SQL window's
  // grid) uses a connection of its own when it cannot (TDBConnection::NewSibling).
  virtual bool SupportsMultipleActiveResults() const { return true; }
  // The rows a statement that returned none changed; the driver's count by default.
  virtual int RowsAffected(const QSqlQuery& query, const QString& sql) const {
    return query.numRowsAffected();
  }
  // The statement that counts the rows `sql` returns without fetching them.
  virtual QString GetCountSql(const QString& sql) const;
  // Whether every statement of the script only reads: only such a text may run
  // more than once (a sample, a count wrapped around it). By default every
  // statement must begin with "select" or "with" (after blanks and comments).
  virtual bool IsReadOnlyScript(const QSqlDatabase& database, const QString& script) const;
  // Read-only use of a connection: an export reads its source and nothing
  // else. BeginReadOnly puts the open driver connection into the database's
  // own read-only mode, in which a statement that would write fails with the
  // database's message; EndReadOnly puts back what BeginReadOnly found (and
  // ends a transaction that a statement of the export left open). A kind
  // without such a mode keeps the defaults, which change nothing. Callers go
  // through TReadOnlyScope (db_connection.h), never through these directly.
  // Failures of BeginReadOnly raise EDBError; EndReadOnly raises too, its
  // caller logs it.
  virtual TReadOnlyState BeginReadOnly(const QSqlDatabase& database) const;
  virtual void EndReadOnly(const QSqlDatabase& database, const TReadOnlyState& state) const;
  // Whether an export's query may be a batch of several statements (SQL
  // Server runs batches and stored procedures as given). Where it may not, a
  // query of more than one statement is refused before it runs.
  virtual bool RunsQueryBatches() const { return false; }
  // The statements of a text as the database would run them one after
  // another (by default the pieces of SplitScript).
  virtual int CountStatements(const QSqlDatabase& database, const QString& text) const;
  // The statement behind a metadata kind ("Tables", "Columns", "Indexes",
  // "IndexColumns"); its result columns carry the names TDBMetaData documents.
  virtual TBoundSql GetMetaDataSql(const QString& kind,
                                   const TMetaDataRestrictions& restrictions) const = 0;
};
