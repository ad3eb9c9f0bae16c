/*
 * The item count falls back to zero without a source set; a one-to-one map matches any one-to-one
 * map.
 */
#include "engine/models/item_map_options.h"

#include "engine/models/source_set_options.h"

int TItemMapOptions::ItemCount() const {
  return FSourceSet ? FSourceSet->ItemCount() : 0;
}

bool T1To1ItemMapOptions::SameAs(const TDataConvertModel& other) const {
  return dynamic_cast<const T1To1ItemMapOptions*>(&other) != nullptr;
}
