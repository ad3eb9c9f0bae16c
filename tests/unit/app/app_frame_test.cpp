// The application frame: the choice between the command-line and the
// interactive run, construction and destruction through the seams, HandleException.
#include <gtest/gtest.h>

#include <QFile>

#include "app/core_registration.h"
#include "app/tarvelo.h"
#include "batch/db_convert_cmd_line_processor.h"
#include "db/db_convert_global_store.h"
#include "db/db_frame_part.h"
#include "db/db_global_store.h"
#include "engine/factory/convert_global_store.h"
#include "engine/factory/quendry_session_object_factory.h"
#include "fake_parts.h"
#include "logging/debug_helper.h"
#include "logging/exception_report.h"
#include "logging/log.h"
#include "logging/logger.h"

namespace {

using fakes::As;

// Every run gets this as argument 0; only the arguments after it choose the mode.
const QString kProgram = QStringLiteral("/opt/tarvelo/bin/tarvelo");

// Each test starts with no parts plugged, exit code 0, an empty debug log, exception reports
// collected into `reports` and a fake GUI runner. TearDown frees the application singleton and
// checks that no object made by the fakes is still alive.
class AppFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    TAppParts::Reset();
    TApp::SetExitCode(0);
    TDebugHelper::ClearLog();
    // The handler captures this fixture; TearDown clears it so that no later report reaches a
    // destroyed fixture.
    TExceptionReport::SetHandler([this](const QString& message) { reports << message; });
    gui = std::make_shared<fakes::GuiRunner>();
    TAppParts::SetGuiRunner(gui);
  }
  void TearDown() override {
    TConvertApp::FreeInstance();
    TAppParts::Reset();
    TExceptionReport::SetHandler({});
    TApp::SetProcessArguments(QStringList{kProgram});
    TApp::SetExitCode(0);
    EXPECT_EQ(fakes::LiveObjects(), 0) << "the frame leaked or double-freed a part's object";
  }

  // With all three parts plugged, construction builds factories from the fakes; without them the
  // factory getters return null (see WithoutPartsTheFrameHasNoFactories).
  void PlugAllParts() {
    session = std::make_shared<fakes::SessionPart>();
    db = std::make_shared<fakes::DBPart>();
    batch = std::make_shared<fakes::BatchPart>();
    TAppParts::SetSessionPart(session);
    TAppParts::SetDBPart(db);
    TAppParts::SetBatchPart(batch);
  }

  // A non-empty failure makes the fake processor throw that message when executed; `processor`
  // records what the fake saw.
  void PlugProcessor(const QString& failure = {}) {
    TAppParts::SetCmdLineProcessorCreator(
        [this, failure] { return std::make_unique<fakes::CmdLineProcessor>(&processor, failure); });
  }

  // This only sets the process arguments; the frame reads them when TTarvelo::GetInstance first
  // constructs the application.
  static void Start(const QStringList& arguments) {
    TApp::SetProcessArguments(QStringList{kProgram} + arguments);
  }

  std::shared_ptr<fakes::GuiRunner> gui;
  std::shared_ptr<fakes::SessionPart> session;
  std::shared_ptr<fakes::DBPart> db;
  std::shared_ptr<fakes::BatchPart> batch;
  fakes::ProcessorRecord processor;
  QStringList reports;
};

// Any argument, known or not, takes the command-line path: no main window.
class AnyArgument : public AppFrame, public ::testing::WithParamInterface<const char*> {};

