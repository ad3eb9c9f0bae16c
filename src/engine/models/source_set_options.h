#pragma once
// The source side of a session: one source model (owned, made by the session
// object factory for the source kind) and the way items are chosen.
#include <memory>

#include "engine/models/data_convert_model.h"
#include "engine/models/source_options.h"

class IOptionModelFactory;

class TSourceSetOptions : public TDataConvertModel {
 public:
  // The source options are made by the factory for `sourceType` at once.
  TSourceSetOptions(IOptionModelFactory& factory, const QString& sourceType);
  ~TSourceSetOptions() override;

  // Points the source options at item `index`.
  virtual void SelectItem(int index) = 0;
  virtual int ItemCount() const = 0;
  virtual QString GetSourceDescription() const = 0;

  const QString& GetSourceType() const { return FSourceType; }
  TSourceOptions& SourceOptions() const { return *FSourceOptions; }

 protected:
  QString FSourceType;
  std::unique_ptr<TSourceOptions> FSourceOptions;
};
