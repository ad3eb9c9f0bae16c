#include "logging/file_log_appender.h"

#include "logging/append_log_line.h"

void TFileLogAppender::Append(const QString& text) {
  if (!FFileName.isEmpty()) AppendLogLine(FFileName, text);
}
