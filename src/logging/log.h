#pragma once
// The process-wide logger registry. Loggers are created on first request, live
// until the process ends and are found by name without regard to letter case.
// The registry attaches the debug log (TDebugHelper) to "Global" when it is
// created, so the debug log holds everything logged there from the first line.
#include <QString>

class TLogger;

class TLog {
 public:
  static TLogger& GetLogger(const QString& name);
  static TLogger& GetLogger();  // "Global"
};
