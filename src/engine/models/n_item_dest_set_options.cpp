/*
 * Puts a set container in front of the destination model: the container is persisted and compared
 * as a part of this model's table, and each item's names pass through it before the destination
 * refreshes.
 */
#include "engine/models/n_item_dest_set_options.h"

#include "engine/models/option_model_factory.h"

const TIniFields& TNItemDestSetOptions::Fields() const {
  static const TIniFields fields =
      TIniFieldsOf<TNItemDestSetOptions>().Part(&TNItemDestSetOptions::FContainOptions);
  return fields;
}

TNItemDestSetOptions::TNItemDestSetOptions(IOptionModelFactory& factory,
                                           const QString& destItemKind)
    : TDestSetOptions(factory, destItemKind),
      FContainOptions(factory.NewDestSetContainOptions(destItemKind)) {}

TNItemDestSetOptions::~TNItemDestSetOptions() = default;

void TNItemDestSetOptions::Refresh() {
  FContainOptions->Refresh();
}

void TNItemDestSetOptions::SetItems(const QStringList& itemNames) {
  FContainOptions->ApplyToItem(*FDestOptions, itemNames);
  // Refreshed after the container has set up the item, so it derives from the new names.
  FDestOptions->Refresh();
}

QString TNItemDestSetOptions::GetDestDescription() const {
  return FContainOptions->GetDestDescription();
}
