#pragma once
// TPostgreSQLUniProvider: the provider "PostgreSQL" — Qt's QPSQL driver (libpq).
//
// Connection: host, port (5432 when not set), database, user name and password
// go to libpq as quoted values; the provider option "SSLMode" must be one of
// libpq's modes (disable, allow, prefer, require, verify-ca, verify-full) or
// empty for libpq's default, so no other connection keyword can ride in on it.
// A connection attempt gives up after 15 seconds.
//
// Rows: every query of the program reads forward only, which QPSQL runs in
// libpq's single-row mode: rows arrive one at a time as they are read, so a
// table of any size streams without its result being held in memory. While a
// result streams, no other statement may run on the same connection (it would
// discard the rest of the stream); the reader counts rows before it opens. A
// result closed before its end is cancelled on the server.
//
// Scripts are cut at ";" outside quotes, dollar quotes and comments. Field
// types come from the result's column type OIDs (PostgresTypeToFieldType);
// dates, times and time stamps are read as the server's ISO texts
// (postgresql_exact_value_reader.h).
#include "db/db_provider.h"

class TPostgreSQLUniProvider : public TDBProvider {
 public:
  QString GetProviderName() const override { return QStringLiteral("PostgreSQL"); }
  QString GetDriverName() const override { return QStringLiteral("QPSQL"); }
  // Raises EDBError "Invalid SSL mode: " + the value when the mode is unknown.
  void PrepareDatabase(QSqlDatabase& database, const TDBConnection& connection) const override;
  QStringList SplitScript(const QString& script) const override;
  // libpq's message on one line: the lines joined with blanks, without the
  // statement excerpt and caret of a syntax error, with the SQLSTATE in
  // brackets when the server gave one, then Qt's short text ("QPSQL: ...").
  QString ErrorText(const QSqlError& error) const override;
  TFieldType GetFieldType(const QSqlQuery& query, int column) const override;
  std::unique_ptr<TExactValueReader> NewExactValueReader(const QSqlQuery& query) const override;
  // Cancels the statement on the server, so closing a result early (a sample
  // of a large query) does not read the rest of its rows.
  void AbandonResult(const QSqlQuery& query) const override;
  // Outside a transaction: every statement runs in a read-only transaction of
  // its own (default_transaction_read_only on, put back to what it was after;
  // a transaction a statement of the export began is rolled back). Inside one
  // the user began: a savepoint whose own part is read-only, rolled back to
  // and released after, so the user's transaction goes on as it was.
  TReadOnlyState BeginReadOnly(const QSqlDatabase& database) const override;
  void EndReadOnly(const QSqlDatabase& database, const TReadOnlyState& state) const override;
  TBoundSql GetMetaDataSql(const QString& kind,
                           const TMetaDataRestrictions& restrictions) const override;
};

// The field type of a PostgreSQL column from its type OID and type modifier
// (the precision of a time stamp; -1 when not given). Types the program does
// not know by OID (arrays, enums, network and geometric types, ...) are texts.
TFieldType PostgresTypeToFieldType(unsigned int typeOid, int typeModifier);

// libpq's SSL modes, in libpq's order.
const QStringList& PostgresSSLModes();
