/*
 * Implements the application root: it derives the program name, creates the Qt application object
 * whose event dispatch routes escaping exceptions to the handler, and runs either the command-line
 * path or the interactive path. The static FInstance decides who receives escaped exceptions and
 * whether the process-wide interactive flag in TProcess is set or cleared. Only the interactive
 * path owns a file log appender and the error monitor, which start before RunGUI and stop after
 * it, and again in the destructor.
 */
#include "app/app.h"

#include <QLocale>
#include <QSysInfo>
#include <cstdio>

#include "app/app_parts.h"
#include "app/gui_runner.h"
#include "app/update_check.h"
#include "base/app_folders.h"
#include "base/exception.h"
#include "base/process.h"
#include "logging/exception_report.h"
#include "logging/exception_stat.h"
#include "logging/file_log_appender.h"
#include "logging/log.h"
#include "logging/logger.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Event dispatch of a run with arguments: an exception escaping an event handler
// goes to TApp::HandleException instead of terminating the process.
class TCoreApplication : public QCoreApplication {
 public:
  TCoreApplication(int& argc, char** argv) : QCoreApplication(argc, argv) {}
  // Returning false after a caught exception tells Qt the event was not handled; the exception
  // never reaches Qt's loop.
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QCoreApplication::notify(receiver, event);
    } catch (const std::exception& error) {
      TApp::HandleApplicationException(receiver, error);
    }
    return false;
  }
};

}  // namespace

// Cuts at the last separator of either kind, so both '/' and '\\' paths work; with neither, both
// searches give -1 and the whole text stays. For example, /opt/tools/conv yields conv.
QString AppNameFromPath(const QString& executablePath) {
  QString name = executablePath;
  const qsizetype slash =
      qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
  if (slash >= 0) name = name.mid(slash + 1);
#ifdef Q_OS_WIN
  if (name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)) name.chop(4);
#endif
  return name;
}

TApp::TApp() = default;

// Logging is stopped first so the logger keeps no pointer to the appender this object owns; the
// instance pointer and the interactive flag are cleared only when this object is the registered
// one.
TApp::~TApp() {
  StopLogging();
  if (FInstance == this) {
    FInstance = nullptr;
    TProcess::SetGUIMode(false);
  }
}

void TApp::SetProcessArguments(int argc, char** argv) {
  TProcess::SetArguments(argc, argv);
}

void TApp::SetProcessArguments(const QStringList& argv) {
  TProcess::SetArguments(argv);
}

QString TApp::ProgramPath() {
  return TProcess::ProgramPath();
}

QStringList TApp::ProcessArguments() {
  return TProcess::Arguments();
}

int TApp::ExitCode() {
  return TProcess::ExitCode();
}

void TApp::SetExitCode(int code) {
  TProcess::SetExitCode(code);
}

TApp& TApp::GetInstance() {
  if (!FInstance) throw Exception(QStringLiteral("TApp not create."));
  return *FInstance;
}

bool TApp::HasInstance() {
  return FInstance != nullptr;
}

bool TApp::IsGUIMode() {
  return TProcess::IsGUIMode();
}

void TApp::HandleApplicationException(QObject* sender, const std::exception& error) {
  if (FInstance) {
    FInstance->HandleException(sender, error);
    return;
  }
  TLog::GetLogger().Error(ExceptionMessage(error));
}

bool TApp::IsCommandLineMode() const {
  return !ProcessArguments().isEmpty();
}

// The name and organization are set even when a Qt application already exists, which is then kept.
// When no arguments were set, the list becomes the program path alone, so no arguments follow it
// and the run counts as interactive; a GUI application is made only in that case and only when a
// runner is registered.
void TApp::InitApp() {
  FAppName = AppNameFromPath(ProgramPath());
  QCoreApplication::setOrganizationName(QStringLiteral("Corvanta"));
  QCoreApplication::setApplicationName(QStringLiteral("Tarvelo"));
  if (QCoreApplication::instance()) return;
  if (!TProcess::HasArguments()) SetProcessArguments(QStringList{ProgramPath()});
  IGuiRunner* gui = TAppParts::GuiRunner();
  if (!IsCommandLineMode() && gui)
    FQtApplication = gui->NewApplication(TProcess::Argc(), TProcess::Argv());
  else
    FQtApplication = std::make_unique<TCoreApplication>(TProcess::Argc(), TProcess::Argv());
}

void TApp::Run() {
  TLog::GetLogger().Debug(QStringLiteral("Start ") + FAppName);
  // The command-line path starts neither the update check nor the exception log.
  if (IsCommandLineMode()) {
    try {
      RunCommandLine();
    } catch (const std::exception& error) {
      // The processor reports its own failures; one that escapes it (its log
      // could not take the message) still ends the run as a failure, said here.
      const QString message = ExceptionMessage(error);
      TLog::GetLogger().Debug(message);
      std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
      // A non-zero code already set by the run is kept; only a zero becomes 2.
      if (ExitCode() == 0) SetExitCode(2);
    }
    return;
  }
  StartUpdateCheck();
  FGUIMode = true;
  if (FInstance == this) TProcess::SetGUIMode(true);
  StartLogging();
  try {
    RunGUI();
  } catch (const std::exception& error) {
    HandleException(nullptr, error);
  }
  StopLogging();
}

QString TApp::ExceptionLogFileName() const {
  return GetAppDataFolder(FAppName) + QStringLiteral("exception.log");
}

void TApp::StartLogging() {
  // Stopping first makes a repeated start replace the appender instead of registering a second
  // one.
  StopLogging();
  auto appender = std::make_unique<TFileLogAppender>(ExceptionLogFileName());
  appender->SetErrorLevel();
  // The logger receives the raw pointer while FLogAppender keeps ownership; StopLogging removes it
  // from the logger before freeing it.
  TLog::GetLogger().AddAppender(appender.get());
  FLogAppender = std::move(appender);
  TExceptionStat::Start();
  FLoggingStarted = true;
}

void TApp::StopLogging() {
  if (!FLoggingStarted) return;
  TLog::GetLogger().RemoveAppender(FLogAppender.get());
  FLogAppender.reset();
  TExceptionStat::Stop();
  FLoggingStarted = false;
}

void TApp::StartUpdateCheck() {
  TUpdateCheck::Run();
}

void TApp::HandleException(QObject* sender, const std::exception& error) {
  const QString message = ExceptionMessage(error);
  try {
    TLog::GetLogger().Error(message);
  } catch (const std::exception&) {
    // The exception log itself failed (an unwritable path); the report still shows.
  }
  // The report dialog appears only after Run has entered the interactive path; the errors are
  // cleared in either mode.
  if (FGUIMode) TExceptionReport::Show(message);
  TExceptionStat::ClearErrors();
}

QString TApp::GetSystemInfo() const {
  const QLocale system = QLocale::system();
  const QString os = QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelType() +
                     QLatin1Char(' ') + QSysInfo::kernelVersion() + QStringLiteral(", ") +
                     QSysInfo::currentCpuArchitecture() + QLatin1Char(')');
  const QString language = QLocale::languageToString(system.language()) + QStringLiteral(" (") +
                           QLocale::territoryToString(system.territory()) + QLatin1Char(')');
  // Joins the OS description and the two locale lines with CRLF; the decimal separator is the
  // system locale's single character.
  return os + kCrLf + QStringLiteral("System Language: ") + language + kCrLf +
         QStringLiteral("System Decimal Separator: ") + system.decimalPoint();
}
