#pragma once
// The exception report dialog (periphery) as the core sees it. The dialog is UI,
// so the ui library installs a handler at start-up (RegisterUiClasses); without a
// handler (command-line build, tests) Show only writes a debug line to "Global".
// Callers: construction failure of the application object, TApp::HandleException
// in interactive runs, TExceptionStat::ShowErrors.
#include <QString>
#include <functional>

class TExceptionReport {
 public:
  using THandler = std::function<void(const QString& message)>;

  static void SetHandler(THandler handler);  // an empty handler removes it
  static bool HasHandler();
  static void Show(const QString& message);
};
