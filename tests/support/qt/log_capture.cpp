/*
 * Captures log output for tests. A TLogCapture adds itself as an appender to the named logger when
 * built and removes itself when destroyed, keeping each text it receives in Lines.
 * ReadLogFileLines turns a log file back into its entries.
 */
#include "log_capture.h"

#include <QFile>
#include <QRegularExpression>

#include "logging/log.h"
#include "logging/logger.h"

namespace testsupport {

TLogCapture::TLogCapture(const QString& loggerName) : FLoggerName(loggerName) {
  TLog::GetLogger(FLoggerName).AddAppender(this);
}

TLogCapture::~TLogCapture() {
  TLog::GetLogger(FLoggerName).RemoveAppender(this);
}

// Each tag is matched as a prefix and then cut off, so "[info]\tstarted" with tag "[info]\t" gives
// "started"; lines with other tags are skipped.
QStringList TLogCapture::LinesTagged(const QString& tag) const {
  QStringList result;
  for (const QString& line : Lines)
    if (line.startsWith(tag)) result.append(line.mid(tag.size()));
  return result;
}

QStringList ReadLogFileLines(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QString text = QString::fromUtf8(file.readAll());
  static const QRegularExpression stamp(
      QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3}\\] "));
  QStringList lines;
  // Entries are separated by CRLF; a text may itself contain CRLF, so an entry
  // is a stamped line followed by any unstamped ones.
  QStringList parts = text.split(QStringLiteral("\r\n"));
  // A file that ends in CRLF leaves an empty last part, which is no entry. Unstamped lines before
  // the first stamped one are dropped.
  if (!parts.isEmpty() && parts.constLast().isEmpty()) parts.removeLast();
  for (const QString& line : parts) {
    const QRegularExpressionMatch match = stamp.match(line);
    if (match.hasMatch())
      lines.append(line.mid(match.capturedLength()));
    else if (!lines.isEmpty())
      lines.last() += QStringLiteral("\r\n") + line;
  }
  return lines;
}

}  // namespace testsupport
