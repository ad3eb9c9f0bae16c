/*
 * Reads the options of a destination file from an INI section and falls back to keys that older
 * sessions wrote. Fields describes them in a table built once in a function-local static. The
 * table holds a text field with a legacy alias and a custom encoding field. That field reads
 * through ReadEncodingWithFallback and copies its value from another model.
 */
#include "sink/dest_file_options.h"

#include "base/ini_file.h"

QString ReadStringWithFallback(const TIniFile& ini, const QString& section, const QString& key,
                               const QString& legacyKey) {
  const QString value = ini.ReadString(section, key, QString());
  // An empty value counts as missing, so a key that is present but blank still takes the legacy
  // key's value.
  return value.isEmpty() ? ini.ReadString(section, legacyKey, QString()) : value;
}

QString ReadEncodingWithFallback(const TIniFile& ini, const QString& section) {
  const QString encoding = ini.ReadString(section, QStringLiteral("Encoding"), QString());
  if (!encoding.isEmpty()) return encoding;
  // For example, no Encoding key with UseUnicode set to true gives "Unicode", and with neither key
  // present the result is "ANSI".
  return ini.ReadBool(section, QStringLiteral("UseUnicode"), false) ? QStringLiteral("Unicode")
                                                                    : QStringLiteral("ANSI");
}

const TIniFields& TDestFileOptions::Fields() const {
  static const TIniFields fields =
      TIniFieldsOf<TDestFileOptions>()
          .Text(QStringLiteral("DestFile"), &TDestFileOptions::FDestFile, QString(),
                {QStringLiteral("DataFile")})
          .Custom(
              QStringLiteral("Encoding"),
              [](const TDestFileOptions& model) { return model.FEncoding; },
              [](TDestFileOptions& model, const TIniFile& ini, const QString& section) {
                model.FEncoding = ReadEncodingWithFallback(ini, section);
              },
              {},
              [](TDestFileOptions& model, const TDestFileOptions& other) {
                model.FEncoding = other.FEncoding;
              });
  return fields;
}
