// What a command-line run reports: the exit status, the lines on standard
// error and in the log file, and which action runs when several are given.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QFile>

#include <QRegularExpression>

#include "cmdline_support.h"
#include "qt_test_support.h"

using namespace cmdlinetest;

namespace {

// Each test builds the sample database and its session files into a temporary folder of its own.
class ExitStatus : public ::testing::Test {
 protected:
  void SetUp() override { FDatabase = MakeSample(FFolder.path()); }

  QString Path(const QString& relative) const { return FFolder.file(relative); }
  // Logs on to the sample database; tests append their session, workspace, sql or logfile
  // arguments after these.
  QStringList Connection() const { return {"dbtype=sqlite", "database=" + FDatabase}; }
  // Empty when no log file was written, since ReadText returns an empty string for a missing file.
  QString Log() const { return ReadText(Path("run.log")); }
  // A copy of a sample session with one key's value replaced (or added).
  QString SessionWith(const QString& sample, const QString& name,
                      const QList<QPair<QString, QString>>& keys) const {
    // Session files are split on CRLF and joined with CRLF again, so the rewritten copy keeps that
    // line ending.
    QStringList lines = ReadText(Path("sessions/" + sample)).split("\r\n");
    for (const auto& [key, value] : keys) {
      // The pattern must match the whole line, so "Sql" matches "Sql=..." but not a longer key
      // such as "SqlX=...".
      const qsizetype at = lines.indexOf(QRegularExpression("^" + key + "=.*"));
      // A key the file lacks is inserted after the first line.
      if (at >= 0)
        lines[at] = key + "=" + value;
      else
        lines.insert(1, key + "=" + value);
    }
    WriteText(Path("sessions/" + name), lines.join("\r\n"));
    return Path("sessions/" + name);
  }

  testsupport::TempFolder FFolder;
  QString FDatabase;
};

}  // namespace

// Each case must end with 2 and show the same message on standard error and as an "[error]" line
// of the log. upper.ULD has the content of customers.uld but an upper-case suffix, and it is
// reported as an invalid session file.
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
    // Each case starts from an empty log, so lines left by an earlier case cannot satisfy the
    // check.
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
  // The logon fails before any item runs, so the session's workbook is never written.
  EXPECT_FALSE(QFile::exists(Path("workbooks/customers.xlsx")));
}

// A session naming a table the sample lacks fails its item with 1, while the untouched session
// succeeds with 0 and prints nothing to either stream.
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
  // Blank lines are no entries and blanks around a path are not part of it;
  // the session argument then only serves the logon and is not run itself.
  WriteText(Path("work.txt"), Path("sessions/big_orders.ulq") + "\n\n   \n\t\n  " +
                                  Path("sessions/orders_by_year.uls") + " \t\r\n");
  // The workspace lists two sessions, separated by empty and whitespace-only lines, with the
  // second padded by a blank, a tab and CRLF; any of these being read as a path would log "not
  // exists.".
  const TRunResult run = RunTarvelo(
      Connection() + QStringList{"session=" + Path("sessions/customers.uld"),
                                 "workspace=" + Path("work.txt"), "logfile=" + Path("run.log")});
  EXPECT_EQ(run.ExitCode, 0) << run.StdErr.toStdString();
  EXPECT_FALSE(Log().contains("not exists.")) << Log().toStdString();
  // The two workspace sessions write an .xls and an .xlsx; customers.xlsx must stay absent because
  // the session argument is not run.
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
  // The two inserted rows hold 1 and 2, so the sum is 3.
  EXPECT_EQ(Sqlite(FDatabase, "select sum(a) from t"), "3");
  EXPECT_TRUE(Log().contains("[info]\tstart execute sql."));
  EXPECT_TRUE(Log().contains("[info]\tend execute sql."));

  WriteText(Path("bad.sql"),
            "insert into t values (5);\ninsert into no_such values (1);\n"
            "insert into t values (7);\n");
  // The same table t is used again: the first statement adds 5 (sum 3 becomes 8), the second
  // fails, and the third (7) never runs, so the sum is 8 rather than 15.
  run = RunTarvelo(Connection() +
                   QStringList{"source_sql=" + Path("bad.sql"), "logfile=" + Path("run.log")});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_TRUE(run.StdErr.contains("exception: ")) << run.StdErr.toStdString();
  EXPECT_EQ(Sqlite(FDatabase, "select sum(a) from t"), "8");  // stopped at the failing statement
  // Even after the failure, the log ends with the end line of the sql run.
  EXPECT_TRUE(Log().trimmed().endsWith("end execute sql."));
}

