#include "logging/logger.h"

#include <algorithm>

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
  for (TLogAppender* appender : appenders)
    if (level >= int(appender->Level())) appender->Append(tagged);
}
