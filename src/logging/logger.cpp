#include "logging/logger.h"

#include <algorithm>
#include <exception>

void TLogger::AddAppender(TLogAppender* appender) {
  FAppenders.push_back(appender);
}

void TLogger::RemoveAppender(TLogAppender* appender) {
  FAppenders.erase(std::remove(FAppenders.begin(), FAppenders.end(), appender), FAppenders.end());
}

void TLogger::Log(int level, const QString& text) {
  if (FAppenders.empty()) return;
  const QString tagged = LogLevelTag(level) + text;
  // A copy, so that an appender may detach itself while being called.
  const std::vector<TLogAppender*> appenders = FAppenders;
  // An appender that fails (an unwritable log file) must not keep the message
  // from the others (standard error); its failure reaches the caller afterwards.
  std::exception_ptr failure;
  for (TLogAppender* appender : appenders) {
    if (level < int(appender->Level())) continue;
    try {
      appender->Append(tagged);
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
}
