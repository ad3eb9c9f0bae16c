/*
 * Reads the row fetch size from an INI file into one static value shared by every reader, which
 * readers take through FetchRows. When the DBRead section gives exactly the default, the Unload
 * section is read instead.
 */
#include "db/db_read_settings.h"

#include <QSettings>

#include "base/app_folders.h"

namespace {

int ReadInteger(QSettings& ini, const QString& key, int defaultValue) {
  bool ok = false;
  // The text is trimmed and then converted. An empty, missing or non-numeric value leaves ok false
  // and yields defaultValue.
  const int value = ini.value(key).toString().trimmed().toInt(&ok);
  return ok ? value : defaultValue;
}

}  // namespace

void TDBReadSettings::Load() {
  LoadFromFile(GetConfigIniFileName());
}

void TDBReadSettings::LoadFromFile(const QString& iniFileName) {
  QSettings ini(iniFileName, QSettings::IniFormat);
  int rows = ReadInteger(ini, QStringLiteral("DBRead/ReadBuffer"), kDefaultReadBuffer);
  if (rows == kDefaultReadBuffer)
    rows = ReadInteger(ini, QStringLiteral("Unload/ReadBuffer"), kDefaultReadBuffer);
  FReadBuffer = rows;
}

int TDBReadSettings::ReadBuffer() {
  return FReadBuffer;
}

void TDBReadSettings::SetReadBuffer(int rows) {
  FReadBuffer = rows;
}

int TDBReadSettings::FetchRows() {
  // For example, 0 or 70000 gives 50, while 1000 passes as it is.
  return FReadBuffer < 1 || FReadBuffer > 65535 ? kDefaultReadBuffer : FReadBuffer;
}
