#pragma once
// TMySQLUniProvider: the provider "MySQL" — MariaDB and MySQL servers through
// Qt's QMYSQL driver (MariaDB Connector/C).
//
// Connection: host, port (3306 when not set), database, user name and
// password; a connection attempt gives up after the "ConnectTimeout" seconds
// of config.ini's section "MySql" (15 by default), read at every connect. The
// provider option "SSLMode" is one of the MySQL client's modes, checked before
// anything is sent: "disabled" never encrypts; "preferred" (also when empty,
// as in the MySQL client) encrypts when the server offers TLS; "required"
// fails the logon when the connection is not encrypted. Like the MySQL
// client's, these modes do not check the server's certificate; the modes that
// do ("verify_ca", "verify_identity") cannot be honoured through this driver
// and are refused rather than silently weakened. After connecting, the session's time zone is
// the server's (QMYSQL sets UTC), so TIMESTAMP values read as the server's
// own clients show them, and its character set is utf8mb4.
//
// Rows: QMYSQL holds every result whole in memory, so a statement without
// parameters runs here instead (ExecuteStreamed): the server's rows arrive one
// at a time (an unbuffered result) and are read through TMySQLRowCursor. While
// such a result streams the connection can run nothing else; the reader counts
// rows before it opens, and a long-lived reader (the SQL window's grid) uses a
// connection of its own. Statements with parameters (the dictionary's) go
// through QMYSQL.
//
// Scripts are cut at ";" outside quotes, backquoted names and comments
// (SplitMySqlScript).
#include "db/db_provider.h"

class TMySQLUniProvider : public TDBProvider {
 public:
  QString GetProviderName() const override { return QStringLiteral("MySQL"); }
  QString GetDriverName() const override { return QStringLiteral("QMYSQL"); }
  // Raises EDBError "Invalid SSL mode: " + the value for an unknown mode, and
  // "SSL mode " + mode + " is not supported" for the verifying modes.
  void PrepareDatabase(QSqlDatabase& database, const TDBConnection& connection) const override;
  void AfterOpen(QSqlDatabase& database, const TDBConnection& connection) const override;
  QStringList SplitScript(const QString& script) const override;
  // The server's message, its error number in brackets, then Qt's short text.
  QString ErrorText(const QSqlError& error) const override;
  bool SupportsMultipleActiveResults() const override { return false; }
  // The session's transactions become read only (SET SESSION TRANSACTION READ
  // ONLY), so every statement that would write (DML, DDL, a function that
  // writes, even on temporary tables) fails with the server's "Cannot execute
  // statement in a READ ONLY transaction". Inside a transaction the session
  // already began, which the server can not turn read only, the export reads
  // in a savepoint that is rolled back afterwards. EndReadOnly ends a
  // transaction the export's own statement began and puts the session's
  // access mode back.
  TReadOnlyState BeginReadOnly(const QSqlDatabase& database) const override;
  void EndReadOnly(const QSqlDatabase& database, const TReadOnlyState& state) const override;
  TFieldType GetFieldType(const QSqlQuery& query, int column) const override;
  bool StreamsResults() const override { return true; }
  std::unique_ptr<TStreamedResult> ExecuteStreamed(const QSqlDatabase& database,
                                                   const QString& sql) const override;
  TBoundSql GetMetaDataSql(const QString& kind,
                           const TMetaDataRestrictions& restrictions) const override;
};

// The client's SSL modes this program honours, in the client's order.
const QStringList& MySqlSSLModes();

// The connect timeout in seconds: config.ini's [MySql] ConnectTimeout, 15 when
// missing or not a positive number.
int MySqlConnectTimeout(const QString& iniFileName);
