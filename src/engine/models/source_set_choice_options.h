#pragma once
// The choice of several source items (the tables of a schema) behind an N-item
// source set. Implementations persist the choice and point a source model at
// one chosen item at a time.
#include <QStringList>

#include "engine/models/data_convert_model.h"

class TSourceOptions;

class TSourceSetChoiceOptions : public TDataConvertModel {
 public:
  virtual QString GetFirstItemName() const = 0;
  virtual int GetItemCount() const = 0;
  // Points the source options at chosen item `index`.
  virtual void ApplyItem(TSourceOptions& sourceOptions, int index) = 0;
  // Position of a chosen item; -1 when it is not chosen.
  virtual int IndexOfItem(const QString& name) const = 0;
  virtual QStringList GetItems() const = 0;
  // The set-level description (the schema of a table set).
  virtual QString GetSetDescription() const = 0;
  // The destination item name proposed for a source item; the name itself here.
  virtual QString GetDestItemName(const QString& sourceItemName) const { return sourceItemName; }
};
