// One-line exports: the workbooks they write against those of the equivalent
// session files, a saved session replayed, their settings, the arguments they
// refuse, and the progress line on a terminal.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <algorithm>

#include "cmdline_support.h"
#include "qt_test_support.h"

using namespace cmdlinetest;

namespace {

// Runs tarvelo with its standard error on a pseudo-terminal (standard output
// discarded) and returns what the terminal received, as standard error.
TRunResult RunOnTerminal(const QStringList& arguments) {
  // Runs the command given after the script with standard error on the slave end of a new
  // pseudo-terminal. The parent closes its own copy of the slave so that, once the child exits,
  // reading the master ends with end of file or an OSError (EIO on Linux) instead of blocking for
  // ever. The bytes received go to the script's standard output, and the script exits with the
  // child's exit code.
  static const char* const kScript = R"(
import os, pty, subprocess, sys
master, slave = pty.openpty()
child = subprocess.Popen(sys.argv[1:], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                         stderr=slave)
os.close(slave)
received = b""
while True:
    try:
        chunk = os.read(master, 65536)
    except OSError:
        break
    if not chunk:
        break
    received += chunk
sys.stdout.buffer.write(received)
sys.exit(child.wait())
)";
  // Everything after "-c kScript" becomes the script's sys.argv[1:]: the tarvelo binary followed
  // by the export arguments.
  const TRunResult run =
      RunProgram("/usr/bin/python3",
                 QStringList{"-c", kScript, TARVELO_BINARY_DIR "/src/tarvelo"} + arguments);
  // The terminal's bytes arrive as the script's standard output and are returned as StdErr, so
  // callers read them there; StdOut is left empty. A pseudo-terminal's default output processing
  // turns each "\n" into "\r\n", which is why callers split on "\r\n".
  return {run.ExitCode, QString(), run.StdOut};
}

// One temporary folder and one sample database serve the whole suite. They are made once, before
// the first test, so files written by one test (run.log, book.xlsx, progress/) are still there for
// the next.
class OneLineExport : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FFolder = new testsupport::TempFolder();
    FDatabase = MakeSample(FFolder->path());
  }
  static void TearDownTestSuite() {
    delete FFolder;
    FFolder = nullptr;
  }

  // Paths are absolute, inside the suite's folder, e.g. Path("one/x.xlsx").
  static QString Path(const QString& relative) { return FFolder->file(relative); }
  static QStringList Connection() { return {"dbtype=sqlite", "database=" + FDatabase}; }
  static TRunResult Export(const QStringList& arguments) {
    // The connection arguments come first and logfile= last, so every run, refused ones included,
    // logs to the same run.log.
    return RunTarvelo(Connection() + arguments + QStringList{"logfile=" + Path("run.log")});
  }
  // The sample session `name` run as it is, or with some lines replaced.
  static TRunResult RunSample(const QString& name,
                              const QList<QPair<QString, QString>>& edits = {}) {
    QString text = ReadText(Path("sessions/" + name));
    // Each edit replaces every occurrence of its text. An edit whose text is absent changes
    // nothing and gives no error, so a mistyped edit only shows up later as a workbook mismatch.
    for (const auto& [from, to] : edits) text.replace(from, to);
    // The edited copy sits in the folder root, not in sessions/, and is overwritten by the next
    // call for the same name.
    const QString session = Path("edited_" + name);
    WriteText(session, text);
    return Export({"session=" + session});
  }
  // The sample's query text with its line breaks.
  static QString SampleQuery() {
    const QString text = ReadText(Path("sessions/big_orders.ulq"));
    // The "Sql=" marker is four characters long, so the value starts just after it and runs to the
    // next CRLF. For example, "Sql=select a{<br>}from t\r\n" gives "select a\nfrom t".
    const qsizetype at = text.indexOf("Sql=") + 4;
    return text.mid(at, text.indexOf("\r\n", at) - at).replace("{<br>}", "\n");
  }
  // Every sheet of two workbooks, names and cells, as the real readers see them.
  static void ExpectSameWorkbook(const QString& actual, const QString& expected) {
    // Failures inside the helper are labelled with the workbook being checked. A failed ASSERT
    // here returns only from the helper, not from the calling test.
    SCOPED_TRACE(actual.toStdString());
    ASSERT_TRUE(QFile::exists(actual));
    ASSERT_TRUE(QFile::exists(expected));
    const QJsonArray got = ReadSheets(actual);
    const QJsonArray want = ReadSheets(expected);
    // Requires a non-empty expectation, so the comparison cannot pass on two empty readings.
    ASSERT_FALSE(want.isEmpty());
    // Comparing the names first gives a short message when sheets are missing or misnamed. The
    // full comparison then covers the cells, and its dump is cut to 2,000 characters.
    EXPECT_EQ(SheetNames(got), SheetNames(want));
    EXPECT_TRUE(got == want) << QJsonDocument(got).toJson().left(2000).toStdString();
  }

  static inline testsupport::TempFolder* FFolder = nullptr;
  static inline QString FDatabase;
};

}  // namespace

