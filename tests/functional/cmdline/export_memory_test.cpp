// An export into a new workbook holds the rows it is writing, not every cell
// it wrote: the peak memory of a large export (continuation sheets) stays near
// that of one a tenth of its size, each measured on the process that ran it;
// and a run killed while it spools leaves no target, its spool cleared by the
// next run of that target.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <csignal>
#include <ostream>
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

// Reads a workbook back and prints its sheet count and its rows without their
// headings (xlsx: counted in the sheet parts, quicker than a reader for
// millions of rows), and for xls the last row's values.
const char kReadBack[] = R"(
import sys
name = sys.argv[1]
if name.endswith('.xlsx'):
    import zipfile
    z = zipfile.ZipFile(name)
    assert z.testzip() is None
    sheets = sorted(n for n in z.namelist() if n.startswith('xl/worksheets/sheet'))
    print(len(sheets), sum(z.read(n).count(b'<row ') - 1 for n in sheets))
else:
    import xlrd
    book = xlrd.open_workbook(name)
    print(book.nsheets, sum(s.nrows - 1 for s in book.sheets()),
          book.sheets()[-1].row_values(book.sheets()[-1].nrows - 1))
)";

struct TFormatCase {
  const char* Extension;
  int SmallRows;
  int BigRows;
  int MarginMB;  // kept as cells, the rows more would take far more than this
  const char* ReadBack;
  int KilledRows;
};

void PrintTo(const TFormatCase& c, std::ostream* out) {
  *out << c.Extension;
}

class ExportMemory : public testing::TestWithParam<TFormatCase> {};

INSTANTIATE_TEST_SUITE_P(
    Formats, ExportMemory,
    testing::Values(
        // xlsx: three sheets; the 2,700,000 rows more would take some 60 MB more.
        TFormatCase{"xlsx", 300000, 3000000, 20, "3 3000000", 2000000},
        // xls: ten continuation sheets; the 585,000 rows more, kept as cells and
        // built as one stream, would take some 50 MB more.
        TFormatCase{"xls", 65000, 650000, 15, "10 650000 [650000.0, 0.0, 6256.75, 'c0']", 1500000}),
    [](const testing::TestParamInfo<TFormatCase>& info) {
      return std::string(info.param.Extension);
    });

TEST_P(ExportMemory, ANewWorkbookDoesNotHoldItsCells) {
  const TFormatCase& c = GetParam();
  testsupport::TempFolder folder;
  const QString database = folder.file("numbers.db");
  Sqlite(database, QString::fromLatin1(kNumbers).arg(c.BigRows));
  const auto exportRows = [&](int rows, const QString& file) {
    return RunMeasured({"dbtype=sqlite", "database=" + database,
                        QStringLiteral("query=select * from numbers where id <= %1").arg(rows),
                        "file=" + folder.file(file), "logfile=" + folder.file("run.log")});
  };
  const QString big = "big." + QString::fromLatin1(c.Extension);
  const auto [smallExit, smallPeak] = exportRows(c.SmallRows, "small." + QString(c.Extension));
  const auto [bigExit, bigPeak] = exportRows(c.BigRows, big);
  ASSERT_EQ(smallExit, 0);
  ASSERT_EQ(bigExit, 0);
  EXPECT_LE(bigPeak, smallPeak + c.MarginMB * 1024)
      << c.SmallRows << " rows: " << smallPeak << " KB, " << c.BigRows << " rows: " << bigPeak
      << " KB";

  // Every row arrived, on the sheets it needs.
  const TRunResult counted = RunProgram("/usr/bin/python3", {"-c", kReadBack, folder.file(big)});
  EXPECT_EQ(counted.StdOut.trimmed(), QString::fromLatin1(c.ReadBack))
      << counted.StdErr.toStdString();
}

TEST_P(ExportMemory, AKilledStreamingRunLeavesNoTargetAndItsSpoolIsClearedNextTime) {
  const TFormatCase& c = GetParam();
  testsupport::TempFolder folder;
  const QString database = folder.file("numbers.db");
  Sqlite(database, QString::fromLatin1(kNumbers).arg(c.KilledRows));
  const QString name = "killed." + QString::fromLatin1(c.Extension);
  const QString target = folder.file("out/" + name);
  QDir().mkpath(folder.file("out"));
  const QStringList connection = {"dbtype=sqlite", "database=" + database,
                                  "logfile=" + folder.file("run.log")};
  const pid_t pid = Spawn(connection + QStringList{"table=numbers", "file=" + target});
  ASSERT_GT(pid, 0);
  // Killed once its rows are spooled beside the target.
  const QDir out(folder.file("out"));
  QStringList spooled;
  for (int i = 0; i < 1500 && spooled.isEmpty(); ++i) {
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
  EXPECT_EQ(out.entryList(QDir::Files | QDir::Hidden), QStringList{name});
  EXPECT_TRUE(ReadText(folder.file("run.log")).contains("Removed 1 unfinished temporary file(s)"));
}

}  // namespace
