/*
 * Connects a converter status to this outputer's virtual handlers and overwrites any callbacks
 * already set on the status.
 */
#include "engine/run/convert_outputer.h"

#include "engine/convert/convert_status.h"

void TConvertOutputer::Attach() {
  if (!FStatus) return;
  // Each lambda captures this, so the outputer must outlive any event the status raises.
  FStatus->OnError = [this](TConvertStatus& status) { OnError(status); };
  FStatus->OnMessage = [this](TConvertStatus& status) { OnMessage(status); };
  FStatus->OnStart = [this](TConvertStatus& status) { OnStart(status); };
  FStatus->OnEnd = [this](TConvertStatus& status) { OnEnd(status); };
  FStatus->OnProgress = [this](TConvertStatus& status) { OnProgress(status); };
}
