#include "db/table_item_map_source_column_options.h"

#include "db/source_items_options.h"
#include "engine/session/ini_file.h"

void TTableItemMapSourceColumnOptions::LoadFromIni(const TIniFile& ini, const QString& section) {
  QStringList names;
  for (const char* key : {"SelectedItems", "SelectedTables", "Tables"}) {
    names = FromDelimitedText(ini.ReadString(section, QLatin1String(key), QString()));
    if (!names.isEmpty()) break;
  }
  SetItemNames(names);
}
