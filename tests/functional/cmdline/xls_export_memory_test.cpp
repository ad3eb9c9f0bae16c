// An export into a new xls workbook holds the rows it is writing, not every
// cell it wrote: the peak memory of a 650,000-row export (ten continuation
// sheets) stays near that of a 65,000-row one, each measured on the process
// that ran it; and a run killed while it spools leaves no target, its spool
// cleared by the next run of that target.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <csignal>
#include <vector>

#include "cmdline_support.h"
#include "qt_test_support.h"

extern char** environ;

using namespace cmdlinetest;

namespace {

pid_t Spawn(const QStringList& arguments) {
  std::vector<QByteArray> texts{QByteArrayLiteral(TARVELO_BINARY_DIR "/src/tarvelo")};
  for (const QString& a : arguments) texts.push_back(a.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& t : texts) argv.push_back(t.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return started == 0 ? pid : -1;
}

// The exit code (-1 when the run did not end normally) and the peak resident
// memory in kilobytes of a tarvelo run.
std::pair<int, long> RunMeasured(const QStringList& arguments) {
  const pid_t pid = Spawn(arguments);
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return {-1, 0};
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

const char kNumbers[] =
    "create table numbers (id integer primary key, qty integer, amount double, code text);"
    "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1)"
    " insert into numbers select i, (i * 7) % 1000, (i % 99991) / 8.0, 'c' || (i % 100) from n;";

}  // namespace

TEST(XlsExportMemory, ANewXlsWorkbookDoesNotHoldItsCells) {
  testsupport::TempFolder folder;
  const QString database = folder.file("numbers.db");
  Sqlite(database, QString::fromLatin1(kNumbers).arg(650000));
  const auto exportRows = [&](int rows, const QString& file) {
    return RunMeasured({"dbtype=sqlite", "database=" + database,
                        QStringLiteral("query=select * from numbers where id <= %1").arg(rows),
                        "file=" + folder.file(file), "logfile=" + folder.file("run.log")});
  };
  const auto [smallExit, small] = exportRows(65000, "small.xls");
  const auto [bigExit, big] = exportRows(650000, "big.xls");
  ASSERT_EQ(smallExit, 0);
  ASSERT_EQ(bigExit, 0);
  // Kept as cells and built as one stream, the 585,000 rows more would take
  // some 50 MB more.
  EXPECT_LE(big, small + 15 * 1024)
      << "65,000 rows: " << small << " KB, 650,000 rows: " << big << " KB";

  // Every row arrived, on ten sheets.
  const TRunResult counted = RunProgram(
      "/usr/bin/python3", {"-c",
                           "import sys, xlrd\n"
                           "book = xlrd.open_workbook(sys.argv[1])\n"
                           "print(book.nsheets, sum(s.nrows - 1 for s in book.sheets()),"
                           " book.sheets()[-1].row_values(book.sheets()[-1].nrows - 1))\n",
                           folder.file("big.xls")});
  EXPECT_EQ(counted.StdOut.trimmed(), QStringLiteral("10 650000 [650000.0, 0.0, 6256.75, 'c0']"))
      << counted.StdErr.toStdString();
}

TEST(XlsExportMemory, AKilledStreamingRunLeavesNoTargetAndItsSpoolIsClearedNextTime) {
  testsupport::TempFolder folder;
  const QString database = folder.file("numbers.db");
  Sqlite(database, QString::fromLatin1(kNumbers).arg(1500000));
  const QString target = folder.file("out/killed.xls");
  QDir().mkpath(folder.file("out"));
  const QStringList connection = {"dbtype=sqlite", "database=" + database,
                                  "logfile=" + folder.file("run.log")};
  const pid_t pid = Spawn(connection + QStringList{"table=numbers", "file=" + target});
  ASSERT_GT(pid, 0);
  // Killed once its rows are spooled beside the target.
  const QDir out(folder.file("out"));
  QStringList spooled;
  for (int i = 0; i < 600 && spooled.isEmpty(); ++i) {
    spooled = out.entryList({"*.~tarvelo-*.tmp"}, QDir::Files | QDir::Hidden);
    if (spooled.isEmpty()) usleep(20000);
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_FALSE(spooled.isEmpty()) << "nothing was spooled";
  EXPECT_FALSE(QFile::exists(target));

  // The next run of that target removes what the killed one left.
  const TRunResult next = RunTarvelo(
      connection + QStringList{"query=select * from numbers where id <= 10", "file=" + target});
  ASSERT_EQ(next.ExitCode, 0) << next.StdErr.toStdString();
  EXPECT_EQ(out.entryList(QDir::Files | QDir::Hidden), QStringList{"killed.xls"});
  EXPECT_TRUE(ReadText(folder.file("run.log")).contains("Removed 1 unfinished temporary file(s)"));
}
