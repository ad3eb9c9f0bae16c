/*
 * Index 0 of three items is first only and index 2 is last only (2 + 1 == 3); a single item is
 * both. Both sets must be bound before ConfigOne.
 */
#include "engine/models/n_to_1_item_map_options.h"

#include "engine/models/dest_set_options.h"
#include "engine/models/source_set_options.h"

bool TNTo1ItemMapOptions::SameAs(const TDataConvertModel& other) const {
  return dynamic_cast<const TNTo1ItemMapOptions*>(&other) != nullptr;
}

void TNTo1ItemMapOptions::ConfigOne(int index) {
  FSourceSet->SelectItem(index);
  TDestOptions& dest = FDestSet->DestOptions();
  dest.SetAppendMode(true);
  dest.SetFirstItem(index == 0);
  dest.SetLastItem(index + 1 == ItemCount());
}
