/*
 * Manages one static memory appender that collects error-level lines from the "Global" logger.
 * Start replaces any earlier monitor, and Stop detaches the monitor before freeing it, so the
 * logger never points at a freed appender. ShowErrors reports the collected text and then clears
 * it.
 */
#include "logging/exception_stat.h"

#include <memory>

#include "logging/exception_report.h"
#include "logging/log.h"
#include "logging/logger.h"
#include "logging/memory_log_appender.h"

namespace {

constexpr int kErrorMonitorMaxLength = 1024;

std::unique_ptr<TMemoryLogAppender>& Monitor() {
  static std::unique_ptr<TMemoryLogAppender> monitor;
  return monitor;
}

}  // namespace

void TExceptionStat::Start() {
  // Calling Stop first means a repeated Start leaves no old appender attached.
  Stop();
  auto monitor = std::make_unique<TMemoryLogAppender>();
  monitor->SetErrorLevel();
  monitor->SetMaxLength(kErrorMonitorMaxLength);
  // The appender is attached before ownership moves into the static. Moving the unique_ptr keeps
  // the same object, so the logger's pointer stays valid.
  TLog::GetLogger().AddAppender(monitor.get());
  Monitor() = std::move(monitor);
}

void TExceptionStat::Stop() {
  if (!Monitor()) return;
  TLog::GetLogger().RemoveAppender(Monitor().get());
  Monitor().reset();
}

bool TExceptionStat::IsActive() {
  return bool(Monitor());
}

bool TExceptionStat::HasErrors() {
  return Monitor() && !Monitor()->GetText().isEmpty();
}

void TExceptionStat::ClearErrors() {
  if (Monitor()) Monitor()->Clear();
}

QString TExceptionStat::GetErrors() {
  return Monitor() ? Monitor()->GetText() : QString();
}

void TExceptionStat::ShowErrors(const QString& message) {
  if (!HasErrors()) return;
  TExceptionReport::Show(message);
  ClearErrors();
}
