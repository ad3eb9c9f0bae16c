#include "logging/log.h"

#include <map>
#include <memory>
#include <mutex>

#include "base/rtti_util.h"
#include "logging/log_registry.h"
#include "logging/logger.h"
#include "logging/memory_log_appender.h"

namespace {

constexpr int kDebugLogMaxLength = 524288;

// The registry and the debug log are created together on first use, so the debug
// log exists before anything logs. They are never destroyed: objects that log from
// their destructors during process exit still find a live logger.
struct TRegistry {
  TMemoryLogAppender debugLog;
  std::mutex lock;
  std::map<QString, std::unique_ptr<TLogger>> loggers;

  TRegistry() {
    debugLog.SetMaxLength(kDebugLogMaxLength);
    debugLog.SetDebugLevel();
    Find(QStringLiteral("Global")).AddAppender(&debugLog);
  }

  TLogger& Find(const QString& name) {
    const QString key = name.toLower();
    auto it = loggers.find(key);
    if (it == loggers.end()) it = loggers.emplace(key, std::make_unique<TLogger>()).first;
    return *it->second;
  }
};

TRegistry& Registry() {
  static TRegistry* registry = new TRegistry;
  return *registry;
}

// The base library cannot include logging; its failed lookups of classes by name
// are logged through this hook. It is set while the process starts, from the
// object file that every program that logs links, so a failed lookup is on
// "Global" (and in the debug log) as it was when the base logged it itself.
[[maybe_unused]] const bool kRttiFailureLogSet = [] {
  TRttiUtil::SetFailureLog([](const QString& message) { TLog::GetLogger().Error(message); });
  return true;
}();

}  // namespace

TMemoryLogAppender& detail::DebugLogAppender() {
  return Registry().debugLog;
}

TLogger& TLog::GetLogger(const QString& name) {
  TRegistry& registry = Registry();
  std::lock_guard<std::mutex> guard(registry.lock);
  return registry.Find(name);
}

TLogger& TLog::GetLogger() {
  return GetLogger(QStringLiteral("Global"));
}
