/*
 * Keeps the server-style logon settings as text and moves them between command-line arguments, the
 * registry, session-file fields and a live connection. Each argument name is the kind's prefix
 * joined to a field name with '_', and the port stays text until PortNumber turns it into an
 * integer for the connection. LoadFromParams, ReadFromConnection and the registry loader each put
 * in the kind's default port when a port is missing.
 */
#include "db/server_db_logon_option.h"

#include <QSettings>
#include <utility>

#include "base/ini_file.h"
#include "db/db_connection.h"

TServerDBLogonOption::TServerDBLogonOption(QString argumentPrefix, QString dbTypeArgument,
                                           int defaultPort)
    : FPort(QString::number(defaultPort)),
      FArgumentPrefix(std::move(argumentPrefix)),
      FDBTypeArgument(std::move(dbTypeArgument)),
      FDefaultPort(defaultPort) {}

QString TServerDBLogonOption::Argument(const char* name) const {
  // Example: prefix "pg" and name "server" give "pg_server".
  return FArgumentPrefix + QLatin1Char('_') + QLatin1String(name);
}

int TServerDBLogonOption::PortNumber() const {
  bool ok = false;
  const int port = FPort.trimmed().toInt(&ok);
  // Example: " 5433 " gives 5433, while "abc", "0" or "-1" give the default port, since only a
  // positive number is accepted.
  return ok && port > 0 ? port : FDefaultPort;
}

bool TServerDBLogonOption::Validate() {
  if (FServer.isEmpty())
    FLastError = QStringLiteral("Please choose Server.");
  else if (FDatabase.isEmpty())
    FLastError = QStringLiteral("Please choose Database.");
  else
    return true;
  return false;
}

void TServerDBLogonOption::LoadFromParams(const QStringList& params) {
  FUsername = ParamValueOrAlias(params, Argument("username"), QStringLiteral("username"));
  FPassword = ParamValueOrAlias(params, Argument("password"), QStringLiteral("password"));
  // Called after FPassword is loaded, so it can see whether an argument gave one.
  TakePasswordFromEnvironment();
  FServer = ParamValueOrAlias(params, Argument("server"), QStringLiteral("server"));
  FPort = ParamValueOrAlias(params, Argument("port"), QStringLiteral("port"));
  if (FPort.isEmpty()) FPort = QString::number(FDefaultPort);
  FDatabase = ParamValueOrAlias(params, Argument("database"), QStringLiteral("database"));
  // SSL mode has no short alias and is lower-cased, so "Require" is stored as "require".
  FSSLMode = ParamValue(params, Argument("sslmode")).trimmed().toLower();
}

QString TServerDBLogonOption::GetCmdLineParams() const {
  QString text = CmdLineParam(QStringLiteral("dbtype"), FDBTypeArgument) +
                 CmdLineParam(Argument("username"), FUsername) +
                 CmdLineParam(Argument("password"), FPassword) +
                 CmdLineParam(Argument("server"), FServer) + CmdLineParam(Argument("port"), FPort) +
                 CmdLineParam(Argument("database"), FDatabase);
  // sslmode is written only when set, while the other arguments are written even when blank.
  if (!FSSLMode.isEmpty()) text += CmdLineParam(Argument("sslmode"), FSSLMode);
  return text;
}

void TServerDBLogonOption::ReadFromConnection(const TDBConnection& connection) {
  FServer = connection.GetServer();
  // A connection port of 0 is taken as unset and replaced by the default port.
  FPort = QString::number(connection.GetPort() == 0 ? FDefaultPort : connection.GetPort());
  FDatabase = connection.GetDatabase();
  FUsername = connection.GetUsername();
  FPassword = connection.GetPassword();
  FSSLMode = connection.GetSpecificOption(QStringLiteral("SSLMode"));
}

void TServerDBLogonOption::ApplyToConnection(TDBConnection& connection) const {
  connection.SetServer(FServer);
  // PortNumber rather than FPort, so a blank or invalid port text reaches the connection as the
  // default.
  connection.SetPort(PortNumber());
  connection.SetDatabase(FDatabase);
  connection.SetUsername(FUsername);
  connection.SetPassword(FPassword);
  connection.SetSpecificOption(QStringLiteral("SSLMode"), FSSLMode);
}

void TServerDBLogonOption::LoadFromRegistryEntry(QSettings& entry) {
  TDBLogonOption::LoadFromRegistryEntry(entry);
  FServer = entry.value(QStringLiteral("Server")).toString();
  FPort = entry.value(QStringLiteral("Port"), QString::number(FDefaultPort)).toString();
  FUsername = entry.value(QStringLiteral("Username")).toString();
  FDatabase = entry.value(QStringLiteral("Database")).toString();
  FSSLMode = entry.value(QStringLiteral("SSLMode")).toString();
}

void TServerDBLogonOption::SaveToRegistryEntry(QSettings& entry) const {
  TDBLogonOption::SaveToRegistryEntry(entry);
  entry.setValue(QStringLiteral("Server"), FServer);
  // The port is saved as the text it holds, not as the number PortNumber would give.
  entry.setValue(QStringLiteral("Port"), FPort);
  entry.setValue(QStringLiteral("Username"), FUsername);
  entry.setValue(QStringLiteral("Database"), FDatabase);
  entry.setValue(QStringLiteral("SSLMode"), FSSLMode);
}

TIniFields TServerDBLogonOption::ServerFields() const {
  using T = TServerDBLogonOption;
  return TIniFieldsOf<T>(TDBLogonOption::Fields())
      .Text(QStringLiteral("Server"), &T::FServer)
      .Text(QStringLiteral("Port"), &T::FPort, QString::number(FDefaultPort))
      .Text(QStringLiteral("Username"), &T::FUsername)
      .Text(QStringLiteral("Database"), &T::FDatabase)
      .Text(QStringLiteral("SSLMode"), &T::FSSLMode);
}
