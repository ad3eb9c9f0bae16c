#pragma once
// TMsSqlDBLogonOption: SQL Server connection settings — server (with an
// instance name where needed), port as text, database, user name and the
// authentication ("Windows Authentication", "SQL Server Authentication"; the
// command line also gives "server"). Windows authentication uses the driver's
// integrated login; user name and password are then left empty.
//
// Command line: mssql_username, mssql_password, mssql_server, mssql_port,
// mssql_database, mssql_auth (lower-cased), each with a short alias (username,
// password, server, port, database, auth) used when it is missing or blank.
// Without a password argument (or, for a session file, without a stored
// password) the password comes from the environment variable
// TARVELO_MSSQL_PASSWORD, which keeps it out of the process list.
#include "db/db_logon_option.h"

class TMsSqlDBLogonOption : public TDBLogonOption {
 public:
  static constexpr const char* kPasswordVariable = "TARVELO_MSSQL_PASSWORD";

  QString FUsername;
  QString FServer;
  QString FPort;
  QString FDatabase;
  QString FAuthentication;

  bool Validate() override;
  void LoadFromParams(const QStringList& params) override;
  QString GetCmdLineParams() const override;
  void ReadFromConnection(const TDBConnection& connection) override;
  void ApplyToConnection(TDBConnection& connection) const override;
  QString GetDBType() const override { return QStringLiteral("SQL Server"); }
  QString PasswordVariable() const override { return QLatin1String(kPasswordVariable); }

  // True for "SQL Server Authentication" or "server", letter case ignored.
  bool UsesServerAuthentication() const;

 protected:
  void LoadFromRegistryEntry(QSettings& entry) override;
  void SaveToRegistryEntry(QSettings& entry) const override;
  const TIniFields& Fields() const override;
};
