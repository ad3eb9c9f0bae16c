/*
 * Holds timestamped lines in a list. GetText joins them with CRLF, and trimming splits the cut
 * text back into lines.
 */
#include "logging/memory_log_appender.h"

#include "logging/log_timestamp.h"

namespace {
const QString kLineBreak = QStringLiteral("\r\n");
const QString kCutMark = QStringLiteral("......");
}  // namespace

void TMemoryLogAppender::Append(const QString& text) {
  FLines.append(LogTimestamp() + QLatin1Char('\t') + text);
  if (FMaxLength != 0) CheckSize();
}

QString TMemoryLogAppender::GetText() const {
  return FLines.join(kLineBreak);
}

void TMemoryLogAppender::Clear() {
  FLines.clear();
}

void TMemoryLogAppender::CheckSize() {
  // The counter runs from 0 to 1000, so only every 1,001st append since the last check trims. For
  // example, appends 1 to 1,000 only count, and append 1,001 resets the counter and checks the
  // size.
  if (FAddCount < 1000) {
    ++FAddCount;
    return;
  }
  FAddCount = 0;
  const QString all = GetText();
  if (all.size() <= FMaxLength) return;
  // QString::right with a negative count would return the whole text.
  const QString kept = kCutMark + all.right(qMax(0, FMaxLength - int(kCutMark.size())));
  FLines = kept.split(kLineBreak);
}
