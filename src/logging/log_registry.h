#pragma once
// Internal to logging/: the debug memory appender that the logger registry
// attaches to "Global" when the registry is created (TDebugHelper reads it).
class TMemoryLogAppender;

namespace detail {

TMemoryLogAppender& DebugLogAppender();

}  // namespace detail
