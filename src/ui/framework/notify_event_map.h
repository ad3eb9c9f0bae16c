#pragma once
// Saved event handlers of a view, by key "component name.event name"
// ("cbbConvertRows.OnChange"). Adding never replaces: a key may be stored
// several times, and Find returns the first entry under it (keys compared
// without regard to letter case). The map owns its wrappers.
#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "ui/framework/control_events.h"

class TNotifyEventWrapper {
 public:
  explicit TNotifyEventWrapper(TNotifyEvent event) : FEvent(std::move(event)) {}
  const TNotifyEvent& Event() const { return FEvent; }

 private:
  TNotifyEvent FEvent;
};

class TNotifyEventMap {
 public:
  void Add(const QString& key, TNotifyEvent event);
  // The first wrapper stored under the key; null when there is none.
  const TNotifyEventWrapper* Find(const QString& key) const;
  int Count() const { return int(FEntries.size()); }
  void Clear() { FEntries.clear(); }

 private:
  std::vector<std::pair<QString, std::unique_ptr<TNotifyEventWrapper>>> FEntries;
};
