/*
 * Sends each line to the log file, or nowhere when no log file is set.
 */
#include "engine/run/outputer.h"

#include "logging/append_log_line.h"

void TOutputer::Output(const QString& text) {
  if (!FLogFile.isEmpty()) AppendLogLine(FLogFile, text);
}
