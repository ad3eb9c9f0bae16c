#include "batch/std_err_log_appender.h"

#include <cstdio>

void TStdErrLogAppender::Append(const QString& text) {
  const QByteArray line = text.toLocal8Bit();
  std::fprintf(stderr, "%s\n", line.constData());
  std::fflush(stderr);
}
