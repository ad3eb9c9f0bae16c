#pragma once
// An outputer of the row loop: Attach binds the five events of the converter's
// status (not owned) to OnError, OnMessage, OnStart, OnEnd and OnProgress.
#include "engine/run/outputer.h"

class TConvertStatus;

class TConvertOutputer : public TOutputer {
 public:
  void SetStatus(TConvertStatus* status) { FStatus = status; }
  TConvertStatus* Status() const { return FStatus; }

  void Attach() override;
  virtual void OnError(TConvertStatus& status) = 0;
  virtual void OnMessage(TConvertStatus& status) = 0;
  virtual void OnStart(TConvertStatus& status) = 0;
  virtual void OnEnd(TConvertStatus& status) = 0;
  virtual void OnProgress(TConvertStatus& status) = 0;

 protected:
  TConvertStatus* FStatus = nullptr;
};
