// What a command-line run reports: the exit status, the lines on standard
// error and in the log file, and which action runs when several are given.
#include <gtest/gtest.h>

#include <QFile>

#include "cmdline_support.h"
#include "qt_test_support.h"

using namespace cmdlinetest;

namespace {

class ExitStatus : public ::testing::Test {
 protected:
  void SetUp() override { FDatabase = MakeSample(FFolder.path()); }

  QString Path(const QString& relative) const { return FFolder.file(relative); }
  QStringList Connection() const { return {"dbtype=sqlite", "database=" + FDatabase}; }
  QString Log() const { return ReadText(Path("run.log")); }

  testsupport::TempFolder FFolder;
  QString FDatabase;
};

}  // namespace

TEST_F(ExitStatus, NothingCouldRun) {
  QFile::copy(Path("sessions/customers.uld"), Path("sessions/upper.ULD"));
  struct Case {
    QStringList Arguments;
    QString Message;
  };
  const Case cases[] = {
      {{"session=" + Path("sessions/missing.uld")},
       "session file: " + Path("sessions/missing.uld") + " not exists."},
      {{"session=" + Path("sessions/upper.ULD")},
       "invalid session file: " + Path("sessions/upper.ULD")},
      {{"workspace=" + Path("missing.txt")},
       "workspace file: " + Path("missing.txt") + " not exists."},
      {{"dest_sql=" + Path("script.sql")},
       "can not execute sql file, check your parameter sql/source_sql/dest_sql."},
      {{"sql=" + Path("missing.sql")}, "sql file: " + Path("missing.sql") + " not exists."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Message.toStdString());
    QFile::remove(Path("run.log"));
    const TRunResult run =
        RunTarvelo(Connection() + c.Arguments + QStringList{"logfile=" + Path("run.log")});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(run.StdErr.contains(c.Message)) << run.StdErr.toStdString();
    EXPECT_TRUE(Log().contains("[error]\t" + c.Message)) << Log().toStdString();
  }
}

TEST_F(ExitStatus, LogonNeedsArgumentsOrSessionSection) {
  // No connection arguments and no [SourceDB] section: nothing runs, and
  // without a log file the reason still reaches standard error.
  const TRunResult run = RunTarvelo({"dbtype=sqlite", "session=" + Path("sessions/customers.uld")});
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_TRUE(run.StdErr.contains("Can not logon Source DB, no cmd params, no ini values."))
      << run.StdErr.toStdString();
  EXPECT_FALSE(QFile::exists(Path("workbooks/customers.xlsx")));
}

TEST_F(ExitStatus, FailedItemGivesOneAndAQuietSuccessGivesZero) {
  QString text = ReadText(Path("sessions/customers.uld"));
  text.replace("SourceTable=customers", "SourceTable=no_such_table");
  WriteText(Path("sessions/broken.uld"), text);
  const TRunResult failed =
      RunTarvelo(Connection() + QStringList{"session=" + Path("sessions/broken.uld")});
  EXPECT_EQ(failed.ExitCode, 1);
  EXPECT_FALSE(failed.StdErr.isEmpty());

  const TRunResult fine =
      RunTarvelo(Connection() + QStringList{"session=" + Path("sessions/customers.uld")});
  EXPECT_EQ(fine.ExitCode, 0);
  EXPECT_TRUE(fine.StdErr.isEmpty()) << fine.StdErr.toStdString();
  EXPECT_TRUE(fine.StdOut.isEmpty()) << fine.StdOut.toStdString();
}

TEST_F(ExitStatus, WorkspaceRunsItsListAndWinsOverSession) {
  // An empty line is reported with an empty path and the list goes on; the
  // session argument then only serves the logon and is not run itself.
  WriteText(Path("work.txt"),
            Path("sessions/big_orders.ulq") + "\n\n" + Path("sessions/orders_by_year.uls") + "\n");
  const TRunResult run = RunTarvelo(
      Connection() + QStringList{"session=" + Path("sessions/customers.uld"),
                                 "workspace=" + Path("work.txt"), "logfile=" + Path("run.log")});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_TRUE(Log().contains("[error]\tsession file:  not exists.")) << Log().toStdString();
  EXPECT_TRUE(QFile::exists(Path("workbooks/big_orders.xls")));
  EXPECT_TRUE(QFile::exists(Path("workbooks/orders_by_year.xlsx")));
  EXPECT_FALSE(QFile::exists(Path("workbooks/customers.xlsx")));
}

TEST_F(ExitStatus, SqlFileRunsOnTheSourceDatabase) {
  WriteText(Path("good.sql"),
            "create table t(a integer);\ninsert into t values (1);\n"
            "insert into t values (2);\n");
  TRunResult run = RunTarvelo(Connection() +
                              QStringList{"sql=" + Path("good.sql"), "logfile=" + Path("run.log")});
  EXPECT_EQ(run.ExitCode, 0) << run.StdErr.toStdString();
  EXPECT_EQ(Sqlite(FDatabase, "select sum(a) from t"), "3");
  EXPECT_TRUE(Log().contains("[info]\tstart execute sql."));
  EXPECT_TRUE(Log().contains("[info]\tend execute sql."));

  WriteText(Path("bad.sql"),
            "insert into t values (5);\ninsert into no_such values (1);\n"
            "insert into t values (7);\n");
  run = RunTarvelo(Connection() +
                   QStringList{"source_sql=" + Path("bad.sql"), "logfile=" + Path("run.log")});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_TRUE(run.StdErr.contains("exception: ")) << run.StdErr.toStdString();
  EXPECT_EQ(Sqlite(FDatabase, "select sum(a) from t"), "8");  // stopped at the failing statement
  EXPECT_TRUE(Log().trimmed().endsWith("end execute sql."));
}

TEST_F(ExitStatus, ArgumentsAreTrimmedAndTheFirstOccurrenceCounts) {
  const TRunResult run = RunTarvelo({"DBTYPE=sqlite", "Database=  " + FDatabase + " \t",
                                     "SESSION= " + Path("sessions/customers.uld") + " ",
                                     "session=" + Path("sessions/missing.uld"), "stray-word"});
  EXPECT_EQ(run.ExitCode, 0) << run.StdErr.toStdString();
  EXPECT_TRUE(QFile::exists(Path("workbooks/customers.xlsx")));
}

TEST(InfoSwitches, HelpAndVersionPrintAndDoNothingElse) {
  TRunResult run = RunTarvelo({"--help"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_TRUE(run.StdOut.contains("Exit status")) << run.StdOut.toStdString();
  EXPECT_TRUE(run.StdOut.contains("session=FILE"));
  run = RunTarvelo({"-h"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_TRUE(run.StdOut.startsWith("Usage: tarvelo"));
  run = RunTarvelo({"--version"});
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_TRUE(run.StdOut.startsWith("tarvelo " TARVELO_VERSION)) << run.StdOut.toStdString();
}