// Even an empty string or an unknown switch takes the command-line path, so the mode follows from
// whether any argument is given, not from what it says.
TEST_P(AnyArgument, NeverCreatesTheMainWindow) {
  PlugProcessor();
  Start({QString::fromUtf8(GetParam())});
  TTarvelo& app = TTarvelo::GetInstance();
  EXPECT_TRUE(app.IsCommandLineMode());
  app.Run();
  EXPECT_EQ(gui->runs, 0);
  EXPECT_EQ(gui->applicationsMade, 0);
  EXPECT_TRUE(processor.executed);
  EXPECT_EQ(TApp::ExitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Arguments, AnyArgument,
                         ::testing::Values("session=C:/x.uld", "unknown", "-h", "noequals",
                                           "logfile=", ""));

// The processor sees the arguments without the program path and executes while GUI mode is off.
TEST_F(AppFrame, CommandLineRunIsNeverInGuiMode) {
  PlugProcessor();
  Start({QStringLiteral("session=a.uld"), QStringLiteral("logfile=a.log")});
  TTarvelo::GetInstance().Run();
  EXPECT_FALSE(processor.guiModeDuringExecute);
  EXPECT_FALSE(TApp::IsGUIMode());
  EXPECT_EQ(processor.argumentsDuringExecute,
            (QStringList{QStringLiteral("session=a.uld"), QStringLiteral("logfile=a.log")}));
}

// The processor is handed source DB, destination DB, both convert factories and the session
// factory, in that order. The destination DB factory is null because the destination type is empty
// (see ConstructionFillsTheGlobalStores). After Run, the singleton and the global store pointers
// are gone.
TEST_F(AppFrame, CommandLineRunHandsTheFactoriesInOrderAndFreesEverything) {
  PlugAllParts();
  PlugProcessor();
  Start({QStringLiteral("session=a.uld")});
  TTarvelo& app = TTarvelo::GetInstance();
  TDBObjectFactory* sourceDB = app.SourceDBObjectFactory();
  TConvertSessionObjectFactory* sessionFactory = app.SessionObjectFactory();
  app.Run();
  EXPECT_EQ(processor.order,
            (QStringList{"sourceDB", "destDB", "sourceConvert", "destConvert", "session"}));
  EXPECT_EQ(processor.sourceDB, sourceDB);
  EXPECT_EQ(processor.destDB, nullptr);
  EXPECT_NE(processor.sourceConvert, nullptr);
  EXPECT_NE(processor.destConvert, nullptr);
  EXPECT_EQ(processor.session, sessionFactory);
  EXPECT_EQ(processor.created, 1);
  EXPECT_EQ(processor.destroyed, 1);
  // Run freed the application object and everything it owned.
  EXPECT_FALSE(TApp::HasInstance());
  EXPECT_EQ(fakes::LiveObjects(), 0);
  EXPECT_EQ(TDBGlobalStore::SourceDBObjectFactory, nullptr);
  EXPECT_EQ(TConvertGlobalStore::SessionObjectFactory, nullptr);
}

// No processor is plugged: the run logs an error, keeps exit code 0 and does not fall back to the
// GUI.
TEST_F(AppFrame, CommandLineRunWithoutProcessorLogsAndEnds) {
  Start({QStringLiteral("session=a.uld")});
  TTarvelo::GetInstance().Run();
  EXPECT_TRUE(TDebugHelper::GetLog().contains(
      QStringLiteral("[error]\tNo command-line processor is plugged in")));
  EXPECT_EQ(gui->runs, 0);
  EXPECT_EQ(TApp::ExitCode(), 0);
}

// The processor's exception is logged at debug level rather than reported, sets exit code 2, and
// the application is still freed.
TEST_F(AppFrame, ExceptionOfTheCommandLineRunIsLoggedAndFailsTheRun) {
  PlugProcessor(QStringLiteral("Session file not found"));
  Start({QStringLiteral("session=missing.uld")});
  EXPECT_NO_THROW(TTarvelo::GetInstance().Run());
  EXPECT_TRUE(TDebugHelper::GetLog().contains(QStringLiteral("[debug]\tSession file not found")));
  EXPECT_EQ(TApp::ExitCode(), 2);
  EXPECT_TRUE(reports.isEmpty());
  EXPECT_FALSE(TApp::HasInstance());
}

// Only checks that the line is present somewhere in the log.
TEST_F(AppFrame, RunLogsStartWithTheProgramName) {
  Start({QStringLiteral("x=1")});
  TTarvelo::GetInstance().Run();
  EXPECT_TRUE(TDebugHelper::GetLog().contains(QStringLiteral("[debug]\tStart tarvelo")));
}

// No arguments: the interactive path. GUI mode, the error monitor and the exception log are active
// only while the runner runs, and the runner's exit code 3 becomes the application's.
TEST_F(AppFrame, WithoutArgumentsRunsTheGuiWithItsLogging) {
  gui->exitCode = 3;
  Start({});
  TTarvelo& app = TTarvelo::GetInstance();
  EXPECT_FALSE(app.IsCommandLineMode());
  EXPECT_FALSE(TApp::IsGUIMode());
  app.Run();
  EXPECT_EQ(gui->runs, 1);
  EXPECT_EQ(gui->title, QStringLiteral("Tarvelo"));
  EXPECT_TRUE(gui->guiModeDuringRun);
  EXPECT_TRUE(gui->errorMonitorDuringRun);
  EXPECT_TRUE(gui->exceptionLogDuringRun);
  // A Qt application object already existed, so the runner made none.
  EXPECT_EQ(gui->applicationsMade, 0);
  EXPECT_EQ(TApp::ExitCode(), 3);
  EXPECT_FALSE(TApp::IsGUIMode());
  EXPECT_FALSE(TExceptionStat::IsActive());
}

// A null GUI runner gives exit code 1 and a log line instead of an interactive run.
TEST_F(AppFrame, WithoutGuiRunnerTheInteractiveRunIsRefused) {
  TAppParts::SetGuiRunner(nullptr);
  Start({});
  TTarvelo::GetInstance().Run();
  EXPECT_EQ(TApp::ExitCode(), 1);
  EXPECT_TRUE(TDebugHelper::GetLog().contains(
      QStringLiteral("This build of Tarvelo has no interactive program")));
}

// The exception log is removed first so that its last entry comes from this run; that entry must
// end in the error line followed by CRLF.
TEST_F(AppFrame, ErrorInTheGuiGoesToExceptionLogAndReport) {
  gui->failure = QStringLiteral("boom");
  Start({});
  TTarvelo& app = TTarvelo::GetInstance();
  const QString exceptionLog = app.ExceptionLogFileName();
  QFile::remove(exceptionLog);
  app.Run();
  EXPECT_EQ(reports, QStringList{QStringLiteral("boom")});
  QFile file(exceptionLog);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(file.readAll()).endsWith(QStringLiteral("] [error]\tboom\r\n")));
}

