#pragma once
// TPostgreSQLDBLogonOption: PostgreSQL connection settings
// (server_db_logon_option.h): port 5432 by default, the SSL mode one of
// libpq's modes (empty for libpq's default, "prefer"). Recent list
// "PostgresList". Command-line arguments pg_server, pg_port, pg_username,
// pg_password, pg_database, pg_sslmode; the password's environment variable
// TARVELO_PG_PASSWORD, which keeps it out of the process list and out of
// session files.
//
// This is what the kind's logon dialog fills (OptionToForm/FormToOption).
#include "db/server_db_logon_option.h"

class TPostgreSQLDBLogonOption : public TServerDBLogonOption {
 public:
  static constexpr const char* kPasswordVariable = "TARVELO_PG_PASSWORD";

  TPostgreSQLDBLogonOption()
      : TServerDBLogonOption(QStringLiteral("pg"), QStringLiteral("postgres"), 5432) {}

  QString GetDBType() const override { return QStringLiteral("PostgreSQL"); }
  QString PasswordVariable() const override { return QLatin1String(kPasswordVariable); }

 protected:
  const TIniFields& Fields() const override;
};
