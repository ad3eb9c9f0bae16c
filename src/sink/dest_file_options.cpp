#include "sink/dest_file_options.h"

#include "base/ini_file.h"

QString ReadStringWithFallback(const TIniFile& ini, const QString& section, const QString& key,
                               const QString& legacyKey) {
  const QString value = ini.ReadString(section, key, QString());
  return value.isEmpty() ? ini.ReadString(section, legacyKey, QString()) : value;
}

QString ReadEncodingWithFallback(const TIniFile& ini, const QString& section) {
  const QString encoding = ini.ReadString(section, QStringLiteral("Encoding"), QString());
  if (!encoding.isEmpty()) return encoding;
  return ini.ReadBool(section, QStringLiteral("UseUnicode"), false) ? QStringLiteral("Unicode")
                                                                    : QStringLiteral("ANSI");
}

void TDestFileOptions::SaveToIni(TIniFile& ini, const QString& section) {
  ini.WriteString(section, QStringLiteral("DestFile"), FDestFile);
  ini.WriteString(section, QStringLiteral("Encoding"), FEncoding);
}

void TDestFileOptions::LoadFromIni(const TIniFile& ini, const QString& section) {
  FDestFile =
      ReadStringWithFallback(ini, section, QStringLiteral("DestFile"), QStringLiteral("DataFile"));
  FEncoding = ReadEncodingWithFallback(ini, section);
}

bool TDestFileOptions::SameAs(const TDataConvertModel& other) const {
  const auto* that = dynamic_cast<const TDestFileOptions*>(&other);
  return that && FDestFile == that->FDestFile && FEncoding == that->FEncoding;
}
