/*
 * Holds the SQLite database path and carries it between the command line, a connection, registry
 * entries and ini fields. Validate requires only a non-empty path and sets FLastError otherwise.
 * The registry and ini forms extend the base option's, handling "Database" after the base values.
 */
#include "db/sqlite_db_logon_option.h"

#include <QSettings>

#include "base/ini_file.h"
#include "db/db_connection.h"

bool TSQLiteDBLogonOption::Validate() {
  if (!FDatabase.isEmpty()) return true;
  FLastError = QStringLiteral("Please choose Database.");
  return false;
}

void TSQLiteDBLogonOption::LoadFromParams(const QStringList& params) {
  // "sqlite_database" is looked up with "database" as its alias; GetCmdLineParams writes only the
  // first name.
  FDatabase =
      ParamValueOrAlias(params, QStringLiteral("sqlite_database"), QStringLiteral("database"));
}

QString TSQLiteDBLogonOption::GetCmdLineParams() const {
  return CmdLineParam(QStringLiteral("sqlite_database"), FDatabase);
}

void TSQLiteDBLogonOption::ReadFromConnection(const TDBConnection& connection) {
  FDatabase = connection.GetDatabase();
}

void TSQLiteDBLogonOption::ApplyToConnection(TDBConnection& connection) const {
  // Server, port, username and password are cleared, so the connection carries only the file path.
  connection.SetServer(QString());
  connection.SetPort(0);
  connection.SetUsername(QString());
  connection.SetPassword(QString());
  connection.SetDatabase(FDatabase);
}

void TSQLiteDBLogonOption::LoadFromRegistryEntry(QSettings& entry) {
  TDBLogonOption::LoadFromRegistryEntry(entry);
  FDatabase = entry.value(QStringLiteral("Database")).toString();
}

void TSQLiteDBLogonOption::SaveToRegistryEntry(QSettings& entry) const {
  TDBLogonOption::SaveToRegistryEntry(entry);
  entry.setValue(QStringLiteral("Database"), FDatabase);
}

const TIniFields& TSQLiteDBLogonOption::Fields() const {
  using T = TSQLiteDBLogonOption;
  static const TIniFields fields =
      TIniFieldsOf<T>(TDBLogonOption::Fields()).Text(QStringLiteral("Database"), &T::FDatabase);
  return fields;
}
