#pragma once
// The process-wide logger registry. Loggers are created on first request, live
// until the process ends and are found by name without regard to letter case.
#include <QString>

class TLogger;

class TLog {
 public:
  static TLogger& GetLogger(const QString& name);
  static TLogger& GetLogger();  // "Global"
};
