/*
 * Fills and reads the item list shared with the item map; both do nothing without a list, and
 * comparison checks only the class.
 */
#include "engine/models/item_map_source_column_options.h"

void TItemMapSourceColumnOptions::SetItemNames(const QStringList& names) {
  if (!FItems) return;
  // Earlier selections and destination names are discarded.
  FItems->clear();
  for (const QString& name : names) FItems->append(TItemMapItem{true, name, QString()});
}

QStringList TItemMapSourceColumnOptions::GetSelectedNames() const {
  QStringList names;
  if (FItems)
    for (const TItemMapItem& item : *FItems)
      if (item.Selected) names.append(item.SourceName);
  return names;
}

bool TItemMapSourceColumnOptions::SameAs(const TDataConvertModel& other) const {
  return typeid(*this) == typeid(other);
}
