#pragma once
// The source column of the N-to-N item map: which source items are listed.
// Works on the item list owned by the item map. Subclasses load the chosen item
// names (the tables of a table set) and hand them to SetItemNames; nothing of
// their own is saved, since the names are the source set's.
#include <QStringList>

#include "engine/models/data_convert_model.h"
#include "engine/models/item_map_item.h"

class TItemMapSourceColumnOptions : public TDataConvertModel {
 public:
  void SetItems(TItemMapItems* items) { FItems = items; }
  // Replaces the list by the names, all selected, without destination names.
  void SetItemNames(const QStringList& names);
  // The names of the selected items, in list order.
  QStringList GetSelectedNames() const;

  void SaveToIni(TIniFile&, const QString&) override {}
  bool SameAs(const TDataConvertModel& other) const override;

 protected:
  TItemMapItems* FItems = nullptr;
};
