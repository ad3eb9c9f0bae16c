/*
 * Owns the N-to-N item list, shares it with its column models, and turns each selected item into a
 * configured source and destination: the item's index among selected items is mapped to a list
 * position, the source is pointed at it, and the settled destination name goes to the destination
 * set.
 */
#include "engine/models/n_to_n_item_map_options.h"

#include "base/exception.h"
#include "engine/models/convert_type_options.h"
#include "engine/models/dest_set_options.h"
#include "engine/models/n_item_source_set_options.h"
#include "engine/models/option_model_factory.h"
#include "logging/log.h"
#include "logging/logger.h"

const TIniFields& TNToNItemMapOptions::Fields() const {
  static const TIniFields fields = TIniFieldsOf<TNToNItemMapOptions>()
                                       .Part(&TNToNItemMapOptions::FSourceColumns)
                                       .Part(&TNToNItemMapOptions::FDestColumns);
  return fields;
}

TNToNItemMapOptions::TNToNItemMapOptions(IOptionModelFactory& factory,
                                         const TConvertTypeOptions& convertType)
    : FSourceColumns(factory.NewItemMapSourceColumnOptions(convertType.GetSourceType())),
      FDestColumns(factory.NewItemMapDestColumnOptions(convertType.GetDestType())) {
  // Both columns point into this object's list and see the same items.
  FSourceColumns->SetItems(&FItems);
  FDestColumns->SetItems(&FItems);
}

TNToNItemMapOptions::~TNToNItemMapOptions() = default;

bool TNToNItemMapOptions::SameAs(const TDataConvertModel& other) const {
  const auto* that = dynamic_cast<const TNToNItemMapOptions*>(&other);
  // Source columns are not compared: their data is the item list, compared directly.
  return that && FItems == that->FItems && FDestColumns->SameAs(*that->FDestColumns);
}

int TNToNItemMapOptions::ItemCount() const {
  return int(std::count_if(FItems.begin(), FItems.end(),
                           [](const TItemMapItem& item) { return item.Selected; }));
}

int TNToNItemMapOptions::GetOriginIndex(int index) const {
  int selected = -1;
  // Selected [no, yes, no, yes] with index 1 gives position 3; an index past the selected count
  // throws.
  for (int position = 0; position < FItems.size(); ++position)
    if (FItems.at(position).Selected && ++selected == index) return position;
  throw Exception(QStringLiteral("TNToNItemMapOptions.GetOriginIndex(%1)").arg(index));
}

void TNToNItemMapOptions::ConfigOne(int index) {
  const int position = GetOriginIndex(index);
  const QString sourceName = FItems.at(position).SourceName;
  QString destName = FDestColumns->GetDestName(position);

  auto* sourceSet = dynamic_cast<TNItemSourceSetOptions*>(FSourceSet);
  if (!sourceSet)
    throw Exception(QStringLiteral("TNToNItemMapOptions: source set is not an item set"));
  sourceSet->SelectItem(sourceSet->IndexOfItem(sourceName));
  // Compared without case, so "to be created" is also replaced by the name the source set
  // proposes.
  if (destName.compare(TItemMapDestColumnOptions::kToBeCreated, Qt::CaseInsensitive) == 0)
    destName = sourceSet->GetDestItemName(sourceName);

  try {
    destName = FDestColumns->MakeDestName(destName);
  } catch (const std::exception& error) {
    const auto* exception = dynamic_cast<const Exception*>(&error);
    TLog::GetLogger().Error(exception ? exception->Message() : QString::fromUtf8(error.what()));
  }
  FItems[position].DestName = destName;
  // The item name is read from the source after SelectItem, so it matches the selected item.
  FDestSet->SetItems({destName, sourceSet->SourceOptions().GetItemName()});
  FDestSet->DestOptions().SetColumnsFromSource(true);
  FDestColumns->SetSourceName(position, sourceName);
}
