#pragma once
// TApp: the root of the application classes. It knows the program's
// name, chooses between the interactive and the command-line run, installs the
// exception hook, starts and stops the interactive run's logging and describes
// the system. There is at most one application object; TTarvelo::GetInstance
// creates it, and TConvertApp::Run frees it at the end of the run.
//
// Process arguments are set by the main body (SetProcessArguments) before the
// object is created; tests set them as a list. They, the exit code and the
// interactive flag live in TProcess (base/process.h), which the layers below
// app read; the static accessors here read and write the same state.
//
// The Qt application object is made while the application object is
// constructed (Qt SQL drivers need one): a QApplication from the GUI runner for an interactive run,
// else a QCoreApplication, so a run with arguments needs no display. An existing Qt application
// object is kept.
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <exception>
#include <memory>

class TFileLogAppender;

// The program name derived from the executable's path: its file name, with ".exe"
// removed on Windows only. Renaming the executable renames the exception-log folder.
QString AppNameFromPath(const QString& executablePath);

class TApp {
 public:
  virtual ~TApp();
  TApp(const TApp&) = delete;
  TApp& operator=(const TApp&) = delete;

  // The process's argv, program path first.
  static void SetProcessArguments(int argc, char** argv);
  static void SetProcessArguments(const QStringList& argv);
  static QString ProgramPath();           // argv[0]; else the Qt application's file path
  static QStringList ProcessArguments();  // the arguments after the program path

  // The process exit status the main body returns (0 unless a run sets it).
  static int ExitCode();
  static void SetExitCode(int code);

  // The existing application object; raises "TApp not create." when none exists.
  static TApp& GetInstance();
  static bool HasInstance();
  // True when an application object exists and its interactive run has begun.
  static bool IsGUIMode();
  // Entry for exceptions that escape Qt's event dispatch: HandleException of the
  // application object, or an error line on "Global" when none exists.
  static void HandleApplicationException(QObject* sender, const std::exception& error);

  virtual bool IsCommandLineMode() const;  // at least one process argument
  virtual void Run();
  virtual bool RunCommandLine() { return false; }
  virtual void RunGUI() = 0;
  virtual QString GetSystemInfo() const;

  // Logs the message at error level on "Global"; in an interactive run shows the
  // exception report; clears the error monitor.
  void HandleException(QObject* sender, const std::exception& error);
  // Interactive run only: the exception log ("exception.log" in the data folder
  // named after the program, threshold error) and the error monitor on "Global".
  void StartLogging();
  void StopLogging();  // afterwards neither receives anything
  void StartUpdateCheck();

  const QString& AppName() const { return FAppName; }
  QString ExceptionLogFileName() const;  // GetAppDataFolder(FAppName) + "exception.log"
  TFileLogAppender* LogAppender() const { return FLogAppender.get(); }

 protected:
  TApp();
  // Construction step 2: the program name and the Qt application object, whose
  // event dispatch reports escaping exceptions to HandleException.
  void InitApp();

  static inline TApp* FInstance = nullptr;  // the single application object

  bool FGUIMode = false;
  bool FLoggingStarted = false;
  std::unique_ptr<TFileLogAppender> FLogAppender;
  QString FAppName;

 private:
  std::unique_ptr<QCoreApplication> FQtApplication;
};
