#pragma once
// TServerDBLogonOption: the settings shared by the kinds that log on to a
// server by host name and port with a user name and an SSL mode (PostgreSQL,
// MariaDB/MySQL) — server, port as text (the kind's default when missing or
// not a number), database, user name, password and SSL mode. Session-file and
// registry keys "Server", "Port", "Username", "Database", "SSLMode" after the
// common ones.
//
// Command line: PREFIX_server, PREFIX_port, PREFIX_username, PREFIX_password,
// PREFIX_database (each with the short alias server, port, username,
// password, database used when it is missing or blank) and PREFIX_sslmode,
// where the kind names PREFIX ("pg", "mysql") and the dbtype value it writes.
// Without a password argument the password comes from the kind's environment
// variable (PasswordVariable).
#include "db/db_logon_option.h"

class TServerDBLogonOption : public TDBLogonOption {
 public:
  QString FServer;
  QString FPort;
  QString FDatabase;
  QString FUsername;
  QString FSSLMode;

  // "Please choose Server.", then "Please choose Database.".
  bool Validate() override;
  void LoadFromParams(const QStringList& params) override;
  // dbtype, PREFIX_username, PREFIX_password, PREFIX_server, PREFIX_port,
  // PREFIX_database and (when set) PREFIX_sslmode.
  QString GetCmdLineParams() const override;
  void ReadFromConnection(const TDBConnection& connection) override;
  void ApplyToConnection(TDBConnection& connection) const override;

 protected:
  // The argument prefix ("pg"), the dbtype value ("postgres") and the port
  // used when none or no number is given.
  TServerDBLogonOption(QString argumentPrefix, QString dbTypeArgument, int defaultPort);

  void LoadFromRegistryEntry(QSettings& entry) override;
  void SaveToRegistryEntry(QSettings& entry) const override;
  // The common entries and the five of the server, the port's default the
  // kind's; each kind keeps the table in a static of its own Fields().
  TIniFields ServerFields() const;

 private:
  QString Argument(const char* name) const;
  int PortNumber() const;

  QString FArgumentPrefix;
  QString FDBTypeArgument;
  int FDefaultPort;
};
