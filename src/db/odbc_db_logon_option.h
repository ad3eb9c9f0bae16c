#pragma once
// TOdbcDBLogonOption: ODBC connection settings — a whole connection string, or
// the name of a data source of the user's or the system's odbc.ini, and a user
// name and password given apart. A password inside the connection string
// ("PWD=" or "PASSWORD=") is taken out of it when the settings are read and
// kept as the password, so it is stored and shown only where passwords are.
// Recent list "OdbcList"; session-file and registry keys "ConnectString",
// "DSN", "Username" after the common ones.
//
// Command line: odbc_connect or odbc_dsn, odbc_username (alias username),
// odbc_password (alias password). Without a password the environment variable
// TARVELO_ODBC_PASSWORD gives it.
//
// On the connection: the data source name (or the connection string without
// its password) is the connection's database, which names it in messages and
// in the recent list; the string itself is the provider option
// "ConnectString".
#include "db/db_logon_option.h"

class TOdbcDBLogonOption : public TDBLogonOption {
 public:
  static constexpr const char* kPasswordVariable = "TARVELO_ODBC_PASSWORD";

  QString FConnectString;
  QString FDataSource;
  QString FUsername;

  // "Please choose Data Source." without a connection string and a name.
  bool Validate() override;
  void LoadFromParams(const QStringList& params) override;
  // dbtype, odbc_connect or odbc_dsn, odbc_username, odbc_password.
  QString GetCmdLineParams() const override;
  void ReadFromConnection(const TDBConnection& connection) override;
  void ApplyToConnection(TDBConnection& connection) const override;
  QString GetDBType() const override { return QStringLiteral("ODBC"); }
  QString PasswordVariable() const override { return QLatin1String(kPasswordVariable); }

 protected:
  void LoadFromRegistryEntry(QSettings& entry) override;
  void SaveToRegistryEntry(QSettings& entry) const override;
  const TIniFields& Fields() const override;
  void LoadFromIni(const TIniFile& ini, const QString& section) override;
};
