#pragma once
// The interactive run as the core sees it. Core never links QtWidgets, so the ui
// library implements this interface and registers it (RegisterUiClasses) through
// TAppParts::SetGuiRunner. Without a runner (the command-line-only build) an
// interactive start is refused with a message on stderr.
#include <QCoreApplication>
#include <QString>
#include <memory>

class IGuiRunner {
 public:
  virtual ~IGuiRunner() = default;
  // The Qt application object of an interactive run (a QApplication whose event
  // dispatch passes escaping exceptions to TApp::HandleApplicationException).
  // Called once while the application object is constructed, and only when the
  // process has no arguments and no Qt application object exists yet.
  virtual std::unique_ptr<QCoreApplication> NewApplication(int& argc, char** argv) = 0;
  // TQuendry::RunGUI: titles the application, creates the main form as the main
  // window and runs the event loop until it closes. Returns the loop's exit code.
  virtual int Run(const QString& title) = 0;
};
