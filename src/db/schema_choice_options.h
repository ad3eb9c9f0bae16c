#pragma once
// TSchemaChoiceOptions: the tables chosen from one schema for a table set.
// Keys: the schema model's, then the items model's ("SelectedItems"), in one
// section. Points a table source at one chosen table at a time.
#include <memory>

#include "db/source_items_options.h"
#include "db/source_schema_options.h"
#include "engine/models/source_set_choice_options.h"

class TDBObjectFactory;

class TSchemaChoiceOptions : public TSourceSetChoiceOptions {
 public:
  TSchemaChoiceOptions();
  explicit TSchemaChoiceOptions(TDBObjectFactory* factory);
  ~TSchemaChoiceOptions() override;

  const TIniFields& Fields() const override;

  QString GetFirstItemName() const override;
  int GetItemCount() const override { return int(FItemsOptions->FItems.size()); }
  // The table source takes the schema and then the item's name.
  void ApplyItem(TSourceOptions& sourceOptions, int index) override;
  int IndexOfItem(const QString& name) const override;
  QStringList GetItems() const override { return FItemsOptions->FItems; }
  // The schema; the connection's database name when the schema is empty.
  QString GetSetDescription() const override;

  TSourceSchemaOptions& SchemaOptions() const { return *FSchemaOptions; }
  TSourceItemsOptions& ItemsOptions() const { return *FItemsOptions; }

 private:
  TDBObjectFactory* FDBObjectFactory = nullptr;
  std::unique_ptr<TSourceSchemaOptions> FSchemaOptions;
  std::unique_ptr<TSourceItemsOptions> FItemsOptions;
};
