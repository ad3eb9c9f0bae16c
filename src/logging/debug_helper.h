#pragma once
// The debug log: a memory appender on "Global" with threshold debug, kept text
// limited to 524,288 characters (trimmed on every 1,001st append). It exists
// from the first use of the logger registry to the end of the process. The "Log"
// window of the main form and the exception report read it.
#include <QString>

class TDebugHelper {
 public:
  static QString GetLog();
  static void ClearLog();
};
