/*
 * Copies the SSH tunnel settings between the option object, the tunnel, a QSettings group and a
 * session-file section. Both stores write a flag saying the password is enciphered, and they write
 * the password through EncryptPassword. Reading deciphers the password only when that flag was
 * read as true, so a value stored without the flag is taken as plain text.
 */
#include "db/ssh_connection_option.h"

#include <QSettings>

#include "base/ini_file.h"
#include "db/password_cipher.h"
#include "db/ssh/ssh_connection.h"

namespace {

QString StoredPassword(const QString& plain, bool keep) {
  // An empty password, or one not to be kept, is stored as an empty string and is never
  // enciphered.
  return keep && !plain.isEmpty() ? EncryptPassword(plain) : QString();
}

QString LoadedPassword(const QString& stored, bool encrypted) {
  // An empty stored value stays empty without a call to DecryptPassword.
  return encrypted && !stored.isEmpty() ? DecryptPassword(stored) : stored;
}

}  // namespace

// Copies only the connection fields; the save flag and the encryption flag keep their values.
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
  // Read before the password because LoadedPassword needs it.
  FSSHPasswordEncrypted = entry.value(QStringLiteral("SSHPasswordEncrypted"), false).toBool();
  FSSHPassword =
      LoadedPassword(entry.value(QStringLiteral("SSHPassword")).toString(), FSSHPasswordEncrypted);
}

void TSSHConnectionOption::SaveToRegistry(QSettings& entry) const {
  entry.setValue(QStringLiteral("SSHHost"), FSSHHost);
  entry.setValue(QStringLiteral("SSHPort"), FSSHPort);
  entry.setValue(QStringLiteral("SSHUserName"), FSSHUserName);
  entry.setValue(QStringLiteral("SSHSavePassword"), FSSHSavePassword);
  // Always true, since everything this method writes as the password has gone through
  // StoredPassword.
  entry.setValue(QStringLiteral("SSHPasswordEncrypted"), true);
  entry.setValue(QStringLiteral("SSHPassword"), StoredPassword(FSSHPassword, FSSHSavePassword));
}

const TIniFields& TSSHConnectionOption::Fields() {
  using T = TSSHConnectionOption;
  static const TIniFields fields =
      TIniFieldsOf<T>()
          .Text(QStringLiteral("SSHHost"), &T::FSSHHost)
          .Integer(QStringLiteral("SSHPort"), &T::FSSHPort, 22)
          .Text(QStringLiteral("SSHUserName"), &T::FSSHUserName)
          .Bool(QStringLiteral("SSHSavePassword"), &T::FSSHSavePassword)
          .Custom(
              QStringLiteral("SSHPasswordEncrypted"), [](const T&) { return QStringLiteral("1"); },
              [](T& option, const TIniFile& ini, const QString& section) {
                // Output is always "1", while input keeps the file's value, defaulting to false,
                // so a section without this key has its password loaded as plain text.
                option.FSSHPasswordEncrypted =
                    ini.ReadBool(section, QStringLiteral("SSHPasswordEncrypted"), false);
              })
          .Custom(
              QStringLiteral("SSHPassword"),
              [](const T& option) { return StoredPassword(option.FSSHPassword, true); },
              [](T& option, const TIniFile& ini, const QString& section) {
                // Uses FSSHPasswordEncrypted as the reader above set it. The writer passes keep as
                // true, so a session file stores any password that is not empty.
                option.FSSHPassword = LoadedPassword(
                    ini.ReadString(section, QStringLiteral("SSHPassword"), QString()),
                    option.FSSHPasswordEncrypted);
              });
  return fields;
}

void TSSHConnectionOption::LoadFromIni(const TIniFile& ini, const QString& section) {
  LoadIniFields(Fields(), *this, ini, section);
}

void TSSHConnectionOption::SaveToIni(TIniFile& ini, const QString& section) const {
  SaveIniFields(Fields(), *this, ini, section);
}
