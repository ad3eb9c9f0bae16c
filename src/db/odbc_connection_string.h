#pragma once
// The ODBC connection string of a SQL Server connection.
//
// Every value is enclosed in braces so that ";" or "=" inside a server name,
// database, user name or password cannot start another attribute. Standard
// ODBC drivers read "}}" inside braces as one "}". FreeTDS does not: it ends a
// braced value at the first "}" followed by ";", so for FreeTDS a "}" is kept
// as it is and a value holding "};" is refused (EDBError) rather than let
// through to be read as further attributes.
#include <QString>

struct TOdbcSettings {
  QString Driver = QStringLiteral("FreeTDS");  // ODBC driver name
  QString TdsVersion = QStringLiteral("7.4");  // FreeTDS's TDS_Version; empty leaves it out
  QString ExtraAttributes;                     // appended as written ("A=1;B=2")
  // Seconds the driver waits for a server to answer the login; 0 waits forever.
  int LoginTimeout = 15;
};

struct TOdbcLogin {
  QString Server;
  int Port = 1433;
  QString Database;
  bool WindowsAuthentication = false;  // the driver's integrated login
  QString Username;
  QString Password;
};

// True when the driver parses braces the FreeTDS way.
bool IsFreeTdsDriver(const QString& driver);
// "{" + value + "}" with the driver's rule for "}" (see above).
QString QuoteOdbcValue(const QString& attribute, const QString& value, bool freeTds);
QString BuildOdbcConnectionString(const TOdbcSettings& settings, const TOdbcLogin& login);
