#pragma once
// TAppSettings: "NotShowLaunch" in the program's settings (QSettings, organization
// "Corvanta", application "Tarvelo"; on Windows the registry key
// "Software\Corvanta\Tarvelo"). The text "-1" means true, "0" false. Read once at start-up; a
// missing value reads as false and is created empty. ShowLaunch is its negation:
// whether the start dialog opens at launch; the dialog's check box
// writes the value back with SetNotShowLaunch.
#include <QString>

#include "base/app_folders.h"

class TAppSettings {
 public:
  static inline const QString kOrganization = kSettingsOrganization;
  static inline const QString kApplication = kSettingsApplication;

  static void Load();
  static bool NotShowLaunch() { return FNotShowLaunch; }
  static bool ShowLaunch() { return !FNotShowLaunch; }
  static void SetNotShowLaunch(bool value);  // writes "-1" or "0"

  // A boolean as older settings store it: "-1"/"0", any integer (non-zero true),
  // "true"/"false" in any case; anything else (also empty) reads as false.
  static bool ReadBoolText(const QString& text);
  static QString BoolText(bool value);  // "-1" or "0"

 private:
  static inline bool FNotShowLaunch = false;
};
