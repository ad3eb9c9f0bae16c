#pragma once
// TSSHConnectionOption: the settings of the SSH tunnel in front of a database
// server (host, port, user name, password and whether the password is kept).
// They come only from a recent-connections entry or a session-file section and
// are copied into and out of the tunnel object. Passwords are stored enciphered
// (password_cipher.h), never in the clear.
#include <QString>

#include "base/ini_fields.h"
#include "base/object.h"

class QSettings;
class TIniFile;
class TSSHConnection;

class TSSHConnectionOption : public TObject {
 public:
  QString FSSHHost;
  int FSSHPort = 22;
  QString FSSHUserName;
  bool FSSHSavePassword = false;
  QString FSSHPassword;  // plain
  bool FSSHPasswordEncrypted = false;

  void ReadFrom(const TSSHConnection& tunnel);
  void ApplyTo(TSSHConnection& tunnel) const;

  // Values of the current group of a recent-connections entry. The password is
  // written only when "SSHSavePassword" is set.
  void LoadFromRegistry(QSettings& entry);
  void SaveToRegistry(QSettings& entry) const;
  // Keys of a session-file section. The password is written whenever it is set.
  void LoadFromIni(const TIniFile& ini, const QString& section);
  void SaveToIni(TIniFile& ini, const QString& section) const;
  static const TIniFields& Fields();
};
