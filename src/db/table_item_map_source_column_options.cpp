/*
 * Takes the table names from the first of three keys that yields a non-empty list and passes them
 * to SetItemNames.
 */
#include "db/table_item_map_source_column_options.h"

#include "base/ini_file.h"
#include "db/source_items_options.h"

void TTableItemMapSourceColumnOptions::LoadFromIni(const TIniFile& ini, const QString& section) {
  QStringList names;
  for (const char* key : {"SelectedItems", "SelectedTables", "Tables"}) {
    names = FromDelimitedText(ini.ReadString(section, QLatin1String(key), QString()));
    if (!names.isEmpty()) break;
  }
  SetItemNames(names);
}
