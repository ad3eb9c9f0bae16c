/*
 * Reads INI values through TIniFile but cuts each string to kMaxValueLength characters;
 * ReadInteger and ReadBool call the virtual ReadString, so they pass through the cut too.
 */
#include "base/my_ini_file.h"

#include <QFileInfo>

TMyIniFile::TMyIniFile(const QString& fileName)
    : TIniFile(fileName.isEmpty() ? fileName : QFileInfo(fileName).absoluteFilePath()) {}

QString TMyIniFile::ReadString(const QString& section, const QString& key,
                               const QString& defaultValue) const {
  QString value = TIniFile::ReadString(section, key, defaultValue);
  if (value.size() > kMaxValueLength) value.truncate(kMaxValueLength);
  return value;
}
