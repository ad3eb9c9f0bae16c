#pragma once
// TDBImportSettings: the default field type for table creation (periphery). Read
// once at start-up from config.ini, section "DBImport", key "DefaultFieldType"
// (default empty).
#include <QString>

class TDBImportSettings {
 public:
  static void Load();
  static void LoadFromFile(const QString& iniFileName);
  static QString DefaultFieldType() { return FDefaultFieldType; }
  static void SetDefaultFieldType(const QString& type) { FDefaultFieldType = type; }

 private:
  static inline QString FDefaultFieldType;
};
