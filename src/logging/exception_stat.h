#pragma once
// The error monitor: a memory appender on "Global" with threshold
// error and kept text limited to 1,024 characters. It exists only during an
// interactive run: TApp::StartLogging calls Start, StopLogging calls Stop; from
// then on it receives nothing and HasErrors is false. The session executor calls
// ShowErrors after a run.
#include <QString>

class TExceptionStat {
 public:
  static void Start();  // creates the monitor and attaches it (again) to "Global"
  static void Stop();   // detaches and releases it
  static bool IsActive();

  // True when the monitor exists and holds any text.
  static bool HasErrors();
  static void ClearErrors();
  static QString GetErrors();  // the kept text; empty without a monitor
  // When HasErrors: shows the exception report dialog with the message, then clears.
  static void ShowErrors(const QString& message);
};
