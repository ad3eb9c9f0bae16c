/*
 * Writes each message to the named file through AppendLogLine, and turns an EInOutError into an
 * Exception that carries the path and the system's error text.
 */
#include "logging/file_log_appender.h"

#include <cstring>

#include "base/exception.h"
#include "logging/append_log_line.h"

void TFileLogAppender::Append(const QString& text) {
  if (FFileName.isEmpty()) return;
  try {
    AppendLogLine(FFileName, text);
  } catch (const EInOutError& error) {
    throw Exception(QStringLiteral("Can not write log file ") + FFileName + QStringLiteral(": ") +
                    QString::fromLocal8Bit(std::strerror(error.Code())));
  }
}