// Argument names match in any letter case and values lose their surrounding blanks. Of the two
// session arguments only the first, an existing file, is used, so the missing second one causes no
// error.
TEST_F(ExitStatus, ArgumentsAreTrimmedAndTheFirstOccurrenceCounts) {
  const TRunResult run = RunTarvelo({"DBTYPE=sqlite", "Database=  " + FDatabase + " \t",
                                     "SESSION= " + Path("sessions/customers.uld") + " ",
                                     "session=" + Path("sessions/missing.uld")});
  EXPECT_EQ(run.ExitCode, 0) << run.StdErr.toStdString();
  EXPECT_TRUE(QFile::exists(Path("workbooks/customers.xlsx")));
}

TEST_F(ExitStatus, AnUnwritableLogFileStopsTheRunAndSaysWhy) {
  // Nothing runs, the reason reaches standard error, and a scheduled job with
  // a missing log folder does not report success.
  WriteText(Path("plain.txt"), "x");
  QDir().mkpath(Path("logs"));
  struct Case {
    QString LogFile;
    QString Reason;
  };
  // Each expected reason is the system's error text, which the message puts after the path.
  QList<Case> cases = {{Path("no/such/folder/run.log"), "No such file or directory"},
                       {Path("logs"), "Is a directory"},
                       {Path("plain.txt/run.log"), "Not a directory"}};
  if (geteuid() != 0) {  // permissions do not hold back root
    QDir().mkpath(Path("locked"));
    // Read and execute without write for the owner, so run.log cannot be created inside the
    // folder.
    QFile::setPermissions(Path("locked"), QFile::ReadOwner | QFile::ExeOwner);
    cases.append({Path("locked/run.log"), "Permission denied"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.LogFile.toStdString());
    const TRunResult run =
        RunTarvelo(Connection() + QStringList{"session=" + Path("sessions/customers.uld"),
                                              "logfile=" + c.LogFile});
    // The log is opened before any item runs, so its failure ends the run with 2 and leaves no
    // workbook.
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(run.StdErr.contains("Can not open log file " + c.LogFile + ": " + c.Reason))
        << run.StdErr.toStdString();
    EXPECT_FALSE(QFile::exists(Path("workbooks/customers.xlsx")));
  }
}

// Three targets that cannot be written: a path under a regular file, a path that is a folder, and
// an empty DestFile. Each fails the item with 1, and the error names the path or asks for a file
// name.
TEST_F(ExitStatus, AWorkbookThatCannotBeWrittenFailsTheItem) {
  WriteText(Path("plain.txt"), "x");
  QDir().mkpath(Path("target.xlsx"));
  struct Case {
    QString DestFile;
    QString Named;  // what the error must name
  };
  const Case cases[] = {{Path("plain.txt/customers.xlsx"), Path("plain.txt/customers.xlsx")},
                        {Path("target.xlsx"), Path("target.xlsx")},
                        {"", "Please input data file name."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.DestFile.toStdString());
    QFile::remove(Path("run.log"));
    const QString session =
        SessionWith("customers.uld", "unwritable.uld", {{"DestFile", c.DestFile}});
    const TRunResult run =
        RunTarvelo(Connection() + QStringList{"session=" + session, "logfile=" + Path("run.log")});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.StdErr.contains(c.Named)) << run.StdErr.toStdString();
    // The log has the failure and a total of zero records, but no per-item line with a record
    // count and elapsed time.
    EXPECT_TRUE(Log().contains("Convert Failed")) << Log().toStdString();
    EXPECT_TRUE(Log().contains("Total Convert Records: 0")) << Log().toStdString();
    EXPECT_FALSE(Log().contains(" records    Elapsed")) << Log().toStdString();
  }
  // The folder standing at the target path is left in place.
  EXPECT_TRUE(QFileInfo(Path("target.xlsx")).isDir());
}

