// An export into a new xlsx workbook holds the rows it is writing, not every
// cell it wrote: the peak memory of a 3,000,000-row export (three sheets)
// stays near that of a 300,000-row one, each measured on the process that ran
// it.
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

struct TPeak {
  int ExitCode = -1;
  long Kilobytes = 0;
};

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

// Runs tarvelo with the arguments and returns its exit code and peak resident
// memory.
TPeak RunMeasured(const QStringList& arguments) {
  TPeak peak;
  const pid_t pid = Spawn(arguments);
  if (pid < 0) return peak;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return peak;
  peak.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
  peak.Kilobytes = usage.ru_maxrss;
  return peak;
}

}  // namespace

TEST(ExportMemory, ANewXlsxWorkbookDoesNotHoldItsCells) {
  testsupport::TempFolder folder;
  const QString database = folder.file("numbers.db");
  Sqlite(database,
         "create table numbers (id integer primary key, qty integer, amount double);"
         "with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000000)"
         " insert into numbers select i, (i * 7) % 1000, (i % 99991) / 8.0 from n;");
  const auto exportRows = [&](int rows, const QString& file) {
    return RunMeasured({"dbtype=sqlite", "database=" + database,
                        QStringLiteral("query=select * from numbers where id <= %1").arg(rows),
                        "file=" + folder.file(file), "logfile=" + folder.file("run.log")});
  };
  const TPeak small = exportRows(300000, "small.xlsx");
  const TPeak big = exportRows(3000000, "big.xlsx");
  ASSERT_EQ(small.ExitCode, 0);
  ASSERT_EQ(big.ExitCode, 0);
  // Kept as cells, the 2,700,000 rows more would take some 60 MB more.
  EXPECT_LE(big.Kilobytes, small.Kilobytes + 20 * 1024)
      << "300,000 rows: " << small.Kilobytes << " KB, 3,000,000 rows: " << big.Kilobytes << " KB";

  // Every row arrived, on three sheets.
  const QString check = R"(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
rows = 0
for name in sorted(n for n in z.namelist() if n.startswith('xl/worksheets/sheet')):
    rows += z.read(name).count(b'<row ') - 1
print(len([n for n in z.namelist() if n.startswith('xl/worksheets/sheet')]), rows)
)";
  const TRunResult counted = RunProgram("/usr/bin/python3", {"-c", check, folder.file("big.xlsx")});
  EXPECT_EQ(counted.StdOut.trimmed(), QStringLiteral("3 3000000"));
}

TEST(ExportMemory, AKilledStreamingRunLeavesNoTargetAndItsSpoolIsClearedNextTime) {
  testsupport::TempFolder folder;
  const QString database = folder.file("numbers.db");
  Sqlite(database,
         "create table numbers (id integer primary key, qty integer, amount double);"
         "with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000000)"
         " insert into numbers select i, (i * 7) % 1000, (i % 99991) / 8.0 from n;");
  const QString target = folder.file("out/killed.xlsx");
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
    if (spooled.isEmpty()) usleep(50000);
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
  EXPECT_EQ(out.entryList(QDir::Files | QDir::Hidden), QStringList{"killed.xlsx"});
  EXPECT_TRUE(ReadText(folder.file("run.log")).contains("Removed 1 unfinished temporary file(s)"));
}
