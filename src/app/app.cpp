#include "app/app.h"

#include <QLocale>
#include <QSysInfo>
#include <cstdio>
#include <vector>

#include "app/app_parts.h"
#include "app/gui_runner.h"
#include "app/update_check.h"
#include "base/app_folders.h"
#include "base/exception.h"
#include "logging/exception_report.h"
#include "logging/exception_stat.h"
#include "logging/file_log_appender.h"
#include "logging/log.h"
#include "logging/logger.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// argv as given to the main body, kept alive for the Qt application object, which
// holds a reference to argc.
struct TProcessArguments {
  QStringList list;
  std::vector<QByteArray> storage;
  std::vector<char*> argv;
  int argc = 0;
  int exitCode = 0;
};

TProcessArguments& Arguments() {
  static TProcessArguments arguments;
  return arguments;
}

// Event dispatch of a run with arguments: an exception escaping an event handler
// goes to TApp::HandleException instead of terminating the process.
class TCoreApplication : public QCoreApplication {
 public:
  TCoreApplication(int& argc, char** argv) : QCoreApplication(argc, argv) {}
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

TApp::~TApp() {
  StopLogging();
  if (FInstance == this) FInstance = nullptr;
}

void TApp::SetProcessArguments(int argc, char** argv) {
  QStringList list;
  for (int i = 0; i < argc; ++i) list.append(QString::fromLocal8Bit(argv[i]));
  SetProcessArguments(list);
}

void TApp::SetProcessArguments(const QStringList& argv) {
  TProcessArguments& arguments = Arguments();
  arguments.list = argv;
  arguments.storage.clear();
  arguments.argv.clear();
  for (const QString& argument : argv) arguments.storage.push_back(argument.toLocal8Bit());
  for (QByteArray& argument : arguments.storage) arguments.argv.push_back(argument.data());
  arguments.argv.push_back(nullptr);
  arguments.argc = int(argv.size());
}

QString TApp::ProgramPath() {
  if (!Arguments().list.isEmpty()) return Arguments().list.first();
  if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
  return QStringLiteral("Tarvelo");
}

QStringList TApp::ProcessArguments() {
  return Arguments().list.mid(1);
}

int TApp::ExitCode() {
  return Arguments().exitCode;
}

void TApp::SetExitCode(int code) {
  Arguments().exitCode = code;
}

TApp& TApp::GetInstance() {
  if (!FInstance) throw Exception(QStringLiteral("TApp not create."));
  return *FInstance;
}

bool TApp::HasInstance() {
  return FInstance != nullptr;
}

bool TApp::IsGUIMode() {
  return FInstance && FInstance->FGUIMode;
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

void TApp::InitApp() {
  FAppName = AppNameFromPath(ProgramPath());
  QCoreApplication::setOrganizationName(QStringLiteral("Corvanta"));
  QCoreApplication::setApplicationName(QStringLiteral("Tarvelo"));
  if (QCoreApplication::instance()) return;
  TProcessArguments& arguments = Arguments();
  if (arguments.argv.empty()) SetProcessArguments(QStringList{ProgramPath()});
  IGuiRunner* gui = TAppParts::GuiRunner();
  if (!IsCommandLineMode() && gui)
    FQtApplication = gui->NewApplication(arguments.argc, arguments.argv.data());
  else
    FQtApplication = std::make_unique<TCoreApplication>(arguments.argc, arguments.argv.data());
}

void TApp::Run() {
  TLog::GetLogger().Debug(QStringLiteral("Start ") + FAppName);
  if (IsCommandLineMode()) {
    try {
      RunCommandLine();
    } catch (const std::exception& error) {
      TLog::GetLogger().Debug(ExceptionMessage(error));
    }
    return;
  }
  StartUpdateCheck();
  FGUIMode = true;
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
  StopLogging();
  auto appender = std::make_unique<TFileLogAppender>(ExceptionLogFileName());
  appender->SetErrorLevel();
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
  return os + kCrLf + QStringLiteral("System Language: ") + language + kCrLf +
         QStringLiteral("System Decimal Separator: ") + system.decimalPoint();
}
