/*
 * Stores handlers in the order they are added, each in a wrapper the map owns. Lookup scans from
 * the start and stops at the first key that matches without regard to case.
 */
#include "ui/framework/notify_event_map.h"

void TNotifyEventMap::Add(const QString& key, TNotifyEvent event) {
  FEntries.emplace_back(key, std::make_unique<TNotifyEventWrapper>(std::move(event)));
}

const TNotifyEventWrapper* TNotifyEventMap::Find(const QString& key) const {
  for (const auto& [entryKey, wrapper] : FEntries)
    if (entryKey.compare(key, Qt::CaseInsensitive) == 0) return wrapper.get();
  return nullptr;
}