// HandleApplicationException inside the GUI run reports "late" and clears the error count,
// including the error logged just before it, so hadErrors ends false.
TEST_F(AppFrame, HandleExceptionClearsTheErrorMonitor) {
  bool hadErrors = true;
  gui->during = [&hadErrors] {
    TLog::GetLogger().Error(QStringLiteral("earlier"));
    TApp::HandleApplicationException(nullptr, Exception(QStringLiteral("late")));
    hadErrors = TExceptionStat::HasErrors();
  };
  Start({});
  TTarvelo::GetInstance().Run();
  EXPECT_FALSE(hadErrors);
  EXPECT_EQ(reports, QStringList{QStringLiteral("late")});
}

// With an argument the frame is in command-line mode, where HandleException logs at error level
// and shows no report.
TEST_F(AppFrame, HandleExceptionOutsideTheGuiOnlyLogs) {
  Start({QStringLiteral("x=1")});
  TTarvelo& app = TTarvelo::GetInstance();
  app.HandleException(nullptr, Exception(QStringLiteral("quiet")));
  EXPECT_TRUE(reports.isEmpty());
  EXPECT_TRUE(TDebugHelper::GetLog().contains(QStringLiteral("[error]\tquiet")));
}

// With all parts plugged, the source type is MsSql and there is no destination type, so the
// destination DB factory is null while both convert factories exist. The source convert factory is
// bound to the source DB factory and the destination one to nothing. The global stores mirror the
// getters until FreeInstance resets them.
TEST_F(AppFrame, ConstructionFillsTheGlobalStores) {
  PlugAllParts();
  Start({QStringLiteral("x=1")});
  TTarvelo& app = TTarvelo::GetInstance();
  EXPECT_EQ(app.SourceDBType(), QStringLiteral("MsSql"));
  EXPECT_EQ(app.DestDBType(), QString());
  ASSERT_NE(app.SourceDBObjectFactory(), nullptr);
  EXPECT_EQ(As<fakes::DBFactory>(app.SourceDBObjectFactory())->kind, QStringLiteral("MsSql"));
  EXPECT_EQ(app.DestDBObjectFactory(), nullptr);
  ASSERT_NE(app.SourceConvertObjectFactory(), nullptr);
  ASSERT_NE(app.DestConvertObjectFactory(), nullptr);
  EXPECT_EQ(As<fakes::ConvertFactory>(app.SourceConvertObjectFactory())->boundTo,
            As<fakes::DBFactory>(app.SourceDBObjectFactory()));
  EXPECT_EQ(As<fakes::ConvertFactory>(app.DestConvertObjectFactory())->boundTo, nullptr);

  EXPECT_EQ(TDBGlobalStore::SourceDBObjectFactory, app.SourceDBObjectFactory());
  EXPECT_EQ(TDBGlobalStore::DestDBObjectFactory, nullptr);
  EXPECT_EQ(TDBConvertGlobalStore::SourceConvertObjectFactory, app.SourceConvertObjectFactory());
  EXPECT_EQ(TDBConvertGlobalStore::DestConvertObjectFactory, app.DestConvertObjectFactory());
  EXPECT_EQ(TConvertGlobalStore::SessionObjectFactory, app.SessionObjectFactory());
  EXPECT_NE(app.SessionObjectFactory(), nullptr);
  EXPECT_FALSE(TConvertGlobalStore::UseStandardDateTimeText);

  // The logon batch creator gets the source logon option and no destination one; the session
  // manager is built on that creator.
  auto* creator = As<fakes::BatchCreator>(app.LogonBatchFileCreator());
  ASSERT_NE(creator, nullptr);
  EXPECT_EQ(creator->source, app.GetSourceLogonOption());
  EXPECT_NE(creator->source, nullptr);
  EXPECT_EQ(creator->dest, nullptr);
  EXPECT_EQ(As<fakes::SessionManager>(app.SessionManager())->creator, app.LogonBatchFileCreator());

  TConvertApp::FreeInstance();
  EXPECT_EQ(fakes::LiveObjects(), 0);
  EXPECT_EQ(TDBGlobalStore::SourceDBObjectFactory, nullptr);
  EXPECT_EQ(TDBConvertGlobalStore::SourceConvertObjectFactory, nullptr);
  EXPECT_EQ(TDBConvertGlobalStore::DestConvertObjectFactory, nullptr);
}

