#pragma once
// TOdbcUniProvider: the provider "ODBC" — any data source of an ODBC driver,
// through Qt's QODBC driver and the system's driver manager (unixODBC).
//
// Connection: the provider option "ConnectString" is a whole ODBC connection
// string as the user gave it; without one, the data source name (the
// connection's database) is used ("DSN=..."). A user name and a password given
// apart are added as UID and PWD; a value holding ";", "{", "}" or "=" (or
// blanks at its ends) goes in braces with "}" doubled, so it can not add
// attributes of its own. The driver gives up a login after 15
// seconds. A connection string the driver manager refuses fails the logon
// with its message.
//
// After connecting the driver's identifier quote (SQL_IDENTIFIER_QUOTE_CHAR)
// is kept for the dialect (OdbcIdentifierQuote). Field types come from the
// ODBC SQL types of the result (OdbcSqlTypeToFieldType; types the program
// does not know are texts); decimals, floats and time stamps are read past
// QODBC as for SQL Server (odbc_exact_value_reader.h) when the driver lets a
// row's columns be read in any order (else QODBC's values are taken). Drivers may not allow a
// second statement while a result is open, so long-lived readers use a
// connection of their own. Scripts are cut at ";" outside quotes and comments.
#include "db/db_provider.h"

class TOdbcUniProvider : public TDBProvider {
 public:
  QString GetProviderName() const override { return QStringLiteral("ODBC"); }
  QString GetDriverName() const override { return QStringLiteral("QODBC"); }
  bool SupportsMultipleActiveResults() const override { return false; }
  // Raises EDBError "Please choose Data Source." without a string or a name,
  // "Invalid data source name: " + the name for one holding "[]{}(),;?*=!@\".
  void PrepareDatabase(QSqlDatabase& database, const TDBConnection& connection) const override;
  void AfterOpen(QSqlDatabase& database, const TDBConnection& connection) const override;
  QStringList SplitScript(const QString& script) const override;
  TFieldType GetFieldType(const QSqlQuery& query, int column) const override;
  std::unique_ptr<TExactValueReader> NewExactValueReader(const QSqlQuery& query) const override;
  // The connection's ODBC access mode becomes SQL_MODE_READ_ONLY, and goes
  // back afterwards. ODBC makes the mode a hint that drivers may ignore
  // (SQLite's and psqlODBC's do: they take it and keep read-write): a driver
  // that refuses the mode or does not keep it is said in the log, and the
  // export goes on with the driver as it is.
  TReadOnlyState BeginReadOnly(const QSqlDatabase& database) const override;
  void EndReadOnly(const QSqlDatabase& database, const TReadOnlyState& state) const override;
  // ODBC metadata comes from the catalog functions (TOdbcDBDictionary); there
  // is no statement behind it.
  TBoundSql GetMetaDataSql(const QString& kind,
                           const TMetaDataRestrictions& restrictions) const override;
};

// The identifier quote of the ODBC driver logged on last ("\"" before any
// logon; empty when the driver quotes no names).
QString OdbcIdentifierQuote();

// The connection string of an ODBC connection: `connectString` (or "DSN=" +
// the data source name when it is empty; PrepareDatabase refuses a name with
// one of the characters odbc.ini names can not hold), then ";UID=" and ";PWD=" with the
// user name and password when they are given apart, each as Braced writes it (see above).
QString OdbcConnectionString(const QString& connectString, const QString& dataSource,
                             const QString& username, const QString& password);

// Takes the password attribute ("PWD" or "PASSWORD", any letter case) out of a
// connection string: returns the string without it and puts its value into
// `password` (left as it was when there is none).
QString WithoutOdbcPassword(const QString& connectString, QString& password);

// What QODBC is given for a connection string: QODBC puts "DSN=" in front of a
// text that names neither "DRIVER=" nor "SERVER=" nor a ".dsn" file, so the
// data source name of such a string comes first, without its "DSN=".
QString QodbcDatabaseName(const QString& connectionString);
