#pragma once
// The error limit of an item (rejected rows allowed before it stops; 0 or less
// means no limit) and the log file of a run.
#include "engine/models/data_convert_model.h"

class TConvertMiscOptions : public TDataConvertModel {
 public:
  static constexpr int kDefaultErrorsToAllow = 50;

  const TIniFields& Fields() const override;

  int GetErrorsToAllow() const { return FErrorsToAllow; }
  void SetErrorsToAllow(int value) { FErrorsToAllow = value; }
  const QString& GetLogFile() const { return FLogFile; }
  void SetLogFile(const QString& value) { FLogFile = value; }

 private:
  int FErrorsToAllow = kDefaultErrorsToAllow;
  QString FLogFile;
};
