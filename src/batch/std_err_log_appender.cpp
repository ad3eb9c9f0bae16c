#include "batch/std_err_log_appender.h"

#include <cstdio>

#include "batch/terminal_progress.h"

void TStdErrLogAppender::Append(const QString& text) {
  // An error stands on a line of its own, not on the progress line.
  TTerminalProgress::ClearActiveLine();
  const QByteArray line = text.toLocal8Bit();
  std::fprintf(stderr, "%s\n", line.constData());
  std::fflush(stderr);
}
