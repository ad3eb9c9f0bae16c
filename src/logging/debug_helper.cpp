/*
 * Reads and clears the debug log's text by delegating to the shared memory appender.
 */
#include "logging/debug_helper.h"

#include "logging/log_registry.h"
#include "logging/memory_log_appender.h"

QString TDebugHelper::GetLog() {
  return detail::DebugLogAppender().GetText();
}

void TDebugHelper::ClearLog() {
  detail::DebugLogAppender().Clear();
}
