#include "logging/append_log_line.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <mutex>

#include "base/exception.h"
#include "logging/log_timestamp.h"

namespace {

std::mutex& LogFileLock() {
  static std::mutex lock;
  return lock;
}

// Opened and closed for every line so that the log survives a crash and can be
// read while the program runs.
void WriteLine(const QString& fileName, const QByteArray& line) {
  std::FILE* file = std::fopen(QFile::encodeName(fileName).constData(), "ab");
  if (!file) throw EInOutError(errno);
  const size_t written = std::fwrite(line.constData(), 1, size_t(line.size()), file);
  const int writeError = written == size_t(line.size()) ? 0 : (errno ? errno : EIO);
  if (std::fclose(file) != 0 && writeError == 0) throw EInOutError(errno);
  if (writeError != 0) throw EInOutError(writeError);
}

}  // namespace

void AppendLogLine(const QString& fileName, const QString& text) {
  if (fileName.isEmpty()) return;
  const QByteArray line =
      (QStringLiteral("[") + LogTimestamp() + QStringLiteral("] ") + text + QStringLiteral("\r\n"))
          .toUtf8();
  std::lock_guard<std::mutex> guard(LogFileLock());
  WriteLine(fileName, line);
}
