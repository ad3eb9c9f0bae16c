#pragma once
// A source of several items of one kind (the tables of a table set), chosen
// through a set-choice model made by the factory for the item kind. The source
// options are pointed at one chosen item at a time.
//
// Set types: "SetTypeNTo1" (all items into one destination) and "SetTypeNToN"
// (one destination per item). An N-to-N set keeps a column selection only when
// MapColumns is set, and loads the source options only from a file that holds
// "MapColumns=" somewhere.
#include "engine/models/source_set_choice_options.h"
#include "engine/models/source_set_options.h"

class TNItemSourceSetOptions : public TSourceSetOptions {
 public:
  static inline const QString kSetTypeNTo1 = QStringLiteral("SetTypeNTo1");
  static inline const QString kSetTypeNToN = QStringLiteral("SetTypeNToN");

  TNItemSourceSetOptions(IOptionModelFactory& factory, const QString& itemKind,
                         const QString& setType);
  ~TNItemSourceSetOptions() override;

  const TIniFields& Fields() const override;
  // Reads the choice; the source only for a set into one sheet, or a set into many whose file has
  // source keys; then points the source at the first item and refreshes it.
  void LoadFromIni(const TIniFile& ini, const QString& section) override;
  void Refresh() override;
  void SelectItem(int index) override;
  int ItemCount() const override;
  QString GetSourceDescription() const override;

  QStringList GetItems() const;
  int IndexOfItem(const QString& name) const;
  QString GetDestItemName(const QString& sourceItemName) const;

  const QString& GetSetType() const { return FSetType; }
  TSourceSetChoiceOptions& Choice() const { return *FChoice; }

 private:
  QString FSetType;
  std::unique_ptr<TSourceSetChoiceOptions> FChoice;
};
