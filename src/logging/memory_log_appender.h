#pragma once
#include <QStringList>

#include "logging/log_appender.h"

// Keeps timestamped lines in memory. With a maximum length set, the kept text is
// trimmed to that length (prefixed with "......") on every 1,001st append, so the
// common append costs one list insertion and the text may overshoot in between.
class TMemoryLogAppender : public TLogAppender {
 public:
  void Append(const QString& text) override;
  QString GetText() const;
  void Clear();

  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int maxLength) { FMaxLength = maxLength; }

 private:
  void CheckSize();

  QStringList FLines;
  int FAddCount = 0;
  int FMaxLength = 0;
};
