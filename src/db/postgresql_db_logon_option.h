#pragma once
// TPostgreSQLDBLogonOption: PostgreSQL connection settings — server, port as text
// (5432 by default), database, user name and password, and the SSL mode
// (libpq's modes; empty for libpq's default, "prefer"). Recent list
// "PostgresList"; session-file and registry keys "Server", "Port", "Username",
// "Database", "SSLMode" after the common ones.
//
// Command line: pg_server, pg_port, pg_username, pg_password, pg_database
// (each with the short alias server, port, username, password, database used
// when it is missing or blank) and pg_sslmode. Without a password argument (or,
// for a session file, without a stored password) the password comes from the
// environment variable TARVELO_PG_PASSWORD, which keeps it out of the process
// list and out of session files.
//
// This is what the kind's logon dialog fills (OptionToForm/FormToOption).
#include "db/db_logon_option.h"

class TPostgreSQLDBLogonOption : public TDBLogonOption {
 public:
  static constexpr const char* kPasswordVariable = "TARVELO_PG_PASSWORD";

  QString FServer;
  QString FPort = QStringLiteral("5432");
  QString FDatabase;
  QString FUsername;
  QString FSSLMode;

  // "Please choose Server.", then "Please choose Database.".
  bool Validate() override;
  void LoadFromParams(const QStringList& params) override;
  // dbtype, pg_username, pg_password, pg_server, pg_port, pg_database and
  // (when set) pg_sslmode.
  QString GetCmdLineParams() const override;
  void ReadFromConnection(const TDBConnection& connection) override;
  void ApplyToConnection(TDBConnection& connection) const override;
  QString GetDBType() const override { return QStringLiteral("PostgreSQL"); }
  QString PasswordVariable() const override { return QLatin1String(kPasswordVariable); }

 protected:
  void LoadFromRegistryEntry(QSettings& entry) override;
  void SaveToRegistryEntry(QSettings& entry) const override;
  const TIniFields& Fields() const override;
};