// Without parts the factories, session manager and logon option are null, yet the source type is
// still MsSql.
TEST_F(AppFrame, WithoutPartsTheFrameHasNoFactories) {
  Start({QStringLiteral("x=1")});
  TTarvelo& app = TTarvelo::GetInstance();
  EXPECT_EQ(app.SessionObjectFactory(), nullptr);
  EXPECT_EQ(app.SourceDBObjectFactory(), nullptr);
  EXPECT_EQ(app.SessionManager(), nullptr);
  EXPECT_EQ(app.SourceDBType(), QStringLiteral("MsSql"));
  EXPECT_EQ(app.GetSourceLogonOption(), nullptr);
  EXPECT_EQ(app.GetSourceDBInfo(), QString());
}

// A part that fails during construction has its message reported once, GetInstance throws EAbort,
// and nothing built so far survives.
TEST_F(AppFrame, FailedConstructionReportsAbortsSilentlyAndLeavesNothing) {
  PlugAllParts();
  batch->failure = QStringLiteral("Registry not writable");
  Start({QStringLiteral("x=1")});
  EXPECT_THROW(TTarvelo::GetInstance(), EAbort);
  EXPECT_EQ(reports, QStringList{QStringLiteral("Registry not writable")});
  EXPECT_FALSE(TApp::HasInstance());
  EXPECT_EQ(fakes::LiveObjects(), 0);
  EXPECT_EQ(TDBGlobalStore::SourceDBObjectFactory, nullptr);
}

// With no report handler the message goes to standard error, followed by a newline.
TEST_F(AppFrame, FailedConstructionWithoutReportDialogSaysWhyOnStandardError) {
  PlugAllParts();
  batch->failure = QStringLiteral("Can not find class type");
  TExceptionReport::SetHandler({});
  Start({QStringLiteral("x=1")});
  testing::internal::CaptureStderr();
  EXPECT_THROW(TTarvelo::GetInstance(), EAbort);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Can not find class type\n");
}

