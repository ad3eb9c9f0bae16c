#pragma once
// TMySQLDBLogonOption: MariaDB/MySQL connection settings — server, port as
// text (3306 by default), database, user name and password, and the SSL mode
// (the MySQL client's modes in lower case; empty for "preferred"; checked
// when connecting, see mysql_uni_provider.h). Recent list "MysqlList";
// session-file and registry keys "Server", "Port", "Username", "Database",
// "SSLMode" after the common ones.
//
// Command line: mysql_server, mysql_port, mysql_username, mysql_password,
// mysql_database (each with the short alias server, port, username, password,
// database used when it is missing or blank) and mysql_sslmode. Without a
// password argument (or, for a session file, without a stored password) the
// password comes from the environment variable TARVELO_MYSQL_PASSWORD, which
// keeps it out of the process list and out of session files.
//
// This is what the kind's logon dialog fills (OptionToForm/FormToOption).
#include "db/db_logon_option.h"

class TMySQLDBLogonOption : public TDBLogonOption {
 public:
  static constexpr const char* kPasswordVariable = "TARVELO_MYSQL_PASSWORD";

  QString FServer;
  QString FPort = QStringLiteral("3306");
  QString FDatabase;
  QString FUsername;
  QString FSSLMode;

  // "Please choose Server.", then "Please choose Database.".
  bool Validate() override;
  void LoadFromParams(const QStringList& params) override;
  // dbtype, mysql_username, mysql_password, mysql_server, mysql_port, mysql_database and
  // (when set) mysql_sslmode.
  QString GetCmdLineParams() const override;
  void ReadFromConnection(const TDBConnection& connection) override;
  void ApplyToConnection(TDBConnection& connection) const override;
  QString GetDBType() const override { return QStringLiteral("MySQL"); }
  QString PasswordVariable() const override { return QLatin1String(kPasswordVariable); }

 protected:
  void LoadFromRegistryEntry(QSettings& entry) override;
  void SaveToRegistryEntry(QSettings& entry) const override;
  const TIniFields& Fields() const override;
};