// A first run writes the workbook. A second run, whose files are limited to 4096 bytes, must fail
// with 1 and name the target, keep the earlier workbook unchanged, and leave no other file, hidden
// ones included, in the folder.
TEST_F(ExitStatus, AFullDiskLeavesTheOldWorkbookAsItWas) {
  ASSERT_EQ(
      RunTarvelo(Connection() + QStringList{"session=" + Path("sessions/customers.uld")}).ExitCode,
      0);
  const QString target = Path("workbooks/customers.xlsx");
  const QByteArray before = ReadText(target).toUtf8();
  // A file-size limit stands in for a full disk: writes beyond it fail (EFBIG).
  const TRunResult run = RunTarveloWithFileSizeLimit(
      Connection() + QStringList{"session=" + Path("sessions/customers.uld")}, 4096);
  EXPECT_EQ(run.ExitCode, 1) << run.StdErr.toStdString();
  EXPECT_TRUE(run.StdErr.contains(target)) << run.StdErr.toStdString();
  EXPECT_EQ(ReadText(target).toUtf8(), before);
  EXPECT_EQ(QDir(Path("workbooks")).entryList(QDir::Files | QDir::Hidden),
            QStringList{"customers.xlsx"});
}

// Misspelled, bare or nameless arguments, nothing to run, a workspace that lists nothing or holds
// bytes that are not text, and an unknown database type: each case ends with 2, a single line on
// standard error, and no workbook.
TEST_F(ExitStatus, ArgumentsThatAskForNothingRunNothing) {
  WriteText(Path("empty.txt"), "\n  \n");
  {
    QFile binary(Path("binary.txt"));
    binary.open(QIODevice::WriteOnly);
    // The explicit length writes the whole literal instead of stopping at its first zero byte.
    binary.write(QByteArray("PK\x03\x04\x14\0\x08\0\x1b[31m\xff\xfe\n\0\0", 19));
  }
  const QString session = Path("sessions/customers.uld");
  struct Case {
    QStringList Arguments;
    QString Message;
  };
  const Case cases[] = {
      {Connection() + QStringList{"sesion=" + session}, "unknown argument: sesion"},
      {Connection() + QStringList{"session"}, "unknown argument: session"},
      {Connection() + QStringList{"=" + session}, "unknown argument: =" + session},
      {Connection(), "nothing to run"},
      {Connection() + QStringList{"session= "}, "nothing to run"},
      {Connection() + QStringList{"workspace=" + Path("empty.txt")},
       "nothing to run: workspace file " + Path("empty.txt") + " lists no session file."},
      {Connection() + QStringList{"workspace=" + Path("binary.txt")},
       "workspace file: " + Path("binary.txt") + " is not a text file."},
      {{"dbtype=oracle", "database=" + FDatabase, "session=" + session},
       "unknown database type: oracle (known: mssql, postgres, mysql, odbc, sqlite)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Message.toStdString());
    QFile::remove(Path("run.log"));
    const TRunResult run = RunTarvelo(c.Arguments + QStringList{"logfile=" + Path("run.log")});
    EXPECT_EQ(run.ExitCode, 2);
    // One line, the message, never bytes of the files named.
    EXPECT_EQ(run.StdErr.trimmed().split('\n').size(), 1) << run.StdErr.toStdString();
    EXPECT_TRUE(run.StdErr.contains(c.Message)) << run.StdErr.toStdString();
    EXPECT_FALSE(QFile::exists(Path("workbooks/customers.xlsx")));
  }
  // The typo is in the log too, so a scheduled run leaves a trace.
  RunTarvelo(Connection() + QStringList{"sesion=" + session, "logfile=" + Path("run.log")});
  EXPECT_TRUE(Log().contains("[error]\tunknown argument: sesion")) << Log().toStdString();
}

// Each case edits a copy of a sample session; the item must fail with 1 and the quoted message,
// and no case may leave a workbook.
TEST_F(ExitStatus, SessionValuesThatCannotBeMetFailTheItem) {
  struct Case {
    QString Sample;
    QList<QPair<QString, QString>> Keys;
    QString Message;
  };
  // Queries that hold nothing but blanks, semicolons or comments count as no query. Row settings
  // outside their stated ranges are rejected by name, and skipping 500 rows of a 500-row source is
  // rejected once the reader knows the count.
  const Case cases[] = {
      {"big_orders.ulq", {{"Sql", ""}}, "Please input query."},
      {"big_orders.ulq", {{"Sql", "  ;"}}, "Please input query."},
      {"big_orders.ulq", {{"Sql", "-- only a comment"}}, "Please input query."},
      {"big_orders.ulq",
       {{"Sql", "/* a comment */{<br>}-- and another;{<br>};"}},
       "Please input query."},
      {"customers.uld",
       {{"LoadRowsType", "Prat"}, {"LoadRows", "10"}},
       "Invalid LoadRowsType value: Prat (All or Part expected)"},
      {"customers.uld",
       {{"RecordLimit", "1"}},
       "Invalid RecordLimit value: 1 (at least 2, the header row and a row, or 0 for all the "
       "format holds)"},
      {"customers.uld",
       {{"LoadRowsType", "Part"}, {"LoadRows", "10"}, {"SkipRows", "ten"}},
       "Invalid SkipRows value: ten (a whole number from 0 to 2147483647 expected)"},
      {"customers.uld",
       {{"LoadRowsType", "Part"}, {"LoadRows", "7.9"}},
       "Invalid LoadRows value: 7.9 (a whole number from 0 to 2147483647 expected)"},
      {"customers.uld",
       {{"LoadRowsType", "Part"}, {"LoadRows", "-3"}},
       "Invalid LoadRows value: -3 (a whole number from 0 to 2147483647 expected)"},
      // The count of a database source is known once its reader is open.
      {"customers.uld",
       {{"LoadRowsType", "Part"}, {"LoadRows", "10"}, {"SkipRows", "500"}},
       "Error: Skip rows (500) >= Total rows (500)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Message.toStdString());
    // The copy keeps the sample's suffix, for example changed.ulq for big_orders.ulq.
    const QString session =
        SessionWith(c.Sample, "changed." + QFileInfo(c.Sample).suffix(), c.Keys);
    const TRunResult run = RunTarvelo(Connection() + QStringList{"session=" + session});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.StdErr.contains(c.Message)) << run.StdErr.toStdString();
  }
  EXPECT_FALSE(QFile::exists(Path("workbooks/customers.xlsx")));
  EXPECT_FALSE(QFile::exists(Path("workbooks/big_orders.xls")));
}

TEST_F(ExitStatus, AQueryThatWouldWriteFailsTheItem) {
  // Neither a sample, nor a count, nor the column description runs it; the
  // run itself fails with SQLite's message.
  Sqlite(FDatabase, "create table t1(x integer)");
  const QString session = SessionWith("big_orders.ulq", "insert.ulq",
                                      {{"Sql", "insert into t1 values(99) returning x"},
                                       {"DestFile", Path("workbooks/inserted.xlsx")}});
  const TRunResult run =
      RunTarvelo(Connection() + QStringList{"session=" + session, "logfile=" + Path("run.log")});
  EXPECT_EQ(run.ExitCode, 1) << run.StdErr.toStdString();
  EXPECT_TRUE(run.StdErr.contains("attempt to write a readonly database"))
      << run.StdErr.toStdString();
  // A count of 0 shows that the insert ran on none of the paths the comment above lists.
  EXPECT_EQ(Sqlite(FDatabase, "select count(*) from t1"), "0");
  EXPECT_TRUE(Log().contains("Convert Failed")) << Log().toStdString();
  EXPECT_FALSE(QFile::exists(Path("workbooks/inserted.xlsx")));
}

// Each information switch prints to standard output and ends with 0; --version starts with the
// build's TARVELO_VERSION.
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

TEST_F(ExitStatus, AQueryFailingPartWayFailsTheItemWithTheDatabaseText) {
  // The rows are read on a thread of their own; the failure at row 15,000
  // (abs() of the smallest integer) still ends the item with SQLite's text.
  const QString session = SessionWith(
      "big_orders.ulq", "failing.ulq",
      {{"Sql",
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) "
        "select i, case when i < 15000 then i else abs(-9223372036854775807 - 1) end as v "
        "from n"},
       {"DestFile", Path("workbooks/failing.xlsx")}});
  const TRunResult run =
      RunTarvelo(Connection() + QStringList{"session=" + session, "logfile=" + Path("run.log")});
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_TRUE(
      run.StdErr.contains("In GridDataConverter.Execute, integer overflow Unable to fetch row"))
      << run.StdErr.toStdString();
  // Log lines may end with CRLF or LF. Each of the two messages must end exactly one line after a
  // bracketed prefix, so the failure is logged exactly once.
  const QStringList lines = Log().split(QRegularExpression("\r?\n"));
  EXPECT_TRUE(lines.filter(QRegularExpression("\\] Convert Failed$")).size() == 1)
      << Log().toStdString();
  EXPECT_TRUE(
      lines.filter(QRegularExpression("\\] integer overflow Unable to fetch row$")).size() == 1)
      << Log().toStdString();
  // No partly written workbook is left at the target.
  EXPECT_FALSE(QFile::exists(Path("workbooks/failing.xlsx")));
}
