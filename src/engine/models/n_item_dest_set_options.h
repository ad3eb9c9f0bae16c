#pragma once
// One destination per item (N to N): a set-container model, made by the factory
// for the destination item kind, is persisted and compared, and configures the
// one destination model before each item.
#include "engine/models/dest_set_contain_options.h"
#include "engine/models/dest_set_options.h"

class TNItemDestSetOptions : public TDestSetOptions {
 public:
  TNItemDestSetOptions(IOptionModelFactory& factory, const QString& destItemKind);
  ~TNItemDestSetOptions() override;

  const TIniFields& Fields() const override;
  void Refresh() override;
  // Lets the container configure the destination, then refreshes the destination.
  void SetItems(const QStringList& itemNames) override;
  QString GetDestDescription() const override;

  TDestSetContainOptions& Container() const { return *FContainOptions; }

 private:
  std::unique_ptr<TDestSetContainOptions> FContainOptions;
};
