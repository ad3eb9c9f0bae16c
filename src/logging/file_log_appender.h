#pragma once
#include "logging/log_appender.h"

// Appends every message it receives as one line to its file (AppendLogLine).
// With an empty file name it accepts messages and writes nothing. A line that
// cannot be written raises "Can not write log file " + path + ": " + the
// system's reason.
class TFileLogAppender : public TLogAppender {
 public:
  explicit TFileLogAppender(QString fileName) : FFileName(std::move(fileName)) {}
  void Append(const QString& text) override;
  const QString& FileName() const { return FFileName; }

 private:
  QString FFileName;
};
