#pragma once
// A named logger: formats a message with its level tag and hands it to every
// attached appender whose threshold the level reaches, in the order they were
// added. An appender that raises does not stop the others: every appender
// gets the message, then the first failure propagates to the caller. The
// logger does not own its appenders; an owner that releases one must
// remove it first (RemoveAppender), after which it receives nothing.
#include <QString>
#include <vector>

#include "logging/log_appender.h"

class TLogger {
 public:
  TLogger() = default;
  TLogger(const TLogger&) = delete;
  TLogger& operator=(const TLogger&) = delete;

  void AddAppender(TLogAppender* appender);
  void RemoveAppender(TLogAppender* appender);

  void Log(int level, const QString& text);
  void Log(TLogLevel level, const QString& text) { Log(int(level), text); }
  void Debug(const QString& text) { Log(TLogLevel::Debug, text); }
  void Info(const QString& text) { Log(TLogLevel::Info, text); }
  void Error(const QString& text) { Log(TLogLevel::Error, text); }

 private:
  std::vector<TLogAppender*> FAppenders;
};
