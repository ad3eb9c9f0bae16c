// An export only reads its SQLite source: a query that would write fails its
// item with SQLite's message and leaves the database file byte for byte as it
// was; a query of several statements is refused before anything runs; a text
// runs once; the log file is never a file of the run.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "cmdline_support.h"
#include "qt_test_support.h"

using namespace cmdlinetest;

namespace {

// Hashes the whole file with SHA-256 so a database can be compared byte for byte before and after
// a run. A file that can not be opened gives an empty array, and that empty array equals only
// another failed read.
QByteArray FileHash(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class ReadOnlySource : public ::testing::Test {
 protected:
  // Each test gets its own temporary folder and a fresh sample database. The added table t1 holds
  // 1, 2 and 3, which the write attempts target and the final check reads back.
  void SetUp() override {
    FDatabase = MakeSample(FFolder.path());
    Sqlite(FDatabase, "create table t1(x integer); insert into t1 values (1), (2), (3)");
  }

  QString Path(const QString& relative) const { return FFolder.file(relative); }
  // Builds the switches of a one-query export from the test's database into a workbook in the test
  // folder. The tests hand this list to RunTarvelo.
  QStringList Export(const QString& sql, const QString& book) const {
    return {"dbtype=sqlite", "database=" + FDatabase, "query=" + sql, "file=" + Path(book)};
  }

  testsupport::TempFolder FFolder;
  QString FDatabase;
};

}  // namespace

TEST_F(ReadOnlySource, AQueryThatWouldWriteFailsAndTheDatabaseStaysAsItWas) {
  const char* const queries[] = {
      "delete from t1",
      "insert into t1 values (99) returning x",
      "update t1 set x = x + 1 returning x",
      "drop table t1",
      "pragma user_version = 7",
      "create table t2 as select * from t1",
      "vacuum",
  };
  // The hash is taken once, before the loop, so every query is compared with the untouched file
  // rather than with whatever the previous query left.
  const QByteArray before = FileHash(FDatabase);
  for (const char* sql : queries) {
    SCOPED_TRACE(sql);
    const TRunResult run = RunTarvelo(Export(sql, "written.xlsx"));
    EXPECT_EQ(run.ExitCode, 1) << run.StdErr.toStdString();
    // The expected text is SQLite's own read-only error message, so the item must fail inside
    // SQLite and report its message as given.
    EXPECT_TRUE(run.StdErr.contains("attempt to write a readonly database"))
        << run.StdErr.toStdString();
    EXPECT_EQ(FileHash(FDatabase), before);
    // A failed item must also leave no workbook behind.
    EXPECT_FALSE(QFile::exists(Path("written.xlsx")));
  }
  EXPECT_EQ(Sqlite(FDatabase, "select group_concat(x) from t1; pragma user_version"), "1,2,3\n0");
}

TEST_F(ReadOnlySource, AQueryOfSeveralStatementsIsRefusedBeforeAnythingRuns) {
  struct Case {
    QString Sql;
    int Statements;
  };
  // The third case hides semicolons in a string literal, a quoted name, a block comment and a line
  // comment, and ends with a trailing semicolon, yet it counts 2. The counter must skip all of
  // these and must not count an empty statement after the last semicolon.
  const Case refused[] = {
      {"select 1; select 2", 2},
      {"select * from t1; delete from t1", 2},
      {"select 'a;b' as \"c;d\" /* ; */; -- ;\n select 3;", 2},
      {"select 1; create table t9(a); insert into t9 values (1)", 3},
  };
  // As above, one hash before the loop; none of the refused queries may touch the file, even the
  // ones whose first statement is a harmless select.
  const QByteArray before = FileHash(FDatabase);
  for (const Case& c : refused) {
    SCOPED_TRACE(c.Sql.toStdString());
    const TRunResult run = RunTarvelo(Export(c.Sql, "several.xlsx"));
    EXPECT_EQ(run.ExitCode, 1) << run.StdErr.toStdString();
    // The refusal message carries the count of statements found, so a miscount fails here even
    // when the query is correctly refused.
    EXPECT_TRUE(run.StdErr.contains(
        QString("An export's query must be one statement; this one holds %1.").arg(c.Statements)))
        << run.StdErr.toStdString();
    EXPECT_EQ(FileHash(FDatabase), before);
    EXPECT_FALSE(QFile::exists(Path("several.xlsx")));
  }
  // Semicolons inside strings, quoted names and comments, and after the
  // statement, end nothing.
  const TRunResult run = RunTarvelo(
      Export("select 'a;b' as \"c;d\", x /* ; */ from t1 -- the end;\n;  -- done", "one.xlsx"));
  EXPECT_EQ(run.ExitCode, 0) << run.StdErr.toStdString();
  // Numbers come back from the readers with a leading '#'. The sheet name "one" is the workbook's
  // base name, since no sheet switch is given.
  EXPECT_EQ(SheetCells(ReadSheets(Path("one.xlsx")), "one"),
            (QList<QStringList>{{"c;d", "x"}, {"a;b", "#1"}, {"a;b", "#2"}, {"a;b", "#3"}}));
}

TEST_F(ReadOnlySource, AStatementWithoutRowsRunsOnce) {
  // ATTACH changes no file of the database and is let through; a second run
  // of it would fail ("database other is already in use").
  const QString other = Path("other.db");
  // The attached path is spliced into the SQL as a single-quoted literal.
  const TRunResult run = RunTarvelo(Export("attach '" + other + "' as other", "attach.xlsx"));
  EXPECT_FALSE(run.StdErr.contains("already in use")) << run.StdErr.toStdString();
  EXPECT_EQ(run.ExitCode, 0) << run.StdErr.toStdString();
  EXPECT_TRUE(QFile::exists(other));
}

TEST_F(ReadOnlySource, TheLogFileIsNeverAFileOfTheRun) {
  const QString session = Path("sessions/customers.uld");
  const QString target = Path("workbooks/customers.xlsx");
  // A named pipe in the test folder gives a log path that is neither the database, the session nor
  // the workbook, yet must still be refused as "a FIFO".
  ASSERT_EQ(::mkfifo(QFile::encodeName(Path("pipe")).constData(), 0600), 0);
  // The workbooks folder is made so the target's folder exists; any run that got past the log
  // check could then create the workbook, which the end of the loop rules out.
  QDir().mkpath(Path("workbooks"));
  struct Case {
    QStringList Arguments;
    QString LogFile;
    QString Reason;
  };
  const QStringList connection{"dbtype=sqlite", "database=" + FDatabase};
  // Each case pairs arguments with a log path that names a file of that run and the reason
  // expected. The second reaches the database through "workbooks/..", so the check must resolve
  // paths rather than compare strings. The fifth gives only the session and the sixth no session,
  // and the workbook is still recognised.
  const Case cases[] = {
      {connection + QStringList{"session=" + session}, FDatabase, "the source database"},
      // Another spelling of the same file.
      {connection + QStringList{"session=" + session},
       Path("workbooks/../") + QFileInfo(FDatabase).fileName(), "the source database"},
      {connection + QStringList{"session=" + session}, target, "the target workbook"},
      {connection + QStringList{"session=" + session}, session, "the session file"},
      {{"session=" + session}, target, "the target workbook"},
      {connection + QStringList{"table=customers", "file=" + Path("one.xlsx")}, Path("one.xlsx"),
       "the target workbook"},
      {connection + QStringList{"session=" + session}, Path("pipe"), "a FIFO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.LogFile.toStdString());
    // The hashes are taken fresh for each case, so a case is judged only by what its own run did.
    const QByteArray database = FileHash(FDatabase);
    const QByteArray sessionBytes = FileHash(session);
    const TRunResult run = RunTarvelo(c.Arguments + QStringList{"logfile=" + c.LogFile});
    // Exit status 2, not the 1 of a failed item.
    EXPECT_EQ(run.ExitCode, 2) << run.StdErr.toStdString();
    EXPECT_TRUE(run.StdErr.contains("Can not open log file " + c.LogFile + ": it is " + c.Reason))
        << run.StdErr.toStdString();
    EXPECT_EQ(FileHash(FDatabase), database);
    EXPECT_EQ(FileHash(session), sessionBytes);
    // Neither possible workbook exists afterwards, so the refusal came before anything was
    // exported.
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(Path("one.xlsx")));
  }
}
