/*
 * With no list, an out-of-range position or an empty name, the placeholder is returned, which the
 * item map later replaces.
 */
#include "engine/models/item_map_dest_column_options.h"

QString TItemMapDestColumnOptions::GetDestName(int position) const {
  if (!FItems || position < 0 || position >= FItems->size()) return kToBeCreated;
  const QString& name = FItems->at(position).DestName;
  return name.isEmpty() ? kToBeCreated : name;
}

bool TItemMapDestColumnOptions::SameAs(const TDataConvertModel& other) const {
  return typeid(*this) == typeid(other);
}
