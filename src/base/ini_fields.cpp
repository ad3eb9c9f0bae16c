/*
 * Implements the table-driven INI field helpers. The four loops apply each entry's Save, Load,
 * Same or Assign in table order, and the single-key helpers convert between values and their
 * stored texts. Flags are written as "-1" or "0" and read leniently, line breaks are escaped as
 * "{<br>}", and older keys are searched only while the value found so far is empty.
 */
#include "base/ini_fields.h"

#include "base/ini_file.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kLineBreakMark = QStringLiteral("{<br>}");

}  // namespace

void SaveIniFields(const TIniFields& fields, const TObject& object, TIniFile& ini,
                   const QString& section) {
  for (const TIniField& field : fields) field.Save(object, ini, section);
}

void LoadIniFields(const TIniFields& fields, TObject& object, const TIniFile& ini,
                   const QString& section) {
  for (const TIniField& field : fields) field.Load(object, ini, section);
}

bool SameIniFields(const TIniFields& fields, const TObject& object, const TObject& other) {
  // Stops at the first entry that differs.
  for (const TIniField& field : fields)
    if (!field.Same(object, other)) return false;
  return true;
}

void AssignIniFields(const TIniFields& fields, TObject& object, const TObject& other) {
  // Entries without Assign, which are parts and custom entries given no copier, are skipped, so
  // copying leaves them as they were.
  for (const TIniField& field : fields)
    if (field.Assign) field.Assign(object, other);
}

QString FlagText(bool value) {
  return value ? QStringLiteral("-1") : QStringLiteral("0");
}

bool FlagValue(const QString& text, bool defaultValue) {
  const QString trimmed = text.trimmed();
  // For example, "TRUE" and " -1 " give true and "0" gives false; "false" or "yes" are no number
  // and give the default.
  if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
  bool isNumber = false;
  const qlonglong number = trimmed.toLongLong(&isNumber);
  return isNumber ? number != 0 : defaultValue;
}

QString LinesToText(QString lines) {
  // Only the "\r\n" pair is escaped: "a\r\nb" becomes "a{<br>}b", while a lone "\n" stays as it
  // is.
  return lines.replace(kCrLf, kLineBreakMark);
}

QString TextToLines(QString text) {
  return text.replace(kLineBreakMark, kCrLf);
}

QString ReadTextWithLegacy(const TIniFile& ini, const QString& section, const QString& key,
                           const QStringList& legacyKeys, const QString& defaultValue) {
  // `found` records whether any key examined so far exists, so a present but empty key returns
  // empty rather than the default. With the key missing and an older key holding "x", the result
  // is "x"; with every key missing, it is the default.
  bool found = ini.ValueExists(section, key);
  QString value = ini.ReadString(section, key, QString());
  for (const QString& legacyKey : legacyKeys) {
    // Older keys are tried only while the value so far is empty.
    if (!value.isEmpty()) break;
    found = found || ini.ValueExists(section, legacyKey);
    value = ini.ReadString(section, legacyKey, QString());
  }
  return found ? value : defaultValue;
}

void WriteIniText(TIniFile& ini, const QString& section, const QString& key, const QString& text) {
  ini.WriteString(section, key, text);
}

void DeleteIniKey(TIniFile& ini, const QString& section, const QString& key) {
  if (ini.ValueExists(section, key)) ini.DeleteKey(section, key);
}

QString ReadIniText(const TIniFile& ini, const QString& section, const QString& key,
                    const QString& defaultValue) {
  return ini.ReadString(section, key, defaultValue);
}

int ReadIniInteger(const TIniFile& ini, const QString& section, const QString& key,
                   int defaultValue) {
  return ini.ReadInteger(section, key, defaultValue);
}

bool ReadIniBool(const TIniFile& ini, const QString& section, const QString& key,
                 bool defaultValue) {
  return ini.ReadBool(section, key, defaultValue);
}

bool ReadIniFlag(const TIniFile& ini, const QString& section, const QString& key,
                 bool defaultValue) {
  // A missing key gives the default without any parsing; a present key with unreadable text also
  // gives the default, through FlagValue.
  if (!ini.ValueExists(section, key)) return defaultValue;
  return FlagValue(ini.ReadString(section, key, QString()), defaultValue);
}
