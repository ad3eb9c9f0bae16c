#pragma once
// Each selected source item into a destination of its own. The item list is
// shared by a source column model (which items) and a destination column model
// (their destination names), both made by the factory for the source and the
// destination kind and persisted in that order.
#include <memory>

#include "engine/models/item_map_dest_column_options.h"
#include "engine/models/item_map_options.h"
#include "engine/models/item_map_source_column_options.h"

class IOptionModelFactory;
class TConvertTypeOptions;

class TNToNItemMapOptions : public TItemMapOptions {
 public:
  TNToNItemMapOptions(IOptionModelFactory& factory, const TConvertTypeOptions& convertType);
  ~TNToNItemMapOptions() override;

  const TIniFields& Fields() const override;
  bool SameAs(const TDataConvertModel& other) const override;
  // The number of selected items.
  int ItemCount() const override;
  // Selects the index-th selected source item and points the destination at its
  // destination; "To Be Created" (any letter case) takes the name the source set
  // proposes. Raises "TNToNItemMapOptions.GetOriginIndex(" + index + ")" when
  // fewer items are selected.
  void ConfigOne(int index) override;

  TItemMapItems& Items() { return FItems; }
  const TItemMapItems& Items() const { return FItems; }
  TItemMapSourceColumnOptions& SourceColumns() const { return *FSourceColumns; }
  TItemMapDestColumnOptions& DestColumns() const { return *FDestColumns; }

 private:
  int GetOriginIndex(int index) const;

  TItemMapItems FItems;
  std::unique_ptr<TItemMapSourceColumnOptions> FSourceColumns;
  std::unique_ptr<TItemMapDestColumnOptions> FDestColumns;
};
