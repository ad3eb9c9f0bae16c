#pragma once
// TMySQLDBLogonOption: MariaDB/MySQL connection settings (server_db_logon_option.h):
// port 3306 by default, the SSL mode one of the MySQL client's modes in lower
// case (empty for "preferred"; checked when connecting, see
// mysql_uni_provider.h). Recent list "MysqlList". Command-line arguments
// mysql_server, mysql_port, mysql_username, mysql_password, mysql_database,
// mysql_sslmode; the password's environment variable TARVELO_MYSQL_PASSWORD,
// which keeps it out of the process list and out of session files.
//
// This is what the kind's logon dialog fills (OptionToForm/FormToOption).
#include "db/server_db_logon_option.h"

class TMySQLDBLogonOption : public TServerDBLogonOption {
 public:
  static constexpr const char* kPasswordVariable = "TARVELO_MYSQL_PASSWORD";

  TMySQLDBLogonOption()
      : TServerDBLogonOption(QStringLiteral("mysql"), QStringLiteral("mysql"), 3306) {}

  QString GetDBType() const override { return QStringLiteral("MySQL"); }
  QString PasswordVariable() const override { return QLatin1String(kPasswordVariable); }

 protected:
  const TIniFields& Fields() const override;
};
