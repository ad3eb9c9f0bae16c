#pragma once
// The destination side of a session: one destination model (owned, made by the
// session object factory for the destination kind) and how items reach it.
#include <QStringList>
#include <memory>

#include "engine/models/data_convert_model.h"
#include "engine/models/dest_options.h"

class IOptionModelFactory;

class TDestSetOptions : public TDataConvertModel {
 public:
  TDestSetOptions(IOptionModelFactory& factory, const QString& destType);
  ~TDestSetOptions() override;

  // Configures the destination for the next item (final destination name,
  // source item name).
  virtual void SetItems(const QStringList& itemNames) = 0;
  virtual QString GetDestDescription() const = 0;

  const QString& GetDestType() const { return FDestType; }
  TDestOptions& DestOptions() const { return *FDestOptions; }

 protected:
  QString FDestType;
  std::unique_ptr<TDestOptions> FDestOptions;
};
