// The standing appenders: the debug log (TDebugHelper) and the error
// monitor (TExceptionStat), and where one message goes.
#include <gtest/gtest.h>

#include <QFile>

#include "logging/debug_helper.h"
#include "logging/exception_report.h"
#include "logging/exception_stat.h"
#include "logging/file_log_appender.h"
#include "logging/log.h"
#include "logging/logger.h"
#include "qt_test_support.h"

namespace {

// The debug log and the error monitor are process-wide. SetUp clears the log and captures reports
// into a list, and TearDown stops the monitor and drops the handler so no state leaks into the
// next test.
class StandingAppenders : public ::testing::Test {
 protected:
  void SetUp() override {
    TDebugHelper::ClearLog();
    // Reports land in this list, so tests can count them instead of having them shown.
    TExceptionReport::SetHandler([this](const QString& message) { reports.append(message); });
  }
  void TearDown() override {
    TExceptionStat::Stop();
    TExceptionReport::SetHandler({});
  }
  QStringList reports;
};

TEST_F(StandingAppenders, DebugLogHoldsGlobalFromDebugUpAndClears) {
  // The debug log listens on the global logger from the debug level up, with no appender added by
  // the test.
  TLog::GetLogger().Debug(QStringLiteral("starting"));
  TLog::GetLogger().Error(QStringLiteral("failed"));
  const QString log = TDebugHelper::GetLog();
  EXPECT_TRUE(log.contains(QStringLiteral("\t[debug]\tstarting")));
  EXPECT_TRUE(log.contains(QStringLiteral("\t[error]\tfailed")));
  TDebugHelper::ClearLog();
  EXPECT_TRUE(TDebugHelper::GetLog().isEmpty());
}

TEST_F(StandingAppenders, DebugLogIsTrimmedTowardsItsLimit) {
  const QString line(600, QLatin1Char('d'));
  // 2002 lines of 600 characters each pass the 1001-append check twice, so the log must have been
  // cut at least once.
  for (int i = 0; i < 2002; ++i) TLog::GetLogger().Debug(line);
  const QString log = TDebugHelper::GetLog();
  EXPECT_TRUE(log.startsWith(QStringLiteral("......")));
  // The bound is the 524288 limit plus up to 1001 lines added since the last check, each about 640
  // characters once the timestamp and tag are added.
  EXPECT_LE(log.size(), 524288 + 1001 * 640);
  TDebugHelper::ClearLog();
}

TEST_F(StandingAppenders, InfoOnGlobalReachesOnlyTheDebugLogAndInfoOnCmdlineOnlyItsFile) {
  testsupport::TempFolder folder;
  const QString exceptionLog = folder.file(QStringLiteral("exception.log"));
  const QString cmdlineLog = folder.file(QStringLiteral("cmdline.log"));
  TExceptionStat::Start();
  TFileLogAppender exceptionAppender(exceptionLog);
  // At the error threshold, the info message never reaches this appender, so its file is never
  // created.
  exceptionAppender.SetErrorLevel();
  TLog::GetLogger().AddAppender(&exceptionAppender);
  TFileLogAppender cmdlineAppender(cmdlineLog);
  cmdlineAppender.SetInfoLevel();
  TLog::GetLogger(QStringLiteral("cmdline")).AddAppender(&cmdlineAppender);

  TLog::GetLogger().Info(QStringLiteral("global info"));
  TLog::GetLogger(QStringLiteral("cmdline")).Info(QStringLiteral("cmdline info"));

  // Both appenders live on the stack, so they are removed from the process-wide loggers before the
  // checks, which keeps the loggers from holding pointers that outlive them.
  TLog::GetLogger().RemoveAppender(&exceptionAppender);
  TLog::GetLogger(QStringLiteral("cmdline")).RemoveAppender(&cmdlineAppender);

  // The debug log listens only on the global logger, so it holds the global message but not the
  // cmdline one.
  EXPECT_TRUE(TDebugHelper::GetLog().contains(QStringLiteral("[info]\tglobal info")));
  EXPECT_FALSE(TDebugHelper::GetLog().contains(QStringLiteral("cmdline info")));
  EXPECT_FALSE(TExceptionStat::HasErrors());
  // The file does not exist because the error threshold filtered out the only message sent to it.
  EXPECT_FALSE(QFile::exists(exceptionLog));
  QFile file(cmdlineLog);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  // The cmdline file gets the bracketed file-line form, and nothing logged to the global logger.
  EXPECT_TRUE(text.endsWith(QStringLiteral("] [info]\tcmdline info\r\n")));
  EXPECT_FALSE(text.contains(QStringLiteral("global info")));
}

TEST_F(StandingAppenders, ErrorMonitorCollectsErrorsOnly) {
  TExceptionStat::Start();
  TLog::GetLogger().Info(QStringLiteral("fine"));
  EXPECT_FALSE(TExceptionStat::HasErrors());
  TLog::GetLogger().Error(QStringLiteral("broken"));
  EXPECT_TRUE(TExceptionStat::HasErrors());
  // The collected errors use the memory form, ending in the tag and message with no trailing CRLF.
  EXPECT_TRUE(TExceptionStat::GetErrors().endsWith(QStringLiteral("\t[error]\tbroken")));
  TExceptionStat::ClearErrors();
  EXPECT_FALSE(TExceptionStat::HasErrors());
}

TEST_F(StandingAppenders, ShowErrorsReportsOnceAndClears) {
  TExceptionStat::Start();
  // With no errors collected, ShowErrors sends no report.
  TExceptionStat::ShowErrors(QStringLiteral("Convert Has Exception."));
  EXPECT_TRUE(reports.isEmpty());
  TLog::GetLogger().Error(QStringLiteral("row 3 failed"));
  TExceptionStat::ShowErrors(QStringLiteral("Convert Has Exception."));
  // The first ShowErrors reported and cleared the errors, so this second call sends nothing.
  TExceptionStat::ShowErrors(QStringLiteral("Convert Has Exception."));
  EXPECT_EQ(reports, QStringList{QStringLiteral("Convert Has Exception.")});
  EXPECT_FALSE(TExceptionStat::HasErrors());
}

TEST_F(StandingAppenders, StoppedErrorMonitorReceivesNothing) {
  TExceptionStat::Start();
  TExceptionStat::Stop();
  // After Stop, the monitor no longer listens, so this error is neither collected nor reported.
  TLog::GetLogger().Error(QStringLiteral("after the run"));
  EXPECT_FALSE(TExceptionStat::IsActive());
  EXPECT_FALSE(TExceptionStat::HasErrors());
  TExceptionStat::ShowErrors(QStringLiteral("Convert Has Exception."));
  EXPECT_TRUE(reports.isEmpty());
}

TEST_F(StandingAppenders, ErrorMonitorKeepsAllOf1000LongErrorsThenCutsTo1024) {
  TExceptionStat::Start();
  const QString text(100, QLatin1Char('e'));
  // 1000 errors are all kept, joined by 999 separators, because no length check has run yet.
  for (int i = 0; i < 1000; ++i) TLog::GetLogger().Error(text);
  EXPECT_EQ(TExceptionStat::GetErrors().count(QStringLiteral("\r\n")), 999);
  // The 1001st error runs the check and cuts the text to the monitor's 1024-character limit.
  TLog::GetLogger().Error(text);
  EXPECT_EQ(TExceptionStat::GetErrors().size(), 1024);
  EXPECT_TRUE(TExceptionStat::GetErrors().startsWith(QStringLiteral("......")));
}

}  // namespace
