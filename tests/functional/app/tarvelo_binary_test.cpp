// Smoke test of the built program: with an argument it runs without any display
// (only a QCoreApplication is made) and ends normally with its documented status.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "qt_test_support.h"

namespace {

// Built from TARVELO_BINARY_DIR at compile time; the tests start this file directly, not through a
// shell.
const QString kBinary = QStringLiteral(TARVELO_BINARY_DIR "/src/tarvelo");

// The defaults describe a run that never ended: unless the process finishes within the wait, the
// status stays CrashExit and the code -1.
struct Outcome {
  bool finished = false;
  QProcess::ExitStatus status = QProcess::CrashExit;
  int code = -1;
  QString output;
};

// Removes QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY and points HOME and the XDG config and data
// folders into a fresh temporary folder, so the run reaches neither a display nor the user's
// settings; standard output and error are merged into one text.
Outcome RunTarvelo(const QStringList& arguments) {
  testsupport::TempFolder home;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
    environment.remove(QString::fromLatin1(name));
  environment.insert(QStringLiteral("HOME"), home.path());
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.file(QStringLiteral(".config")));
  environment.insert(QStringLiteral("XDG_DATA_HOME"), home.file(QStringLiteral(".local/share")));
  QProcess process;
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(kBinary, arguments);
  Outcome outcome;
  // Waits at most 60 seconds; on a timeout the status, code and output are read first and the
  // process is only then killed, so it is not left running.
  outcome.finished = process.waitForFinished(60000);
  outcome.status = process.exitStatus();
  outcome.code = process.exitCode();
  outcome.output = QString::fromLocal8Bit(process.readAll());
  if (!outcome.finished) process.kill();
  return outcome;
}

struct ArgumentCase {
  const char* argument;
  int exitCode;  // as documented in src/batch/run_outcome.h
};

class WithArgument : public ::testing::TestWithParam<ArgumentCase> {};

// The merged output goes with each failed check; the last two checks catch Qt platform messages
// that a start needing a display would print.
TEST_P(WithArgument, EndsNormallyWithoutADisplay) {
  const Outcome outcome = RunTarvelo({QString::fromUtf8(GetParam().argument)});
  ASSERT_TRUE(outcome.finished) << "tarvelo did not end";
  EXPECT_EQ(outcome.status, QProcess::NormalExit) << outcome.output.toStdString();
  EXPECT_EQ(outcome.code, GetParam().exitCode) << outcome.output.toStdString();
  EXPECT_FALSE(outcome.output.contains(QStringLiteral("connect to display")))
      << outcome.output.toStdString();
  EXPECT_FALSE(outcome.output.contains(QStringLiteral("qt.qpa"))) << outcome.output.toStdString();
}

// Exit code 0 for an information switch, 2 when nothing could run.
INSTANTIATE_TEST_SUITE_P(Arguments, WithArgument,
                         ::testing::Values(ArgumentCase{"--version", 0},
                                           // no connection arguments, no session file:
                                           // the logon fails and nothing runs
                                           ArgumentCase{"session=missing.uld", 2},
                                           ArgumentCase{"unknown", 2}));

}  // namespace
