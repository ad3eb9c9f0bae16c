/*
 * Stores a logon option's password settings in a settings store derived from the option's registry
 * key, or in an INI file section. The password is encrypted on save and decrypted on load when the
 * entry is marked encrypted. Entry names are mapped to group names by replacing backslashes and
 * slashes with markers, and mapped back when the recent names are listed. The file also holds
 * helpers that read name=value parameters, build command-line parameters and read boolean texts.
 */
#include "db/logon_option.h"

#include <QSettings>

#include "base/ini_file.h"
#include "base/my_ini_file.h"
#include "db/password_cipher.h"

namespace {

const QString kSlash = QStringLiteral("_$slash$_");
const QString kForwardSlash = QStringLiteral("_$fslash$_");

}  // namespace

QString TLogonOption::GetEntryKey(const QString& name) const {
  // A backslash in the name becomes "//", so the key's own backslashes still separate levels.
  return GetRegistryKey() + QLatin1Char('\\') + EscapeEntryName(name);
}

QString TLogonOption::EscapeEntryName(const QString& name) {
  QString escaped = name;
  return escaped.replace(QLatin1Char('\\'), QLatin1String("//"));
}

QString TLogonOption::UnescapeEntryName(const QString& name) {
  QString plain = name;
  plain.replace(QLatin1String("//"), QLatin1String("\\"));
  // Groups made by EntryGroupName carry the markers; the "//" form and the slash marker both turn
  // back into a backslash.
  plain.replace(kSlash, QLatin1String("\\"));
  plain.replace(kForwardSlash, QLatin1String("/"));
  return plain;
}

QString TLogonOption::EntryGroupName(const QString& name) {
  QString group = name;
  // QSettings treats both slashes as group separators, so they become markers: "a\b" gives
  // "a_$slash$_b".
  group.replace(QLatin1Char('\\'), kSlash);
  group.replace(QLatin1Char('/'), kForwardSlash);
  return group;
}

std::unique_ptr<QSettings> TLogonOption::OpenRegistryList() const {
  // "Software\Corvanta\SqlServerList": organisation "Corvanta", application "SqlServerList".
  const QStringList parts = GetRegistryKey().split(QLatin1Char('\\'), Qt::SkipEmptyParts);
  // With one part, the organisation is empty and the application is that part. With four parts, as
  // in A\B\C\D, the organisation is B and the application is C_D.
  const QString organisation = parts.size() > 1 ? parts.at(1) : QString();
  const QString application =
      parts.size() > 2 ? parts.mid(2).join(QLatin1Char('_')) : parts.value(0);
  return std::make_unique<QSettings>(organisation, application);
}

QStringList TLogonOption::GetRecentNames() const {
  QStringList names;
  for (const QString& group : OpenRegistryList()->childGroups())
    if (group != QLatin1String("LastTime")) names.append(UnescapeEntryName(group));
  return names;
}

QString TLogonOption::GetLastName(const QString& role) const {
  return OpenRegistryList()
      ->value(QStringLiteral("Last") + role + QStringLiteral("Server"))
      .toString();
}

void TLogonOption::SetLastName(const QString& name, const QString& role) const {
  // For example, role "Source" stores the name under key "LastSourceServer".
  OpenRegistryList()->setValue(QStringLiteral("Last") + role + QStringLiteral("Server"), name);
}

void TLogonOption::LoadFromRegistry(const QString& name) {
  auto list = OpenRegistryList();
  list->beginGroup(EntryGroupName(name));
  LoadFromRegistryEntry(*list);
}

void TLogonOption::SaveToRegistry(const QString& name) {
  auto list = OpenRegistryList();
  list->beginGroup(EntryGroupName(name));
  SaveToRegistryEntry(*list);
  list->endGroup();
  // sync writes the values to their storage at once.
  list->sync();
}

void TLogonOption::LoadFromFile(const QString& fileName, const QString& section) {
  const TMyIniFile ini(fileName);
  LoadFromIni(ini, section);
}

void TLogonOption::SaveToFile(const QString& fileName, const QString& section) {
  TIniFile ini(fileName);
  SaveToIni(ini, section);
  ini.UpdateFile();
}

