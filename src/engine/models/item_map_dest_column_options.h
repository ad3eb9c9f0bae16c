#pragma once
// The destination column of the N-to-N item map: the destination name of each
// item and its final form. Works on the item list owned by the item map.
//
// An item without a destination name gets "To Be Created", the placeholder that
// the item map replaces by the name the source set proposes. The base keeps no
// keys of its own and returns names unchanged; file destinations derive from it.
#include "engine/models/data_convert_model.h"
#include "engine/models/item_map_item.h"

class TItemMapDestColumnOptions : public TDataConvertModel {
 public:
  static inline const QString kToBeCreated = QStringLiteral("To Be Created");

  void SetItems(TItemMapItems* items) { FItems = items; }

  // The destination name of the item at `position` in the list.
  virtual QString GetDestName(int position) const;
  // The final form of a destination name; unchanged here. May raise.
  virtual QString MakeDestName(const QString& destName) const { return destName; }
  // Receives the source name of the item at `position` before it is converted.
  virtual void SetSourceName(int position, const QString& sourceName) {}

  void SaveToIni(TIniFile&, const QString&) override {}
  void LoadFromIni(const TIniFile&, const QString&) override {}
  bool SameAs(const TDataConvertModel& other) const override;

 protected:
  TItemMapItems* FItems = nullptr;
};
