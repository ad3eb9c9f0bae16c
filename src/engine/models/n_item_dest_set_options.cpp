#include "engine/models/n_item_dest_set_options.h"

#include "engine/models/option_model_factory.h"

TNItemDestSetOptions::TNItemDestSetOptions(IOptionModelFactory& factory,
                                           const QString& destItemKind)
    : TDestSetOptions(factory, destItemKind),
      FContainOptions(factory.NewDestSetContainOptions(destItemKind)) {}

TNItemDestSetOptions::~TNItemDestSetOptions() = default;

void TNItemDestSetOptions::SaveToIni(TIniFile& ini, const QString& section) {
  FContainOptions->SaveToIni(ini, section);
}

void TNItemDestSetOptions::LoadFromIni(const TIniFile& ini, const QString& section) {
  FContainOptions->LoadFromIni(ini, section);
}

bool TNItemDestSetOptions::SameAs(const TDataConvertModel& other) const {
  const auto* that = dynamic_cast<const TNItemDestSetOptions*>(&other);
  return that && FContainOptions->SameAs(*that->FContainOptions);
}

void TNItemDestSetOptions::Refresh() {
  FContainOptions->Refresh();
}

void TNItemDestSetOptions::SetItems(const QStringList& itemNames) {
  FContainOptions->ApplyToItem(*FDestOptions, itemNames);
  FDestOptions->Refresh();
}

QString TNItemDestSetOptions::GetDestDescription() const {
  return FContainOptions->GetDestDescription();
}
