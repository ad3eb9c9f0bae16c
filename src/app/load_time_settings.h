#pragma once
// Reads the three load-time settings (TDBReadSettings, TDBImportSettings,
// TAppSettings) once; the main body calls it before the application object runs.
// Reading config.ini creates the data folder "Tarvelo" when missing, so this
// raises "Cannot create ..." when that folder cannot be created.
void LoadStartupSettings();
