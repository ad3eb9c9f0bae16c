#include "db/sqlite_db_logon_option.h"

#include <QSettings>

#include "base/ini_file.h"
#include "db/db_connection.h"

bool TSqliteDBLogonOption::Validate() {
  if (!FDatabase.isEmpty()) return true;
  FLastError = QStringLiteral("Please choose Database.");
  return false;
}

void TSqliteDBLogonOption::LoadFromParams(const QStringList& params) {
  FDatabase =
      ParamValueOrAlias(params, QStringLiteral("sqlite_database"), QStringLiteral("database"));
}

QString TSqliteDBLogonOption::GetCmdLineParams() const {
  return CmdLineParam(QStringLiteral("sqlite_database"), FDatabase);
}

void TSqliteDBLogonOption::ReadFromConnection(const TDBConnection& connection) {
  FDatabase = connection.GetDatabase();
}

void TSqliteDBLogonOption::ApplyToConnection(TDBConnection& connection) const {
  connection.SetServer(QString());
  connection.SetPort(0);
  connection.SetUsername(QString());
  connection.SetPassword(QString());
  connection.SetDatabase(FDatabase);
}

void TSqliteDBLogonOption::LoadFromRegistryEntry(QSettings& entry) {
  TDBLogonOption::LoadFromRegistryEntry(entry);
  FDatabase = entry.value(QStringLiteral("Database")).toString();
}

void TSqliteDBLogonOption::SaveToRegistryEntry(QSettings& entry) const {
  TDBLogonOption::SaveToRegistryEntry(entry);
  entry.setValue(QStringLiteral("Database"), FDatabase);
}

const TIniFields& TSqliteDBLogonOption::Fields() const {
  using T = TSqliteDBLogonOption;
  static const TIniFields fields =
      TIniFieldsOf<T>(TDBLogonOption::Fields()).Text(QStringLiteral("Database"), &T::FDatabase);
  return fields;
}
