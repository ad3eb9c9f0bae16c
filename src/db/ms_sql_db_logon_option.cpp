/*
 * Moves SQL Server logon settings between four places: command-line arguments, the
 * recent-connections list, session-file fields and a live connection. The authentication text
 * decides, through UsesServerAuthentication, whether the user name and password reach the
 * connection and whether they stay in the recent list. The port stays text in the settings and
 * becomes a number only in ApplyToConnection.
 */
#include "db/ms_sql_db_logon_option.h"

#include <QSettings>

#include "base/ini_file.h"
#include "db/db_connection.h"

namespace {

const QString kServerAuthentication = QStringLiteral("SQL Server Authentication");
const QString kWindowsAuthentication = QStringLiteral("Windows Authentication");

// Text that is not a whole number, including an empty one, becomes 1433. Example: " 1500 " gives
// 1500, and "x" gives 1433.
int PortNumber(const QString& text) {
  bool ok = false;
  const int port = text.trimmed().toInt(&ok);
  return ok ? port : 1433;
}

}  // namespace

bool TMsSqlDBLogonOption::UsesServerAuthentication() const {
  return FAuthentication.compare(kServerAuthentication, Qt::CaseInsensitive) == 0 ||
         FAuthentication.compare(QLatin1String("server"), Qt::CaseInsensitive) == 0;
}

bool TMsSqlDBLogonOption::Validate() {
  // Reports only the first missing value, checked in the order server, database, authentication.
  // User name and password are never checked.
  if (FServer.isEmpty())
    FLastError = QStringLiteral("Please choose Server.");
  else if (FDatabase.isEmpty())
    FLastError = QStringLiteral("Please choose Database.");
  else if (FAuthentication.isEmpty())
    FLastError = QStringLiteral("Please choose Authentication.");
  else
    return true;
  return false;
}

void TMsSqlDBLogonOption::LoadFromParams(const QStringList& params) {
  FUsername =
      ParamValueOrAlias(params, QStringLiteral("mssql_username"), QStringLiteral("username"));
  FPassword =
      ParamValueOrAlias(params, QStringLiteral("mssql_password"), QStringLiteral("password"));
  // Runs after FPassword has been filled from the arguments, so it can see whether a password was
  // given.
  TakePasswordFromEnvironment();
  FServer = ParamValueOrAlias(params, QStringLiteral("mssql_server"), QStringLiteral("server"));
  FPort = ParamValueOrAlias(params, QStringLiteral("mssql_port"), QStringLiteral("port"));
  FDatabase =
      ParamValueOrAlias(params, QStringLiteral("mssql_database"), QStringLiteral("database"));
  // Only the long form is lower-cased, while the alias keeps its case. UsesServerAuthentication
  // ignores case either way.
  FAuthentication = ParamValue(params, QStringLiteral("mssql_auth")).trimmed().toLower();
  if (FAuthentication.isEmpty())
    FAuthentication = ParamValue(params, QStringLiteral("auth")).trimmed();
}

QString TMsSqlDBLogonOption::GetCmdLineParams() const {
  return CmdLineParam(QStringLiteral("mssql_username"), FUsername) +
         CmdLineParam(QStringLiteral("mssql_password"), FPassword) +
         CmdLineParam(QStringLiteral("mssql_server"), FServer) +
         CmdLineParam(QStringLiteral("mssql_port"), FPort) +
         CmdLineParam(QStringLiteral("mssql_database"), FDatabase) +
         CmdLineParam(QStringLiteral("mssql_auth"), FAuthentication);
}

void TMsSqlDBLogonOption::ReadFromConnection(const TDBConnection& connection) {
  FUsername = connection.GetUsername();
  FPassword = connection.GetPassword();
  FServer = connection.GetServer();
  FDatabase = connection.GetDatabase();
  // A connection port of 0 is shown as "1433"; any other port is written as its number.
  FPort =
      connection.GetPort() == 0 ? QStringLiteral("1433") : QString::number(connection.GetPort());
  // Any option value other than "auServer", including none at all, is read back as Windows
  // authentication.
  FAuthentication =
      connection.GetSpecificOption(QStringLiteral("Authentication")) == QLatin1String("auServer")
          ? kServerAuthentication
          : kWindowsAuthentication;
}

void TMsSqlDBLogonOption::ApplyToConnection(TDBConnection& connection) const {
  connection.SetServer(FServer);
  connection.SetPort(PortNumber(FPort));
  connection.SetDatabase(FDatabase);
  // For Windows authentication the connection's user name and password are emptied, so values left
  // from an earlier server login are not sent.
  if (UsesServerAuthentication()) {
    connection.SetSpecificOption(QStringLiteral("Authentication"), QStringLiteral("auServer"));
    connection.SetUsername(FUsername);
    connection.SetPassword(FPassword);
  } else {
    connection.SetSpecificOption(QStringLiteral("Authentication"), QStringLiteral("auWindows"));
    connection.SetUsername(QString());
    connection.SetPassword(QString());
  }
}

void TMsSqlDBLogonOption::LoadFromRegistryEntry(QSettings& entry) {
  // The base layer reads its keys first, then this layer reads its own from the same group.
  TDBLogonOption::LoadFromRegistryEntry(entry);
  FServer = entry.value(QStringLiteral("Server")).toString();
  FPort = entry.value(QStringLiteral("Port")).toString();
  FAuthentication = entry.value(QStringLiteral("Authentication")).toString();
  FUsername = entry.value(QStringLiteral("Username")).toString();
  FDatabase = entry.value(QStringLiteral("Database")).toString();
}

void TMsSqlDBLogonOption::SaveToRegistryEntry(QSettings& entry) const {
  TDBLogonOption::SaveToRegistryEntry(entry);
  entry.setValue(QStringLiteral("Server"), FServer);
  entry.setValue(QStringLiteral("Port"), FPort);
  entry.setValue(QStringLiteral("Authentication"), FAuthentication);
  entry.setValue(QStringLiteral("Database"), FDatabase);
  // These writes come after the base layer's, so for Windows authentication they overwrite
  // whatever Password and Save Password the base stored for this entry.
  if (UsesServerAuthentication()) {
    entry.setValue(QStringLiteral("Username"), FUsername);
  } else {
    // Nothing of a login is kept for an integrated login.
    entry.setValue(QStringLiteral("Username"), QString());
    entry.setValue(QStringLiteral("Password"), QString());
    entry.setValue(QStringLiteral("Save Password"), false);
  }
}

const TIniFields& TMsSqlDBLogonOption::Fields() const {
  using T = TMsSqlDBLogonOption;
  // Built once, on the first call. The base fields come first, then these five in this order, and
  // a missing Port reads as "1433".
  static const TIniFields fields =
      TIniFieldsOf<T>(TDBLogonOption::Fields())
          .Text(QStringLiteral("Server"), &T::FServer)
          .Text(QStringLiteral("Port"), &T::FPort, QStringLiteral("1433"))
          .Text(QStringLiteral("Authentication"), &T::FAuthentication)
          .Text(QStringLiteral("Username"), &T::FUsername)
          .Text(QStringLiteral("Database"), &T::FDatabase);
  return fields;
}
