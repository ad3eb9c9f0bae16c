#pragma once
// Collects what a logger passes to its appenders (the tagged text, without the
// timestamp) while the object lives.
#include <QStringList>

#include "logging/log_appender.h"

namespace testsupport {

class TLogCapture : public TLogAppender {
 public:
  explicit TLogCapture(const QString& loggerName = QStringLiteral("Global"));
  ~TLogCapture() override;

  void Append(const QString& text) override { Lines.append(text); }
  // The lines of one level tag ("[debug]\t", "[info]\t", "[error]\t"), tag removed.
  QStringList LinesTagged(const QString& tag) const;
  QStringList Debug() const { return LinesTagged(QStringLiteral("[debug]\t")); }
  QStringList Info() const { return LinesTagged(QStringLiteral("[info]\t")); }
  QStringList Errors() const { return LinesTagged(QStringLiteral("[error]\t")); }

  QStringList Lines;

 private:
  QString FLoggerName;
};

// The lines of a log file written by AppendLogLine, without their "[timestamp] " prefix.
QStringList ReadLogFileLines(const QString& fileName);

}  // namespace testsupport
