/*
 * Adds tunnel and UseUnicode handling to the generic logon settings, for registry entries,
 * session-file sections and live connections. UseUnicode is kept as text but stored as a boolean
 * in the registry and as "1" or "0" in session files. Tunnel settings are read and written only
 * while UseSSH is set, yet ApplyToConnections always applies them to the tunnel.
 */
#include "db/db_logon_option.h"

#include <QSettings>

#include "base/ini_file.h"
#include "db/db_connection.h"
#include "db/ssh/ssh_connection.h"

namespace {

// Maps display type names to the word used in the list key; any other name is used unchanged.
QString KindWord(const QString& dbType) {
  if (dbType == QLatin1String("PostgreSQL")) return QStringLiteral("Postgres");
  if (dbType == QLatin1String("SQL Server")) return QStringLiteral("SqlServer");
  if (dbType == QLatin1String("SQLite")) return QStringLiteral("Sqlite");
  if (dbType == QLatin1String("MySQL")) return QStringLiteral("Mysql");
  if (dbType == QLatin1String("ODBC")) return QStringLiteral("Odbc");
  return dbType;
}

QString BoolText(bool value) {
  return value ? QStringLiteral("True") : QStringLiteral("False");
}

}  // namespace

QString TDBLogonOption::GetRegistryKey() const {
  return QStringLiteral("Software\\Corvanta\\") + KindWord(GetDBType()) + QStringLiteral("List");
}

QString TDBLogonOption::GetDebugText() const {
  return QStringLiteral("DBType: %1, UseSSH: %2, UseUnicode: %3")
      .arg(GetDBType(), FUseSSH ? QStringLiteral("-1") : QStringLiteral("0"), FUseUnicode);
}

void TDBLogonOption::ReadFromConnections(const TDBConnection& connection,
                                         const TSSHConnection& tunnel) {
  // UseSSH follows whether the tunnel is active at the moment of reading.
  FUseSSH = tunnel.IsActive();
  FSSHOption.ReadFrom(tunnel);
  ReadFromConnection(connection);
}

void TDBLogonOption::ApplyToConnections(TDBConnection& connection, TSSHConnection& tunnel) const {
  FSSHOption.ApplyTo(tunnel);
  ApplyToConnection(connection);
}

QString TDBLogonOption::GetConnectionDescription(const TDBConnection& connection) const {
  return DescribeConnection(connection);
}

// Example: user "sa", server "srv", port 0 and no database build "sa@srv:", and the trailing ':'
// is then dropped to give "sa@srv".
QString DescribeConnection(const TDBConnection& connection) {
  QString text;
  if (!connection.GetUsername().isEmpty()) text += connection.GetUsername() + QLatin1Char('@');
  if (!connection.GetServer().isEmpty()) text += connection.GetServer() + QLatin1Char(':');
  if (connection.GetPort() > 0) text += QString::number(connection.GetPort()) + QLatin1Char(':');
  if (!connection.GetDatabase().isEmpty()) text += connection.GetDatabase();
  if (text.endsWith(QLatin1Char(':'))) text.chop(1);
  return text;
}

void TDBLogonOption::LoadFromRegistryEntry(QSettings& entry) {
  TLogonOption::LoadFromRegistryEntry(entry);
  const QVariant unicode = entry.value(QStringLiteral("UseUnicode"));
  // A missing value becomes "0", not "False"; a present one becomes "True" or "False".
  FUseUnicode = unicode.isValid() ? BoolText(unicode.toBool()) : QStringLiteral("0");
  FUseSSH = entry.value(QStringLiteral("UseSSH"), false).toBool();
  // With UseSSH off, the tunnel keeps the settings it already had.
  if (FUseSSH) FSSHOption.LoadFromRegistry(entry);
}

void TDBLogonOption::SaveToRegistryEntry(QSettings& entry) const {
  TLogonOption::SaveToRegistryEntry(entry);
  entry.setValue(QStringLiteral("UseUnicode"), TextToBool(FUseUnicode));
  entry.setValue(QStringLiteral("UseSSH"), FUseSSH);
  if (FUseSSH) FSSHOption.SaveToRegistry(entry);
}

const TIniFields& TDBLogonOption::Fields() const {
  using T = TDBLogonOption;
  // Built once and shared by every call. The DBType entry is written from GetDBType, its reader
  // does nothing and its third function always returns true.
  static const TIniFields fields =
      TIniFieldsOf<T>(TLogonOption::Fields())
          .Custom(
              QStringLiteral("UseUnicode"),
              [](const T& option) {
                return TextToBool(option.FUseUnicode) ? QStringLiteral("1") : QStringLiteral("0");
              },
              [](T& option, const TIniFile& ini, const QString& section) {
                option.FUseUnicode =
                    BoolText(ini.ReadBool(section, QStringLiteral("UseUnicode"), false));
              })
          .Bool(QStringLiteral("UseSSH"), &T::FUseSSH)
          .Custom(
              QStringLiteral("DBType"), [](const T& option) { return option.GetDBType(); },
              [](T&, const TIniFile&, const QString&) {}, [](const T&, const T&) { return true; })
          .Part(&T::FSSHOption, [](const T& option) { return option.FUseSSH; });
  return fields;
}

void TDBLogonOption::LoadFromIni(const TIniFile& ini, const QString& section) {
  TLogonOption::LoadFromIni(ini, section);
  TakePasswordFromEnvironment();
}

// Only an empty password is replaced, and only when the kind names a variable; an unset variable
// leaves the password empty.
void TDBLogonOption::TakePasswordFromEnvironment() {
  const QString variable = PasswordVariable();
  if (FPassword.isEmpty() && !variable.isEmpty())
    FPassword = qEnvironmentVariable(qPrintable(variable));
}