TEST_F(OneLineExport, WritesWhatTheSessionFileWrites) {
  WriteText(Path("big_orders.sql"), SampleQuery());
  const QStringList allTables = {"customers", "products", "orders", "order_lines"};
  struct Case {
    const char* Name;
    QString Session;
    QList<QPair<QString, QString>> Edits;
    QStringList Arguments;
    // Each case writes the session's workbooks under workbooks/ and the one-liner's under one/,
    // with the same relative names, so they can be compared pair by pair.
    QStringList Workbooks;  // relative to the session's and to the one-liner's folder
  };
  const Case cases[] = {
      {"table into xlsx",
       "customers.uld",
       {},
       {"table=customers", "sheet=Customers", "file=" + Path("one/customers.xlsx")},
       {"customers.xlsx"}},
      {"query into xls",
       "big_orders.ulq",
       {},
       {"query=" + SampleQuery(), "sheet=Big orders", "file=" + Path("one/big_orders.xls")},
       {"big_orders.xls"}},
      {"query file into xls",
       "big_orders.ulq",
       {},
       {"query_file=" + Path("big_orders.sql"), "sheet=Big orders",
        "file=" + Path("one/big_orders.xls")},
       {"big_orders.xls"}},
      {"tables into xlsx files",
       "all_tables.ula",
       {},
       {"tables=" + allTables.join(','), "folder=" + Path("one/all_tables")},
       {"all_tables/customers.xlsx", "all_tables/products.xlsx", "all_tables/orders.xlsx",
        "all_tables/order_lines.xlsx"}},
      {"tables into xls files",
       "all_tables.ula",
       {{"FileType=Xlsx (Excel 2007)", "FileType=Xls (Excel)"},
        {"RecordLimit=1048576", "RecordLimit=65536"}},
       {"tables=" + allTables.join(','), "folder=" + Path("one/all_tables"), "file_type=xls"},
       {"all_tables/customers.xls", "all_tables/products.xls", "all_tables/orders.xls",
        "all_tables/order_lines.xls"}},
      {"tables into sheets of one workbook",
       "all_tables.ula",
       {{"StoreType=1 Table 1 File", "StoreType=1 Table 1 Sheet"},
        {"DestFile=", "DestFile=" + Path("workbooks/all_tables.xlsx")}},
       {"tables=" + allTables.join(','), "file=" + Path("one/all_tables.xlsx")},
       {"all_tables.xlsx"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Both output folders are emptied for each case. Without replace=1 an export adds sheets to an
    // existing workbook, so a workbook left by an earlier case would change the result.
    QDir(Path("workbooks")).removeRecursively();
    QDir(Path("one")).removeRecursively();
    const TRunResult session = RunSample(c.Session, c.Edits);
    ASSERT_EQ(session.ExitCode, 0) << session.StdErr.toStdString();
    const TRunResult oneLine = Export(c.Arguments);
    ASSERT_EQ(oneLine.ExitCode, 0) << oneLine.StdErr.toStdString();
    // A one-liner whose standard error is not a terminal prints no progress, so any text on
    // standard error here is unexpected output.
    EXPECT_TRUE(oneLine.StdErr.isEmpty()) << oneLine.StdErr.toStdString();
    for (const QString& workbook : c.Workbooks)
      ExpectSameWorkbook(Path("one/" + workbook), Path("workbooks/" + workbook));
  }
}

TEST_F(OneLineExport, SavedSessionReplaysTheSameExport) {
  // Relative paths, resolved against the folder of the one-liner: the saved
  // session names them whole and replays from anywhere, logging on with its
  // own [SourceDB] section.
  QDir().mkpath(Path("here"));
  // The copy lets "database=shop.db" resolve against the working folder here/, which is passed as
  // the runs' second argument.
  QFile::copy(FDatabase, Path("here/shop.db"));
  struct Case {
    const char* Name;
    QStringList Arguments;
    // Where save_session= gives no extension, the saved file gets the one for its action: .uld for
    // table= and .ula for tables=. A given .ulq is kept as it is.
    QString Session;  // the saved file, its extension added
    QStringList Workbooks;
  };
  const Case cases[] = {
      {"table",
       {"table=customers", "file=out/customers.xlsx", "save_session=saved/customers"},
       "saved/customers.uld",
       {"out/customers.xlsx"}},
      {"query",
       {"query=select id, name from products where price > 100", "file=out/dear.xls",
        "save_session=saved/dear.ulq"},
       "saved/dear.ulq",
       {"out/dear.xls"}},
      {"tables",
       {"tables=*", "folder=out/all", "file_type=xls", "records_per_sheet=1000",
        "save_session=saved/all"},
       "saved/all.ula",
       {"out/all/orders.xls", "out/all/customers.xls"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    QDir(Path("here/out")).removeRecursively();
    const TRunResult first =
        RunTarvelo(QStringList{"dbtype=sqlite", "database=shop.db"} + c.Arguments, Path("here"));
    ASSERT_EQ(first.ExitCode, 0) << first.StdErr.toStdString();
    const QString session = Path("here/" + c.Session);
    ASSERT_TRUE(QFile::exists(session));
    EXPECT_TRUE(ReadText(session).contains("[SourceDB]"));
    // The first run's output is moved aside, so the replay writes a fresh out/ that can be
    // compared with first/.
    QDir(Path("here/out")).rename(Path("here/out"), Path("here/first"));

    // The replay runs without here/ as its working folder, so it succeeds only if the saved
    // session names the database and files in full.
    const TRunResult replay = RunTarvelo({"session=" + session, "logfile=" + Path("replay.log")});
    ASSERT_EQ(replay.ExitCode, 0) << replay.StdErr.toStdString();
    for (const QString& workbook : c.Workbooks) {
      QString first = workbook;
      // Each replayed workbook out/X is compared with first/X from the first run.
      ExpectSameWorkbook(Path("here/" + workbook), Path("here/" + first.replace("out/", "first/")));
    }
    // Removed so that first/ holds only the next case's workbooks when it is renamed again.
    QDir(Path("here/first")).removeRecursively();
  }
}

TEST_F(OneLineExport, SheetSizeReplaceAndAllTables) {
  // 3,000 orders at 1,001 rows a sheet (the heading included): three sheets.
  TRunResult run = Export({"table=orders", "file=" + Path("split.xlsx"), "records_per_sheet=1001"});
  ASSERT_EQ(run.ExitCode, 0) << run.StdErr.toStdString();
  QJsonArray sheets = ReadSheets(Path("split.xlsx"));
  ASSERT_EQ(SheetNames(sheets), (QStringList{"orders", "orders_2", "orders_3"}));
  // With 1,000 data rows per sheet, 3,000 rows fill exactly three sheets, and the last one holds
  // 1,000 rows plus its heading.
  EXPECT_EQ(SheetCells(sheets, "orders_3").size(), 1001);

  // Without replace=1 the workbook keeps its other sheets; with it, it is new
  // and the former file is kept as .bak.
  ASSERT_EQ(Export({"table=products", "sheet=Keep", "file=" + Path("book.xlsx")}).ExitCode, 0);
  // Without sheet=, the sheet takes the table's name and is added beside "Keep".
  ASSERT_EQ(Export({"table=customers", "file=" + Path("book.xlsx")}).ExitCode, 0);
  EXPECT_EQ(SheetNames(ReadSheets(Path("book.xlsx"))), (QStringList{"Keep", "customers"}));
  ASSERT_EQ(Export({"table=customers", "file=" + Path("book.xlsx"), "replace=1"}).ExitCode, 0);
  EXPECT_EQ(SheetNames(ReadSheets(Path("book.xlsx"))), QStringList{"customers"});
  // The .bak is copied under an .xlsx name before it is read, so the reader sees a workbook
  // extension.
  ASSERT_TRUE(QFile::copy(Path("book.xlsx.bak"), Path("former.xlsx")));
  EXPECT_EQ(SheetNames(ReadSheets(Path("former.xlsx"))), (QStringList{"Keep", "customers"}));

  // tables=* is every table of the schema; a view is named when it is wanted.
  run = Export({"tables=*", "folder=" + Path("every")});
  ASSERT_EQ(run.ExitCode, 0) << run.StdErr.toStdString();
  QStringList files = QDir(Path("every")).entryList(QDir::Files, QDir::Name);
  EXPECT_EQ(files, (QStringList{"customers.xlsx", "orders.xlsx", "orders_2023.xlsx",
                                "orders_2024.xlsx", "products.xlsx"}));

  // A table that is not there fails its item; the others are written.
  run = Export({"tables=customers,no_such_table", "folder=" + Path("partly")});
  // Exit code 1 means some items failed while others were written; refused arguments give 2
  // instead.
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_TRUE(QFile::exists(Path("partly/customers.xlsx")));
  EXPECT_FALSE(QFile::exists(Path("partly/no_such_table.xlsx")));
}

TEST_F(OneLineExport, RefusesTwoActionsAndArgumentsThatMakeNoExport) {
  const QString session = Path("sessions/customers.uld");
  const QString out = Path("refused.xlsx");
  struct Case {
    QStringList Arguments;
    QString Message;
  };
  const Case cases[] = {
      {{"table=customers", "session=" + session, "file=" + out},
       "more than one action: table=, session="},
      {{"table=customers", "query=select 1", "file=" + out},
       "more than one action: table=, query="},
      {{"tables=customers", "sql=" + Path("x.sql"), "folder=" + Path("f")},
       "more than one action: tables=, sql="},
      {{"session=" + session, "file=" + out}, "file= belongs to a one-line export"},
      {{"table=customers"}, "table= needs file="},
      {{"table=customers", "file=" + Path("refused.csv")},
       "file= must name a .xlsx or .xls workbook: " + Path("refused.csv")},
      {{"table=customers", "file=" + out, "folder=" + Path("f")}, "folder= goes with tables="},
      {{"query=select 1", "file=" + out, "schema=main"}, "schema= goes with table= or tables="},
      {{"tables=customers"}, "tables= needs folder="},
      {{"tables=customers", "folder=" + Path("f"), "file=" + out}, "not both"},
      {{"tables=customers", "folder=" + Path("f"), "file_type=ods"},
       "file_type must be xlsx or xls: ods"},
      {{"tables=customers", "file=" + out, "sheet=All"}, "sheet= does not go with tables="},
      {{"table=customers", "file=" + out, "records_per_sheet=1"},
       "records_per_sheet must be a whole number of at least 2: 1"},
      {{"table=customers", "file=" + out, "replace=yes"}, "replace must be 0 or 1: yes"},
      {{"table=customers", "file=" + out, "quiet=yes"}, "quiet must be 0 or 1: yes"},
      {{"query_file=" + Path("missing.sql"), "file=" + out},
       "query file: " + Path("missing.sql") + " not exists."},
      {{"table=customers", "file=" + out, "save_session=" + Path("s.txt")},
       "save_session= must end in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Message.toStdString());
    // The log is removed first, so a message logged by an earlier case cannot satisfy this one.
    QFile::remove(Path("run.log"));
    const TRunResult run = Export(c.Arguments);
    EXPECT_EQ(run.ExitCode, 2);
    // Messages are matched as substrings, so short ones such as "not both" only need to appear
    // somewhere in the output.
    EXPECT_TRUE(run.StdErr.contains(c.Message)) << run.StdErr.toStdString();
    const QString log = ReadText(Path("run.log"));
    // The refusal must reach the log tagged "[error]" followed by a tab, not only standard error.
    EXPECT_TRUE(log.contains("[error]\t") && log.contains(c.Message)) << log.toStdString();
    // A refused run writes nothing: no workbook and no folder.
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_FALSE(QFile::exists(Path("f")));
  }
  // The designed actions keep their order among themselves: a workspace wins
  // over a session (ExitStatus.WorkspaceRunsItsListAndWinsOverSession).
}

TEST_F(OneLineExport, ProgressLineOnATerminalOnly) {
  const QStringList arguments =
      Connection() + QStringList{"tables=orders,customers", "folder=" + Path("progress")};
  const TRunResult terminal = RunOnTerminal(arguments);
  ASSERT_EQ(terminal.ExitCode, 0) << terminal.StdErr.toStdString();
  // Rewritten in place (carriage return, erase line), one final line per item.
  EXPECT_TRUE(terminal.StdErr.contains("\r\x1b[KFrom Table: orders  0 of 3,000 rows  0%") ||
              terminal.StdErr.contains("\r\x1b[KFrom Table: orders  0 of 3000 rows  0%"))
      << terminal.StdErr.toStdString();
  // In-place updates end in a bare "\r", so they stay inside one line. Only the final line of each
  // item ends in a newline, which the terminal shows as "\r\n". Dropping empty parts removes the
  // piece after the last line break, leaving one entry per table.
  const QStringList lines = terminal.StdErr.split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2) << terminal.StdErr.toStdString();
  // "3.?000" matches "3000" and "3,000" alike.
  EXPECT_TRUE(lines[0].contains(QRegularExpression("From Table: orders  3.?000 rows  .*done in")))
      << lines[0].toStdString();
  EXPECT_TRUE(lines[1].contains(QRegularExpression("From Table: customers  500 rows  .*done in")))
      << lines[1].toStdString();

  // quiet=1 suppresses the progress line even on a terminal.
  const TRunResult quiet = RunOnTerminal(arguments + QStringList{"quiet=1"});
  EXPECT_EQ(quiet.ExitCode, 0);
  EXPECT_TRUE(quiet.StdErr.isEmpty()) << quiet.StdErr.toStdString();

  // Through a pipe: nothing, for a one-liner and for a session file.
  const TRunResult piped = RunTarvelo(arguments);
  EXPECT_EQ(piped.ExitCode, 0);
  EXPECT_TRUE(piped.StdErr.isEmpty()) << piped.StdErr.toStdString();
  // A session file run on a terminal shows progress as well.
  const TRunResult session =
      RunOnTerminal(Connection() + QStringList{"session=" + Path("sessions/customers.uld")});
  EXPECT_TRUE(session.StdErr.contains("From Table: customers  500 rows"))
      << session.StdErr.toStdString();

  // An error line stands on a line of its own, not on the progress line.
  const TRunResult failing = RunOnTerminal(
      Connection() + QStringList{"tables=no_such_table,customers", "folder=" + Path("progress")});
  EXPECT_EQ(failing.ExitCode, 1);
  const QStringList failingLines = failing.StdErr.split("\r\n");
  const auto error =
      std::find_if(failingLines.begin(), failingLines.end(),
                   [](const QString& line) { return line.contains("no such table"); });
  ASSERT_NE(error, failingLines.end()) << failing.StdErr.toStdString();
  // If the error were printed on the progress line, the line holding "no such table" would also
  // carry that line's row counts.
  EXPECT_FALSE(error->contains("rows")) << error->toStdString();
}