// Exposes the protected Construct so that a second application object can be constructed beside
// the singleton.
class SecondTarvelo : public TTarvelo {
 public:
  using TConvertApp::Construct;
};

// A second construction throws EAbort without a report and leaves the first instance and its
// global stores in place.
TEST_F(AppFrame, SecondConstructionAbortsSilently) {
  PlugAllParts();
  Start({QStringLiteral("x=1")});
  TTarvelo& first = TTarvelo::GetInstance();
  EXPECT_EQ(&TTarvelo::GetInstance(), &first);
  {
    SecondTarvelo second;
    EXPECT_THROW(second.Construct(), EAbort);
  }
  EXPECT_TRUE(reports.isEmpty());
  EXPECT_EQ(&TApp::GetInstance(), &first);
  EXPECT_EQ(TDBGlobalStore::SourceDBObjectFactory, first.SourceDBObjectFactory());
}

// One accessor to call, and the exact exception message it must raise.
struct MissingInstanceCase {
  std::function<void()> get;
  const char* message;
};

// Each typed GetInstance throws Exception with its own message when no application exists;
// reaching ADD_FAILURE means the call did not throw.
TEST_F(AppFrame, TypedInstanceAccessRaisesWhenNoObjectExists) {
  const std::vector<MissingInstanceCase> cases = {
      {[] { TApp::GetInstance(); }, "TApp not create."},
      {[] { TConvertApp::GetInstance(); }, "TConvertApp not create."},
      {[] { TDBConvertApp::GetInstance(); }, "TDBConvertApp not create."},
  };
  for (const MissingInstanceCase& c : cases) {
    try {
      c.get();
      ADD_FAILURE() << c.message;
    } catch (const Exception& error) {
      EXPECT_EQ(error.Message(), QString::fromLatin1(c.message));
    }
  }
  EXPECT_FALSE(TApp::IsGUIMode());
}

// With no server version known there are three CRLF-separated lines. Once the fake DB part reports
// a version, a fourth "Source DB Version" line appears and GetSourceDBInfo changes from empty to
// the type and the version.
TEST_F(AppFrame, SystemInfoHasThreeLinesAndTheOpenServerVersion) {
  PlugAllParts();
  Start({QStringLiteral("x=1")});
  TTarvelo& app = TTarvelo::GetInstance();
  QStringList lines = app.GetSystemInfo().split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 3);
  EXPECT_FALSE(lines[0].isEmpty());
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("System Language: ")));
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("System Decimal Separator: ")));
  EXPECT_EQ(app.GetSourceDBInfo(), QString());

  db->serverVersion = QStringLiteral("16.00.1000");
  lines = app.GetSystemInfo().split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[3], QStringLiteral("Source DB Version: 16.00.1000"));
  EXPECT_EQ(app.GetSourceDBInfo(), QStringLiteral("DB Type: MsSql\r\nVersion: 16.00.1000"));
  EXPECT_EQ(app.GetDestDBInfo(), QString());
}

// The core registration plugs every module's seam into the frame: the program's
// session object factory, the database part and the command-line processor.
TEST_F(AppFrame, CoreRegistrationPlugsTheModulesIntoTheSeams) {
  // Registers the real modules rather than fakes; dynamic_cast confirms that each seam now yields
  // the real class.
  RegisterCoreClasses();
  ASSERT_NE(TAppParts::SessionPart(), nullptr);
  TOwned<TConvertSessionObjectFactory> factory =
      TAppParts::SessionPart()->NewQuendrySessionObjectFactory();
  EXPECT_NE(dynamic_cast<TQuendrySessionObjectFactory*>(factory.get()), nullptr);
  EXPECT_NE(dynamic_cast<TDBFramePart*>(TAppParts::DBPart()), nullptr);
  std::unique_ptr<ICmdLineProcessor> processor = TAppParts::NewCmdLineProcessor();
  EXPECT_NE(dynamic_cast<TDBConvertCmdLineProcessor*>(processor.get()), nullptr);
}

}  // namespace
