#include "db/postgresql_db_logon_option.h"

#include <QSettings>

#include "base/ini_file.h"
#include "db/db_connection.h"

namespace {

const QString kDefaultPort = QStringLiteral("5432");

int PortNumber(const QString& text) {
  bool ok = false;
  const int port = text.trimmed().toInt(&ok);
  return ok && port > 0 ? port : 5432;
}

}  // namespace

bool TPostgreSQLDBLogonOption::Validate() {
  if (FServer.isEmpty())
    FLastError = QStringLiteral("Please choose Server.");
  else if (FDatabase.isEmpty())
    FLastError = QStringLiteral("Please choose Database.");
  else
    return true;
  return false;
}

void TPostgreSQLDBLogonOption::LoadFromParams(const QStringList& params) {
  FUsername = ParamValueOrAlias(params, QStringLiteral("pg_username"), QStringLiteral("username"));
  FPassword = ParamValueOrAlias(params, QStringLiteral("pg_password"), QStringLiteral("password"));
  TakePasswordFromEnvironment();
  FServer = ParamValueOrAlias(params, QStringLiteral("pg_server"), QStringLiteral("server"));
  FPort = ParamValueOrAlias(params, QStringLiteral("pg_port"), QStringLiteral("port"));
  if (FPort.isEmpty()) FPort = kDefaultPort;
  FDatabase = ParamValueOrAlias(params, QStringLiteral("pg_database"), QStringLiteral("database"));
  FSSLMode = ParamValue(params, QStringLiteral("pg_sslmode")).trimmed().toLower();
}

QString TPostgreSQLDBLogonOption::GetCmdLineParams() const {
  QString text = CmdLineParam(QStringLiteral("dbtype"), QStringLiteral("postgres")) +
                 CmdLineParam(QStringLiteral("pg_username"), FUsername) +
                 CmdLineParam(QStringLiteral("pg_password"), FPassword) +
                 CmdLineParam(QStringLiteral("pg_server"), FServer) +
                 CmdLineParam(QStringLiteral("pg_port"), FPort) +
                 CmdLineParam(QStringLiteral("pg_database"), FDatabase);
  if (!FSSLMode.isEmpty()) text += CmdLineParam(QStringLiteral("pg_sslmode"), FSSLMode);
  return text;
}

void TPostgreSQLDBLogonOption::ReadFromConnection(const TDBConnection& connection) {
  FServer = connection.GetServer();
  FPort = connection.GetPort() == 0 ? kDefaultPort : QString::number(connection.GetPort());
  FDatabase = connection.GetDatabase();
  FUsername = connection.GetUsername();
  FPassword = connection.GetPassword();
  FSSLMode = connection.GetSpecificOption(QStringLiteral("SSLMode"));
}

void TPostgreSQLDBLogonOption::ApplyToConnection(TDBConnection& connection) const {
  connection.SetServer(FServer);
  connection.SetPort(PortNumber(FPort));
  connection.SetDatabase(FDatabase);
  connection.SetUsername(FUsername);
  connection.SetPassword(FPassword);
  connection.SetSpecificOption(QStringLiteral("SSLMode"), FSSLMode);
}

void TPostgreSQLDBLogonOption::LoadFromRegistryEntry(QSettings& entry) {
  TDBLogonOption::LoadFromRegistryEntry(entry);
  FServer = entry.value(QStringLiteral("Server")).toString();
  FPort = entry.value(QStringLiteral("Port"), kDefaultPort).toString();
  FUsername = entry.value(QStringLiteral("Username")).toString();
  FDatabase = entry.value(QStringLiteral("Database")).toString();
  FSSLMode = entry.value(QStringLiteral("SSLMode")).toString();
}

void TPostgreSQLDBLogonOption::SaveToRegistryEntry(QSettings& entry) const {
  TDBLogonOption::SaveToRegistryEntry(entry);
  entry.setValue(QStringLiteral("Server"), FServer);
  entry.setValue(QStringLiteral("Port"), FPort);
  entry.setValue(QStringLiteral("Username"), FUsername);
  entry.setValue(QStringLiteral("Database"), FDatabase);
  entry.setValue(QStringLiteral("SSLMode"), FSSLMode);
}

const TIniFields& TPostgreSQLDBLogonOption::Fields() const {
  using T = TPostgreSQLDBLogonOption;
  static const TIniFields fields = TIniFieldsOf<T>(TDBLogonOption::Fields())
                                       .Text(QStringLiteral("Server"), &T::FServer)
                                       .Text(QStringLiteral("Port"), &T::FPort, kDefaultPort)
                                       .Text(QStringLiteral("Username"), &T::FUsername)
                                       .Text(QStringLiteral("Database"), &T::FDatabase)
                                       .Text(QStringLiteral("SSLMode"), &T::FSSLMode);
  return fields;
}
