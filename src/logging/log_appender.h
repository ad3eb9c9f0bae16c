#pragma once
// Base of every log appender: a level threshold and one abstract Append, which
// receives the already tagged text. Appenders are owned by whoever created them;
// loggers only point at them.
#include <QString>

#include "logging/log_level.h"

class TLogAppender {
 public:
  virtual ~TLogAppender() = default;
  virtual void Append(const QString& text) = 0;

  TLogLevel Level() const { return FLevel; }
  void SetDebugLevel() { FLevel = TLogLevel::Debug; }
  void SetInfoLevel() { FLevel = TLogLevel::Info; }
  void SetErrorLevel() { FLevel = TLogLevel::Error; }

 protected:
  TLogLevel FLevel = TLogLevel::Debug;
};
