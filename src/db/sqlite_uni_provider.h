#pragma once
// TSQLiteUniProvider: the provider "SQLite" — Qt's QSQLITE driver; the
// connection's database is the file path. Only an existing file is opened (a
// mistyped path fails like an unreachable server instead of creating an empty
// database). Scripts are cut with SQLite's own completeness rule. Field types
// come from the declared column types of the result.
#include "db/db_provider.h"

class TSQLiteUniProvider : public TDBProvider {
 public:
  QString GetProviderName() const override { return QStringLiteral("SQLite"); }
  QString GetDriverName() const override { return QStringLiteral("QSQLITE"); }
  void PrepareDatabase(QSqlDatabase& database, const TDBConnection& connection) const override;
  // Reads the schema, so a file that is not a database is refused at logon
  // with SQLite's own words ("file is not a database").
  void CheckOpened(const QSqlDatabase& database) const override;
  QString CompileError(const QSqlDatabase& database, const QString& script) const override;
  QStringList SplitScript(const QString& script) const override;
  // SQLite's change counter keeps the count of the last insert, update or
  // delete through other statements, so only those report changed rows.
  int RowsAffected(const QSqlQuery& query, const QString& sql) const override;
  // SQLite's own answer (sqlite3_stmt_readonly) for every statement, prepared
  // and never run, where each statement also returns columns (ATTACH, DETACH,
  // VACUUM INTO and BEGIN change no table but must not run twice); false when
  // a statement does not prepare.
  bool IsReadOnlyScript(const QSqlDatabase& database, const QString& script) const override;
  // "pragma query_only" on, and back to what it was after; a transaction that
  // a statement of the export began is rolled back at the end.
  TReadOnlyState BeginReadOnly(const QSqlDatabase& database) const override;
  void EndReadOnly(const QSqlDatabase& database, const TReadOnlyState& state) const override;
  // Where SQLite itself ends the first statement (the tail of
  // sqlite3_prepare); the script splitter's count when it does not prepare.
  int CountStatements(const QSqlDatabase& database, const QString& text) const override;
  // The name as SQLite gives it (Qt's record drops double quotes from names).
  QString GetFieldName(const QSqlQuery& query, int column) const override;
  TFieldType GetFieldType(const QSqlQuery& query, int column) const override;
  // The rows after the first are read with the sqlite3 C API (TSQLiteRowCursor).
  std::unique_ptr<TNativeRowCursor> NewNativeRowCursor(
      const QSqlQuery& query, const std::vector<TFieldType>& types) const override;
  TBoundSql GetMetaDataSql(const QString& kind,
                           const TMetaDataRestrictions& restrictions) const override;
};

// The field type of a declared SQLite column type ("varchar(20)", "datetime",
// "BIGINT"); ftUnknown for an empty declaration (an expression column).
TFieldType SqliteDeclTypeToFieldType(const QString& declType);
