#pragma once
// The outputer of log files (command-line runs and the session's log file):
// errors and messages as lines, and after each item its source, destination and
// "N records    Elapsed: hh:mm:ss" with the count of rows that could not be
// converted, followed by the item's data notes when it has any.
#include "engine/run/convert_outputer.h"

class TLogConvertOutputer : public TConvertOutputer {
 public:
  void OnError(TConvertStatus& status) override;
  void OnMessage(TConvertStatus& status) override;
  void OnStart(TConvertStatus&) override {}
  void OnEnd(TConvertStatus& status) override;
  void OnProgress(TConvertStatus&) override {}
};