void TLogonOption::LoadFromRegistryEntry(QSettings& entry) {
  FSavePassword = entry.value(QStringLiteral("Save Password"), false).toBool();
  FPasswordEncrypted = entry.value(QStringLiteral("PasswordEncrypted"), false).toBool();
  FPassword = entry.value(QStringLiteral("Password")).toString();
  // Only an entry marked encrypted is decrypted; an entry without the mark is taken as plain text.
  if (FPasswordEncrypted && !FPassword.isEmpty()) FPassword = DecryptPassword(FPassword);
}

void TLogonOption::SaveToRegistryEntry(QSettings& entry) const {
  entry.setValue(QStringLiteral("Save Password"), FSavePassword);
  // The mark is always written, since the stored password is either encrypted or empty.
  entry.setValue(QStringLiteral("PasswordEncrypted"), true);
  entry.setValue(QStringLiteral("Password"),
                 FSavePassword && !FPassword.isEmpty() ? EncryptPassword(FPassword) : QString());
}

const TIniFields& TLogonOption::Fields() const {
  // The field table is built once and shared by loading and saving; each custom entry pairs a
  // writer with a reader.
  static const TIniFields fields =
      TIniFieldsOf<TLogonOption>()
          .Bool(QStringLiteral("SavePassword"), &TLogonOption::FSavePassword)
          .Custom(
              QStringLiteral("PasswordEncrypted"),
              [](const TLogonOption&) { return QStringLiteral("1"); },
              [](TLogonOption& option, const TIniFile& ini, const QString& section) {
                option.FPasswordEncrypted =
                    ini.ReadBool(section, QStringLiteral("PasswordEncrypted"), false);
              })
          .Custom(
              QStringLiteral("Password"),
              [](const TLogonOption& option) {
                // The INI password is written whenever it is non-empty, whatever SavePassword
                // holds.
                return option.FPassword.isEmpty() ? QString() : EncryptPassword(option.FPassword);
              },
              [](TLogonOption& option, const TIniFile& ini, const QString& section) {
                option.FPassword = ini.ReadString(section, QStringLiteral("Password"), QString());
                // Decrypting depends on FPasswordEncrypted, which the PasswordEncrypted field
                // listed before this one sets.
                if (option.FPasswordEncrypted && !option.FPassword.isEmpty())
                  option.FPassword = DecryptPassword(option.FPassword);
              });
  return fields;
}

void TLogonOption::LoadFromIni(const TIniFile& ini, const QString& section) {
  LoadIniFields(Fields(), *this, ini, section);
}

void TLogonOption::SaveToIni(TIniFile& ini, const QString& section) const {
  SaveIniFields(Fields(), *this, ini, section);
}

QString ParamValue(const QStringList& params, const QString& name) {
  for (const QString& param : params) {
    const qsizetype equals = param.indexOf(QLatin1Char('='));
    if (equals < 0) continue;
    // The name matches without regard to case and the first "=" splits, so "User=a=b" gives "a=b"
    // for User. The first match wins, and no match gives the empty text.
    if (QStringView(param).left(equals).compare(name, Qt::CaseInsensitive) == 0)
      return param.mid(equals + 1);
  }
  return QString();
}

QString ParamValueOrAlias(const QStringList& params, const QString& name, const QString& alias) {
  const QString value = ParamValue(params, name).trimmed();
  // A blank value counts as missing, so the alias is tried next.
  return value.isEmpty() ? ParamValue(params, alias).trimmed() : value;
}

QString CmdLineParam(const QString& name, const QString& value) {
  // Name User with value x gives ' User="x"', with a leading blank.
  return QLatin1Char(' ') + name + QStringLiteral("=\"") + value + QLatin1Char('"');
}

bool TextToBool(const QString& text) {
  const QString t = text.trimmed();
  if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
  bool isNumber = false;
  // "true" in any case, or a non-zero integer, gives true; "yes", "1.0" or the empty text give
  // false.
  const long long number = t.toLongLong(&isNumber);
  return isNumber && number != 0;
}
