/*
 * Reads SQL Server ODBC settings from the MsSql section of an ini file, over the defaults that
 * TOdbcSettings starts with. A missing file returns those defaults untouched. The overload without
 * arguments reads config.ini of the data folder.
 */
#include "db/ms_sql_odbc_settings.h"

#include <QFileInfo>
#include <QSettings>

#include "base/app_folders.h"

TOdbcSettings LoadMsSqlOdbcSettings(const QString& iniFileName) {
  TOdbcSettings settings;
  if (!QFileInfo::exists(iniFileName)) return settings;
  QSettings ini(iniFileName, QSettings::IniFormat);
  ini.beginGroup(QStringLiteral("MsSql"));
  settings.Driver = ini.value(QStringLiteral("Driver"), settings.Driver).toString();
  settings.TdsVersion = ini.value(QStringLiteral("TDS_Version"), settings.TdsVersion).toString();
  settings.ExtraAttributes = ini.value(QStringLiteral("ExtraAttributes")).toString();
  bool ok = false;
  // A negative or non-numeric LoginTimeout keeps the default, while 0 is accepted.
  const int timeout = ini.value(QStringLiteral("LoginTimeout")).toString().trimmed().toInt(&ok);
  if (ok && timeout >= 0) settings.LoginTimeout = timeout;
  return settings;
}

TOdbcSettings LoadMsSqlOdbcSettings() {
  return LoadMsSqlOdbcSettings(GetConfigIniFileName());
}
