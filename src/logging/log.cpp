#include "logging/log.h"

#include <map>
#include <memory>

#include "logging/logger.h"

namespace {

std::map<QString, std::unique_ptr<TLogger>>& Registry() {
  static std::map<QString, std::unique_ptr<TLogger>> loggers;
  return loggers;
}

}  // namespace

TLogger& TLog::GetLogger(const QString& name) {
  auto& loggers = Registry();
  const QString key = name.toLower();
  auto it = loggers.find(key);
  if (it == loggers.end()) it = loggers.emplace(key, std::make_unique<TLogger>()).first;
  return *it->second;
}

TLogger& TLog::GetLogger() {
  return GetLogger(QStringLiteral("Global"));
}
