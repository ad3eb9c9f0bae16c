#pragma once
// TDBLogonOption: connection settings of a database kind — adds whether the
// tunnel is used, its settings (owned), and the persisted-only "UseUnicode"
// text. The recent-connections list is "Software\Corvanta\" + the kind word +
// "List" (SqlServerList, SqliteList, PostgresList).
//
// Kinds derive from it (TMsSqlDBLogonOption, TSQLiteDBLogonOption,
// TPostgreSQLDBLogonOption) and are created by name through the database object
// factory.
#include "db/logon_option.h"
#include "db/ssh_connection_option.h"

// user name + "@", server + ":", port + ":" (when above 0), database — each part
// only when set; a trailing ":" is dropped ("sa@srv:1433:db", "srv:db", "srv").
QString DescribeConnection(const TDBConnection& connection);

class TDBLogonOption : public TLogonOption {
 public:
  QString FUseUnicode = QStringLiteral("False");
  bool FUseSSH = false;
  TSSHConnectionOption FSSHOption;

  QString GetRegistryKey() const override;
  // The environment variable that holds the password when neither the command
  // line nor the session file gives one: "TARVELO_" + the argument prefix of
  // the kind + "_PASSWORD" (TARVELO_MSSQL_PASSWORD, TARVELO_PG_PASSWORD); empty
  // for a kind without passwords.
  virtual QString PasswordVariable() const { return QString(); }
  // "DBType: %s, UseSSH: %s, UseUnicode: %s" (UseSSH as "-1" or "0").
  QString GetDebugText() const override;
  void ReadFromConnections(const TDBConnection& connection, const TSSHConnection& tunnel) override;
  void ApplyToConnections(TDBConnection& connection, TSSHConnection& tunnel) const override;
  // DescribeConnection of the connection.
  QString GetConnectionDescription(const TDBConnection& connection) const override;

 protected:
  // An empty password becomes the value of PasswordVariable, when it is set.
  void TakePasswordFromEnvironment();
  void LoadFromRegistryEntry(QSettings& entry) override;
  void SaveToRegistryEntry(QSettings& entry) const override;
  // + "UseUnicode", "UseSSH", "DBType" (written, not read) and the tunnel's
  // keys while "UseSSH" is set.
  const TIniFields& Fields() const override;
  // Reads the fields; a password that is not there comes from PasswordVariable.
  void LoadFromIni(const TIniFile& ini, const QString& section) override;
};
