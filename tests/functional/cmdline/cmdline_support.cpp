/*
 * Starts processes for the functional tests and gathers their exit code, standard output and
 * standard error into a TRunResult, and adds small helpers for text files, the sample database and
 * the sqlite3 shell. RunProgram is the common path, and RunTarvelo takes it whenever no working
 * folder is given. RunTarveloWithFileSizeLimit sets a file-size limit in the child before the
 * binary starts. RunProgram and the size-limited run report -2 for a child that did not exit
 * normally, so a crash never passes for a status.
 */
#include "cmdline_support.h"

#include <sys/resource.h>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <csignal>

#include "real_readers.h"

namespace cmdlinetest {

TRunResult RunProgram(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  TRunResult result;
  // If the program does not start within 10 seconds, ExitCode stays -1 and StdErr names the
  // program.
  if (!process.waitForStarted(10000)) {
    result.StdErr = QStringLiteral("cannot start ") + program;
    return result;
  }
  // Closing standard input makes a child that reads it see end of input instead of waiting for the
  // test.
  process.closeWriteChannel();
  process.waitForFinished(300000);
  result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
  result.StdOut = QString::fromLocal8Bit(process.readAllStandardOutput());
  result.StdErr = QString::fromLocal8Bit(process.readAllStandardError());
  return result;
}

TRunResult RunTarvelo(const QStringList& arguments, const QString& workingFolder) {
  const QString binary = QStringLiteral(TARVELO_BINARY_DIR "/src/tarvelo");
  if (workingFolder.isEmpty()) return RunProgram(binary, arguments);
  QProcess process;
  process.setWorkingDirectory(workingFolder);
  process.start(binary, arguments);
  process.waitForFinished(300000);
  return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
          QString::fromLocal8Bit(process.readAllStandardError())};
}

TRunResult RunTarveloWithFileSizeLimit(const QStringList& arguments, long bytes) {
  QProcess process;
  // The modifier runs in the child after fork and before exec, so only the tarvelo process gets
  // the limit, never the test itself.
  process.setChildProcessModifier([bytes] {
    // The soft and hard limits are both set to bytes, so the child cannot raise its own limit.
    const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_IGN);  // a failing write instead of a killed process
  });
  process.start(QStringLiteral(TARVELO_BINARY_DIR "/src/tarvelo"), arguments);
  process.waitForFinished(300000);
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2,
          QString::fromLocal8Bit(process.readAllStandardOutput()),
          QString::fromLocal8Bit(process.readAllStandardError())};
}

QString MakeSample(const QString& folder) {
  // The folder is passed in single quotes, so blanks in it reach the script as one argument.
  testsupport::RunCommand("/usr/bin/python3 '" TARVELO_TEST_SUPPORT_DIR
                          "/../../sample/make_sample.py' '" +
                          QFile::encodeName(folder).toStdString() + "'");
  // The path the script is expected to create; it is not checked here.
  return folder + QStringLiteral("/tarvelo_sample.db");
}

QString ReadText(const QString& file) {
  QFile f(file);
  // A missing or unreadable file gives an empty string, which the tests read as nothing logged.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

void WriteText(const QString& file, const QString& text) {
  QFile f(file);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(text.toUtf8());
}

QString Sqlite(const QString& database, const QString& sql) {
  QProcess process;
  process.start(QStringLiteral("sqlite3"), {database, sql});
  process.waitForFinished(60000);
  // The output is trimmed so a single value compares directly, for example "3".
  return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

}  // namespace cmdlinetest
