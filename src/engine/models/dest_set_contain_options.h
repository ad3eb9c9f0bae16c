#pragma once
// Where the items of an N-to-N destination go (a folder of files, or one file
// with a sheet per item): persisted with the session and applied to the one
// destination model before each item.
#include <QStringList>

#include "engine/models/data_convert_model.h"

class TDestOptions;

class TDestSetContainOptions : public TDataConvertModel {
 public:
  // Configures the item's destination from the pair of names the item map hands
  // over: the item's final destination name, then the source item name.
  virtual void ApplyToItem(TDestOptions& destOptions, const QStringList& itemNames) = 0;
  // The destination text shown and logged (the folder or the file).
  virtual QString GetDestDescription() const = 0;
  // A destination item name from a proposed one: every "\" and "/" becomes "_".
  virtual QString MakeFileName(const QString& itemName) const;
};
