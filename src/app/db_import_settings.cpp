/*
 * Reads the default field type from the "DBImport" section of config.ini into the static field; a
 * missing key leaves it empty.
 */
#include "app/db_import_settings.h"

#include <QSettings>

#include "base/app_folders.h"

void TDBImportSettings::Load() {
  LoadFromFile(GetConfigIniFileName());
}

void TDBImportSettings::LoadFromFile(const QString& iniFileName) {
  QSettings ini(iniFileName, QSettings::IniFormat);
  FDefaultFieldType = ini.value(QStringLiteral("DBImport/DefaultFieldType")).toString();
}
