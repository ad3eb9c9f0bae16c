/*
 * Drives one source model across the items of a set: the choice model lists the items and points
 * the source at one of them, and this class decides when the source's own keys and column
 * selection count. The choice and the source are saved and compared as parts of the table, in that
 * order.
 */
#include "engine/models/n_item_source_set_options.h"

#include "base/ini_file.h"
#include "engine/models/option_model_factory.h"

const TIniFields& TNItemSourceSetOptions::Fields() const {
  static const TIniFields fields = TIniFieldsOf<TNItemSourceSetOptions>()
                                       .Part(&TNItemSourceSetOptions::FChoice)
                                       .Part(&TNItemSourceSetOptions::FSourceOptions);
  return fields;
}

TNItemSourceSetOptions::TNItemSourceSetOptions(IOptionModelFactory& factory,
                                               const QString& itemKind, const QString& setType)
    : TSourceSetOptions(factory, itemKind),
      FSetType(setType),
      FChoice(factory.NewSourceSetChoiceOptions(itemKind)) {
  FSourceOptions->SetSetType(setType);
}

TNItemSourceSetOptions::~TNItemSourceSetOptions() = default;

void TNItemSourceSetOptions::LoadFromIni(const TIniFile& ini, const QString& section) {
  FChoice->LoadFromIni(ini, section);
  // The text test looks at the whole file, not just this section.
  if (FSetType == kSetTypeNTo1 ||
      (FSetType == kSetTypeNToN && ini.Text().contains(QStringLiteral("MapColumns="))))
    FSourceOptions->LoadFromIni(ini, section);
  // Set after loading so the source starts on the first chosen item even when its own keys were
  // skipped.
  FSourceOptions->SetItemName(FChoice->GetFirstItemName());
  FSourceOptions->Refresh();
}

void TNItemSourceSetOptions::Refresh() {
  FChoice->Refresh();
}

void TNItemSourceSetOptions::SelectItem(int index) {
  FChoice->ApplyItem(*FSourceOptions, index);
  // Without MapColumns, a per-item set drops any column selection left from loading or from the
  // previous item.
  if (FSetType == kSetTypeNToN && !FSourceOptions->GetMapColumns())
    FSourceOptions->ClearSelection();
  FSourceOptions->Refresh();
}

int TNItemSourceSetOptions::ItemCount() const {
  return FChoice->GetItemCount();
}

QString TNItemSourceSetOptions::GetSourceDescription() const {
  return FChoice->GetSetDescription();
}

QStringList TNItemSourceSetOptions::GetItems() const {
  return FChoice->GetItems();
}

int TNItemSourceSetOptions::IndexOfItem(const QString& name) const {
  return FChoice->IndexOfItem(name);
}

QString TNItemSourceSetOptions::GetDestItemName(const QString& sourceItemName) const {
  return FChoice->GetDestItemName(sourceItemName);
}
