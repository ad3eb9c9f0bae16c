/*
 * Loads the read, import and application settings, in that order.
 */
#include "app/load_time_settings.h"

#include "app/app_settings.h"
#include "app/db_import_settings.h"
#include "db/db_read_settings.h"

void LoadStartupSettings() {
  TDBReadSettings::Load();
  TDBImportSettings::Load();
  TAppSettings::Load();
}
