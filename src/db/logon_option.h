#pragma once
// TLogonOption: the root of the connection settings classes. Holds the password
// (plain in memory, enciphered wherever it is stored), whether it is kept in the
// recent-connections list, and the message of the last failed Validate.
//
// Storage forms: the recent-connections list (QSettings, organisation
// "Corvanta", application named by the list key, one group per entry), a
// section of a session file, and name=value command-line arguments. Each class
// layer reads and writes its own values after those of its base.
//
// Entry names: EscapeEntryName/UnescapeEntryName are the designed text forms
// ("\" written "//"). QSettings takes both "/" and "\" as group separators, so
// the stored group name writes "\" as "_$slash$_" and "/" as "_$fslash$_",
// which UnescapeEntryName turns back.
#include <QString>
#include <QStringList>
#include <memory>

#include "base/ini_fields.h"
#include "base/object.h"

class QSettings;
class TDBConnection;
class TIniFile;
class TSSHConnection;

class TLogonOption : public TObject {
 public:
  QString FPassword;
  bool FSavePassword = false;
  bool FPasswordEncrypted = false;
  QString FLastError;

  virtual QString GetRegistryKey() const = 0;
  // False with FLastError set when the settings are incomplete.
  virtual bool Validate() = 0;
  virtual void LoadFromRegistry(const QString& name);
  virtual void SaveToRegistry(const QString& name);
  virtual void LoadFromFile(const QString& fileName, const QString& section);
  virtual void SaveToFile(const QString& fileName, const QString& section);
  virtual QString GetTitle() const { return GetDBType(); }
  // Arguments as "name=value" texts; names match without regard to case.
  virtual void LoadFromParams(const QStringList& params) = 0;
  virtual QString GetCmdLineParams() const = 0;
  virtual QString GetDebugText() const { return QString(); }
  virtual void ReadFromConnection(const TDBConnection& connection) = 0;
  virtual void ApplyToConnection(TDBConnection& connection) const = 0;
  virtual QString GetDBType() const = 0;
  virtual void ReadFromConnections(const TDBConnection& connection,
                                   const TSSHConnection& tunnel) = 0;
  virtual void ApplyToConnections(TDBConnection& connection, TSSHConnection& tunnel) const = 0;
  // Called once when the logon service is built; nothing by default.
  virtual void InitConnection(TDBConnection& connection) {}
  // Called after every logon attempt that did not raise; nothing by default.
  virtual void AfterLogon(TDBConnection& connection) {}
  virtual QString GetConnectionDescription(const TDBConnection& connection) const = 0;

  // GetRegistryKey + "\" + EscapeEntryName(name).
  QString GetEntryKey(const QString& name) const;
  static QString EscapeEntryName(const QString& name);
  static QString UnescapeEntryName(const QString& name);
  // The stored group name of an entry (see the header comment).
  static QString EntryGroupName(const QString& name);
  // Names of the remembered entries (without "LastTime"), unescaped.
  QStringList GetRecentNames() const;
  // The entry used last for a role ("Source", "Dest" or empty).
  QString GetLastName(const QString& role) const;
  void SetLastName(const QString& name, const QString& role) const;

 protected:
  // The recent-connections list of GetRegistryKey.
  std::unique_ptr<QSettings> OpenRegistryList() const;
  // Layers of LoadFromRegistry/SaveToRegistry, on the entry's group.
  virtual void LoadFromRegistryEntry(QSettings& entry);
  virtual void SaveToRegistryEntry(QSettings& entry) const;
  // Layers of LoadFromFile/SaveToFile: every field of the table, in its order.
  virtual void LoadFromIni(const TIniFile& ini, const QString& section);
  void SaveToIni(TIniFile& ini, const QString& section) const;
  // The keys of a session-file section: "SavePassword", "PasswordEncrypted"
  // (always written set) and "Password" (enciphered), then each kind's own.
  virtual const TIniFields& Fields() const;
};

// The value of argument `name` in "name=value" texts (first match, name compared
// without regard to case, value after the first "="); empty when absent.
QString ParamValue(const QStringList& params, const QString& name);
// The argument's trimmed value, or the alias's trimmed value when that is empty.
QString ParamValueOrAlias(const QStringList& params, const QString& name, const QString& alias);
// " name=\"value\"" for each pair, in order.
QString CmdLineParam(const QString& name, const QString& value);
// A boolean text: "True", "-1" or any non-zero number is true.
bool TextToBool(const QString& text);
