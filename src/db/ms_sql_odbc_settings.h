#pragma once
// How SQL Server connections reach their ODBC driver: config.ini of the data
// folder, section "MsSql": "Driver" (default "FreeTDS"), "TDS_Version" (default
// "7.4"), "ExtraAttributes" (further "name=value;" pairs, default none) and
// "LoginTimeout" (seconds a login may wait for the server's answer, default 15;
// 0 waits forever; a text that is not a whole number keeps the default). Read
// at every connect, so an edited config.ini takes effect without a restart.
#include <QString>

#include "db/odbc_connection_string.h"

TOdbcSettings LoadMsSqlOdbcSettings(const QString& iniFileName);
TOdbcSettings LoadMsSqlOdbcSettings();  // config.ini of the data folder
