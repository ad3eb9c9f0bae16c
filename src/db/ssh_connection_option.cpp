#include "db/ssh_connection_option.h"

#include <QSettings>

#include "base/ini_file.h"
#include "db/password_cipher.h"
#include "db/ssh/ssh_connection.h"

namespace {

QString StoredPassword(const QString& plain, bool keep) {
  return keep && !plain.isEmpty() ? EncryptPassword(plain) : QString();
}

QString LoadedPassword(const QString& stored, bool encrypted) {
  return encrypted && !stored.isEmpty() ? DecryptPassword(stored) : stored;
}

}  // namespace

void TSSHConnectionOption::ReadFrom(const TSSHConnection& tunnel) {
  FSSHHost = tunnel.Host();
  FSSHPort = tunnel.Port();
  FSSHUserName = tunnel.UserName();
  FSSHPassword = tunnel.Password();
}

void TSSHConnectionOption::ApplyTo(TSSHConnection& tunnel) const {
  tunnel.SetHost(FSSHHost);
  tunnel.SetPort(FSSHPort);
  tunnel.SetUserName(FSSHUserName);
  tunnel.SetPassword(FSSHPassword);
}

void TSSHConnectionOption::LoadFromRegistry(QSettings& entry) {
  FSSHHost = entry.value(QStringLiteral("SSHHost")).toString();
  FSSHPort = entry.value(QStringLiteral("SSHPort"), 22).toInt();
  FSSHUserName = entry.value(QStringLiteral("SSHUserName")).toString();
  FSSHSavePassword = entry.value(QStringLiteral("SSHSavePassword"), false).toBool();
  FSSHPasswordEncrypted = entry.value(QStringLiteral("SSHPasswordEncrypted"), false).toBool();
  FSSHPassword =
      LoadedPassword(entry.value(QStringLiteral("SSHPassword")).toString(), FSSHPasswordEncrypted);
}

void TSSHConnectionOption::SaveToRegistry(QSettings& entry) const {
  entry.setValue(QStringLiteral("SSHHost"), FSSHHost);
  entry.setValue(QStringLiteral("SSHPort"), FSSHPort);
  entry.setValue(QStringLiteral("SSHUserName"), FSSHUserName);
  entry.setValue(QStringLiteral("SSHSavePassword"), FSSHSavePassword);
  entry.setValue(QStringLiteral("SSHPasswordEncrypted"), true);
  entry.setValue(QStringLiteral("SSHPassword"), StoredPassword(FSSHPassword, FSSHSavePassword));
}

void TSSHConnectionOption::LoadFromIni(const TIniFile& ini, const QString& section) {
  FSSHHost = ini.ReadString(section, QStringLiteral("SSHHost"), QString());
  FSSHPort = ini.ReadInteger(section, QStringLiteral("SSHPort"), 22);
  FSSHUserName = ini.ReadString(section, QStringLiteral("SSHUserName"), QString());
  FSSHSavePassword = ini.ReadBool(section, QStringLiteral("SSHSavePassword"), false);
  FSSHPasswordEncrypted = ini.ReadBool(section, QStringLiteral("SSHPasswordEncrypted"), false);
  FSSHPassword = LoadedPassword(ini.ReadString(section, QStringLiteral("SSHPassword"), QString()),
                                FSSHPasswordEncrypted);
}

void TSSHConnectionOption::SaveToIni(TIniFile& ini, const QString& section) const {
  ini.WriteString(section, QStringLiteral("SSHHost"), FSSHHost);
  ini.WriteInteger(section, QStringLiteral("SSHPort"), FSSHPort);
  ini.WriteString(section, QStringLiteral("SSHUserName"), FSSHUserName);
  ini.WriteBool(section, QStringLiteral("SSHSavePassword"), FSSHSavePassword);
  ini.WriteBool(section, QStringLiteral("SSHPasswordEncrypted"), true);
  ini.WriteString(section, QStringLiteral("SSHPassword"), StoredPassword(FSSHPassword, true));
}
