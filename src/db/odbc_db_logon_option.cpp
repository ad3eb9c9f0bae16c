/*
 * Holds ODBC logon settings and copies them between the command line, the registry, session files
 * and a TDBConnection. Either a connection string or a data source name picks the target, and the
 * string wins wherever both are set. Whenever a connection string is read from parameters or a
 * session file, WithoutOdbcPassword moves any password in it into FPassword.
 */
#include "db/odbc_db_logon_option.h"

#include <QSettings>

#include "base/ini_file.h"
#include "db/db_connection.h"
#include "db/odbc_uni_provider.h"

bool TOdbcDBLogonOption::Validate() {
  if (FConnectString.trimmed().isEmpty() && FDataSource.trimmed().isEmpty()) {
    FLastError = QStringLiteral("Please choose Data Source.");
    return false;
  }
  return true;
}

void TOdbcDBLogonOption::LoadFromParams(const QStringList& params) {
  FUsername =
      ParamValueOrAlias(params, QStringLiteral("odbc_username"), QStringLiteral("username"));
  QString inString;
  FConnectString =
      WithoutOdbcPassword(ParamValue(params, QStringLiteral("odbc_connect")).trimmed(), inString);
  FPassword =
      ParamValueOrAlias(params, QStringLiteral("odbc_password"), QStringLiteral("password"));
  if (FPassword.isEmpty()) FPassword = inString;
  // Runs after both password sources have been tried.
  TakePasswordFromEnvironment();
  FDataSource = ParamValue(params, QStringLiteral("odbc_dsn")).trimmed();
}

QString TOdbcDBLogonOption::GetCmdLineParams() const {
  QString text = CmdLineParam(QStringLiteral("dbtype"), QStringLiteral("odbc"));
  if (!FConnectString.isEmpty())
    text += CmdLineParam(QStringLiteral("odbc_connect"), FConnectString);
  else
    text += CmdLineParam(QStringLiteral("odbc_dsn"), FDataSource);
  return text + CmdLineParam(QStringLiteral("odbc_username"), FUsername) +
         CmdLineParam(QStringLiteral("odbc_password"), FPassword);
}

void TOdbcDBLogonOption::ReadFromConnection(const TDBConnection& connection) {
  FConnectString = connection.GetSpecificOption(QStringLiteral("ConnectString"));
  // Reverses ApplyToConnection: the database is taken as the data source name only when the
  // connection has no ConnectString option.
  FDataSource = FConnectString.isEmpty() ? connection.GetDatabase() : QString();
  FUsername = connection.GetUsername();
  FPassword = connection.GetPassword();
}

void TOdbcDBLogonOption::ApplyToConnection(TDBConnection& connection) const {
  // Server and port do not apply to ODBC and are cleared. The database holds whichever target is
  // in use.
  connection.SetServer(QString());
  connection.SetPort(0);
  connection.SetDatabase(FConnectString.isEmpty() ? FDataSource : FConnectString);
  connection.SetUsername(FUsername);
  connection.SetPassword(FPassword);
  connection.SetSpecificOption(QStringLiteral("ConnectString"), FConnectString);
}

void TOdbcDBLogonOption::LoadFromRegistryEntry(QSettings& entry) {
  TDBLogonOption::LoadFromRegistryEntry(entry);
  FConnectString = entry.value(QStringLiteral("ConnectString")).toString();
  FDataSource = entry.value(QStringLiteral("DSN")).toString();
  // This override neither reads nor writes the password.
  FUsername = entry.value(QStringLiteral("Username")).toString();
}

void TOdbcDBLogonOption::SaveToRegistryEntry(QSettings& entry) const {
  TDBLogonOption::SaveToRegistryEntry(entry);
  entry.setValue(QStringLiteral("ConnectString"), FConnectString);
  entry.setValue(QStringLiteral("DSN"), FDataSource);
  entry.setValue(QStringLiteral("Username"), FUsername);
}

const TIniFields& TOdbcDBLogonOption::Fields() const {
  using T = TOdbcDBLogonOption;
  // Built once and chained onto the common fields, so the three keys follow the base ones.
  static const TIniFields fields = TIniFieldsOf<T>(TDBLogonOption::Fields())
                                       .Text(QStringLiteral("ConnectString"), &T::FConnectString)
                                       .Text(QStringLiteral("DSN"), &T::FDataSource)
                                       .Text(QStringLiteral("Username"), &T::FUsername);
  return fields;
}

void TOdbcDBLogonOption::LoadFromIni(const TIniFile& ini, const QString& section) {
  TDBLogonOption::LoadFromIni(ini, section);
  // A connection string written by hand may hold the password.
  QString inString;
  // Runs after the base class has loaded ConnectString. A password already loaded from the session
  // file is kept over one found in the string.
  FConnectString = WithoutOdbcPassword(FConnectString, inString);
  if (FPassword.isEmpty()) FPassword = inString;
}
