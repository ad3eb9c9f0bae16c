#pragma once
// Writes every message it receives as one line to standard error. The
// command-line run attaches one at error level, so a run without a log file
// still says why it failed; successful runs write nothing here.
#include "logging/log_appender.h"

class TStdErrLogAppender : public TLogAppender {
 public:
  TStdErrLogAppender() { SetErrorLevel(); }
  void Append(const QString& text) override;
};
