#pragma once
// Binds the source set and the destination set of a session (neither owned)
// and configures them for each item before it is converted.
#include "engine/models/data_convert_model.h"

class TSourceSetOptions;
class TDestSetOptions;

class TItemMapOptions : public TDataConvertModel {
 public:
  void SetSourceSet(TSourceSetOptions* sourceSet) { FSourceSet = sourceSet; }
  void SetDestSet(TDestSetOptions* destSet) { FDestSet = destSet; }
  TSourceSetOptions* GetSourceSet() const { return FSourceSet; }

  // The source set's item count.
  virtual int ItemCount() const;
  virtual void ConfigOne(int index) = 0;
  virtual void AfterConvertOne(int index) {}

 protected:
  TSourceSetOptions* FSourceSet = nullptr;
  TDestSetOptions* FDestSet = nullptr;
};

// One item: nothing to persist or configure.
class T1To1ItemMapOptions : public TItemMapOptions {
 public:
  void SaveToIni(TIniFile&, const QString&) override {}
  void LoadFromIni(const TIniFile&, const QString&) override {}
  bool SameAs(const TDataConvertModel& other) const override;
  void ConfigOne(int) override {}
};
