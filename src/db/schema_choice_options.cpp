/*
 * Holds one schema and a list of chosen item names, saved together through the combined field
 * table, and hands them to a table source one at a time. GetItemCount and IndexOfItem let a caller
 * walk the list, and ApplyItem sets the schema and then the name on the source for each index.
 */
#include "db/schema_choice_options.h"

#include "base/exception.h"
#include "db/db_dictionary.h"
#include "db/db_global_store.h"
#include "db/db_object_factory.h"
#include "db/table_source_options.h"

const TIniFields& TSchemaChoiceOptions::Fields() const {
  static const TIniFields fields = TIniFieldsOf<TSchemaChoiceOptions>()
                                       .Part(&TSchemaChoiceOptions::FSchemaOptions)
                                       .Part(&TSchemaChoiceOptions::FItemsOptions);
  return fields;
}

TSchemaChoiceOptions::TSchemaChoiceOptions()
    : TSchemaChoiceOptions(TDBGlobalStore::SourceDBObjectFactory) {}

TSchemaChoiceOptions::TSchemaChoiceOptions(TDBObjectFactory* factory)
    : FDBObjectFactory(factory),
      FSchemaOptions(std::make_unique<TSourceSchemaOptions>(factory)),
      FItemsOptions(std::make_unique<TSourceItemsOptions>()) {}

TSchemaChoiceOptions::~TSchemaChoiceOptions() = default;

QString TSchemaChoiceOptions::GetFirstItemName() const {
  // value(0) gives an empty string when no item is chosen, where at(0) would not be allowed.
  return FItemsOptions->FItems.value(0);
}

void TSchemaChoiceOptions::ApplyItem(TSourceOptions& sourceOptions, int index) {
  auto* tableSource = dynamic_cast<TTableSourceOptions*>(&sourceOptions);
  if (!tableSource) throw Exception(QStringLiteral("A table set needs a table source"));
  tableSource->SetSchema(FSchemaOptions->GetSchema());
  // at() requires index within 0..GetItemCount()-1; IndexOfItem returns -1 for an unknown name, so
  // its result must be checked before being passed here.
  tableSource->SetItemName(FItemsOptions->FItems.at(index));
}

int TSchemaChoiceOptions::IndexOfItem(const QString& name) const {
  return int(FItemsOptions->FItems.indexOf(name));
}

QString TSchemaChoiceOptions::GetSetDescription() const {
  if (!FSchemaOptions->GetSchema().isEmpty()) return FSchemaOptions->GetSchema();
  return FDBObjectFactory ? FDBObjectFactory->GetDictionary().GetDatabaseName() : QString();
}
