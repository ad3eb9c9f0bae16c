#pragma once
// Runs a whole session (not owned) and reports through an outputer (not owned).
#include "base/object.h"

class TConvertSession;
class TOutputer;

class TSessionExecutor : public TObject {
 public:
  virtual void SetSession(TConvertSession* session) { FSession = session; }
  // True when the run got through its item loop.
  virtual bool Execute() = 0;
  virtual void Stop() = 0;
  void SetOutputer(TOutputer* outputer) { FOutputer = outputer; }

  TConvertSession* Session() const { return FSession; }
  TOutputer* Outputer() const { return FOutputer; }

 protected:
  TConvertSession* FSession = nullptr;
  TOutputer* FOutputer = nullptr;
};
