// What the command line writes into workbooks when the data or the target is
// unusual: columns of one name, numbers of 16 and 17 digits, tables whose
// sheet names meet, texts longer than a cell, a read-only or linked target,
// two runs writing one file at once, a workbook that can not be written back
// without loss. Checked with openpyxl and xlrd.
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <memory>

#include "cmdline_support.h"
#include "log_capture.h"
#include "qt_test_support.h"
#include "real_readers.h"
#include "workbook/model/target_lock.h"

using namespace cmdlinetest;

namespace {

using Rows = QList<QStringList>;

// Builds the text of a session file: an [Unload] section header, then one key=value line per
// entry, every line ending in CRLF.
QString SessionText(const QStringList& lines) {
  return QStringLiteral("[Unload]\r\n") + lines.join(QStringLiteral("\r\n")) +
         QStringLiteral("\r\n");
}

// The run settings that close every session written here: all rows, none skipped, up to 50 errors
// allowed, and an empty LogFile value.
QStringList RunTail() {
  return {"LoadRowsType=All", "LoadRows=0", "SkipRows=0", "ErrorsToAllow=50", "LogFile="};
}

class WorkbookOutcomes : public ::testing::Test {
 protected:
  // Each test starts from a fresh sample database, since several tests add tables to it.
  void SetUp() override { FDatabase = MakeSample(FFolder.path()); }

  QString Path(const QString& relative) const { return FFolder.file(relative); }
  QStringList Arguments(const QString& session) const {
    return {"dbtype=sqlite", "database=" + FDatabase, "session=" + session,
            "logfile=" + Path("run.log")};
  }

  // A query exported to one sheet; the workbook is kept when it exists.
  QString QuerySession(const QString& name, const QString& sql, const QString& destFile,
                       const QString& sheet = QStringLiteral("Data"), bool replace = false) const {
    // Session files go under sessions/ with the .ulq extension; a session of the same name is
    // overwritten.
    const QString session = Path("sessions/" + name + ".ulq");
    // ReplaceExistFile is -1 when replace is set and 0 otherwise. With 0 an existing workbook is
    // kept and the new sheet is added beside its sheets, as the "First" and "Third" checks further
    // down show.
    WriteText(
        session,
        SessionText(
            QStringList{"ConvertType=QueryToExcel", "SourceType=Query", "DestType=Excel",
                        "SourceStoreType=", "Columns=", "SelectedColumnNames=", "MapColumns=0",
                        "Sql=" + sql, "DestFile=" + destFile, "Encoding=", "SheetName=" + sheet,
                        "SaveType=Replace", "RecordLimit=0",
                        QString("ReplaceExistFile=") + (replace ? "-1" : "0"), "Fields="} +
            RunTail()));
    return session;
  }

  TRunResult Run(const QString& session) { return RunTarvelo(Arguments(session)); }

  testsupport::TempFolder FFolder;
  QString FDatabase;
};

}  // namespace

TEST_F(WorkbookOutcomes, ColumnsOfOneNameKeepTheirOwnTypes) {
  // The same query is exported once per format.
  for (const char* ext : {"xlsx", "xls"}) {
    SCOPED_TRACE(ext);
    const QString book = Path(QStringLiteral("workbooks/twins.") + QLatin1String(ext));
    // All three columns are called v but hold an integer, a text and a real. Only the first two
    // cells of each row are compared.
    const TRunResult run = Run(QuerySession(
        "twins",
        "select c.id as v, c.name as v, c.credit_limit as v from customers c where c.id <= 2 "
        "order by c.id",
        book));
    ASSERT_EQ(run.ExitCode, 0) << run.StdErr.toStdString();
    // The sqlite command prints one name per line, so the split gives the names of ids 1 and 2 in
    // that order.
    const QStringList names =
        Sqlite(FDatabase, "select name from customers where id <= 2 order by id").split('\n');
    const Rows rows = SheetCells(ReadSheets(book), "Data");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (QStringList{"v", "v", "v"}));
    EXPECT_EQ(rows[1].mid(0, 2), (QStringList{"#1", names[0]}));
    EXPECT_EQ(rows[2].mid(0, 2), (QStringList{"#2", names[1]}));
  }
}

TEST_F(WorkbookOutcomes, XlsxNumbersKeepEveryDigit) {
  // A workbook another program made, holding numbers of 17 significant digits.
  const QString book = Path("workbooks/figures.xlsx");
  // The folder must exist before the Python script writes the workbook into it.
  ASSERT_TRUE(QDir().mkpath(Path("workbooks")));
  // (openpyxl writes 16 digits, so its placeholders are replaced in the XML.)
  WriteText(Path("make.py"),
            "import sys, openpyxl, zipfile\n"
            "b = openpyxl.Workbook()\n"
            "b.active.title = 'Made'\n"
            "b.active.append([11, 22, 33])\n"
            "b.save(sys.argv[1] + '.tmp')\n"
            "with zipfile.ZipFile(sys.argv[1] + '.tmp') as src, "
            "zipfile.ZipFile(sys.argv[1], 'w') as dst:\n"
            "  for item in src.infolist():\n"
            "    data = src.read(item.filename)\n"
            "    if item.filename == 'xl/worksheets/sheet1.xml':\n"
            "      for old, new in [(b'>11<', b'>0.30000000000000004<'),\n"
            "                       (b'>22<', b'>123456789.12345679<'),\n"
            "                       (b'>33<', b'>6.02214076E+23<')]:\n"
            "        data = data.replace(old, new)\n"
            "    dst.writestr(item, data)\n");
  // make.py saves a workbook through openpyxl to a .tmp file, then copies it entry by entry,
  // replacing the placeholder cells 11, 22 and 33 in the first sheet's XML with 17-digit numbers.
  testsupport::RunCommand("/usr/bin/python3 '" + QFile::encodeName(Path("make.py")).toStdString() +
                          "' '" + QFile::encodeName(book).toStdString() + "'");
  // 1234567890123456 fits a double exactly, while -9007199254740993 lies beyond 2^53 and becomes
  // -9007199254740992. The reals are the largest finite double and the smallest normal one.
  Sqlite(FDatabase,
         "create table figures(id integer, value real);"
         "insert into figures values (1234567890123456, 1.2345678901234567e-9),"
         "(-9007199254740993, 1.7976931348623157e308), (3, 2.2250738585072014e-308);");
  // The workbook already exists and replace is false, so the export adds a sheet "Data" after the
  // made one.
  const TRunResult run =
      Run(QuerySession("figures", "select id, value from figures order by rowid", book));
  ASSERT_EQ(run.ExitCode, 0) << run.StdErr.toStdString();

  const QJsonArray sheets = ReadSheets(book);
  EXPECT_EQ(SheetNames(sheets), (QStringList{"Made", "Data"}));
  // Each real is expected as its nearest double written with 17 significant digits; for example
  // 1.2345678901234567e-9 comes back as 1.2345678901234566e-09.
  EXPECT_EQ(SheetCells(sheets, "Data"), (Rows{{"id", "value"},
                                              {"#1234567890123456", "#1.2345678901234566e-09"},
                                              {"#-9007199254740992", "#1.7976931348623157e+308"},
                                              {"#3", "#2.2250738585072014e-308"}}));
  // The sheet that was read and written again keeps its digits.
  EXPECT_EQ(SheetCells(sheets, "Made"),
            (Rows{{"#0.30000000000000004", "#123456789.12345679", "#6.0221407599999999e+23"}}));
}

TEST_F(WorkbookOutcomes, TablesWhoseSheetNamesMeetGetSheetsOfTheirOwn) {
  // Both table names are 34 characters long and share their first 29, so names cut to fit a sheet
  // would collide.
  Sqlite(FDatabase,
         "create table customer_transactions_archive_2023 as select id, name from customers "
         "where id <= 3;"
         "create table customer_transactions_archive_2024 as select id, name from customers "
         "where id > 3 and id <= 5;");
  const QString book = Path("workbooks/archive.xlsx");
  const QString session = Path("sessions/archive.ula");
  // The three tables are stored one table per sheet in a single xlsx file.
  WriteText(session, SessionText(QStringList{"ConvertType=TableSetToExcelSet",
                                             "SourceType=TableSet", "DestType=ExcelSet",
                                             "SourceStoreType=", "SourceSchema=", "ShowViews=1",
                                             "SelectedItems=customer_transactions_archive_2023,"
                                             "customer_transactions_archive_2024,products",
                                             "DestFolder=", "DestFile=" + book,
                                             "Encoding=", "FileType=Xlsx (Excel 2007)",
                                             "StoreType=1 Table 1 Sheet", "RecordLimit=1048576"} +
                                 RunTail()));
  const TRunResult run = Run(session);
  ASSERT_EQ(run.ExitCode, 0) << run.StdErr.toStdString();
  const QJsonArray sheets = ReadSheets(book);
  // Both expected names are 28 characters: the second keeps fewer of the table name's characters
  // so that, with " (2)" added, it is no longer than the first.
  ASSERT_EQ(SheetNames(sheets), (QStringList{"customer_transactions_archiv",
                                             "customer_transactions_ar (2)", "products"}));
  // A header plus ids 1 to 3, and below a header plus ids 4 and 5, as the tables were created.
  EXPECT_EQ(SheetCells(sheets, "customer_transactions_archiv").size(), 1 + 3);
  EXPECT_EQ(SheetCells(sheets, "customer_transactions_ar (2)").size(), 1 + 2);
}

TEST_F(WorkbookOutcomes, CutTextsAreSaidInTheDataNotes) {
  // hex(zeroblob(20000)) gives a text of 40,000 zero characters, longer than the 32,767 a cell
  // takes, once for each of the three customers with id up to 3.
  Sqlite(FDatabase,
         "create table notes(id integer, body text);"
         "insert into notes select id, hex(zeroblob(20000)) from customers where id <= 3;");
  const QString book = Path("workbooks/notes.xlsx");
  const TRunResult run = Run(QuerySession("notes", "select id, body from notes", book, "Notes"));
  ASSERT_EQ(run.ExitCode, 0) << run.StdErr.toStdString();
  const QStringList lines = testsupport::ReadLogFileLines(Path("run.log"));
  // The log must hold exactly one such line, the three cut texts summed into one note.
  EXPECT_EQ(lines.filter("texts cut"), QStringList{"Data notes: 3 texts cut to 32,767 characters"});
  EXPECT_EQ(run.StdErr.trimmed(), "warning: Data notes: 3 texts cut to 32,767 characters");
  // The first data row's body is exactly 32,767 characters: cut, not dropped.
  EXPECT_EQ(SheetCells(ReadSheets(book), "Notes")[1][1].size(), 32767);
}

TEST_F(WorkbookOutcomes, AReadOnlyTargetFailsAndALinkedOneIsWrittenThrough) {
  const QString book = Path("workbooks/kept.xlsx");
  // The first run creates the workbook with a single sheet, "First".
  ASSERT_EQ(Run(QuerySession("first", "select 1 as one", book, "First")).ExitCode, 0);
  const QByteArray former = ReadText(book).toLatin1();
  // Mode 0444 takes write permission from everyone.
  ASSERT_EQ(::chmod(QFile::encodeName(book).constData(), 0444), 0);
  const TRunResult refused = Run(QuerySession("second", "select 2 as two", book, "Second"));
  EXPECT_EQ(refused.ExitCode, 1);
  EXPECT_TRUE(refused.StdErr.contains("Can not replace file \"" + book + "\": it is read-only"))
      << refused.StdErr.toStdString();
  EXPECT_EQ(ReadText(book).toLatin1(), former);
  // The refused run must leave the file's mode as it found it, without restoring write permission.
  EXPECT_EQ(QFileInfo(book).permissions() & QFileDevice::WriteOwner, 0);
  // Nothing was written, so no backup either.
  EXPECT_FALSE(QFile::exists(book + ".bak"));

  ::chmod(QFile::encodeName(book).constData(), 0644);
  // Run through a symbolic link to the workbook, the export must write into the linked file and
  // leave the link a link.
  const QString link = Path("linked.xlsx");
  ASSERT_TRUE(QFile::link(book, link));
  ASSERT_EQ(Run(QuerySession("third", "select 3 as three", link, "Third")).ExitCode, 0);
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  // The read-only run added nothing, so the linked workbook now holds "First" and "Third".
  EXPECT_EQ(SheetNames(ReadSheets(book)), (QStringList{"First", "Third"}));
}

TEST_F(WorkbookOutcomes, TheUsersFilesBesideATargetStayAndAMissingBackupStopsTheRun) {
  const QString book = Path("workbooks/k.xlsx");
  ASSERT_EQ(Run(QuerySession("first", "select 1 as one", book, "First")).ExitCode, 0);
  // Files of the user whose names come close to the program's own.
  const QStringList mine = {".k.xlsx.backup",
                            ".k.xlsx.v2024a",
                            ".k.xlsx.a1B2c3",
                            ".k.xlsx.lock",
                            ".k.xlsx.~tarvelo-mine.tmp",
                            "k.xlsx.tmp"};
  for (const QString& name : mine) WriteText(Path("workbooks/" + name), "mine");
  ASSERT_EQ(Run(QuerySession("second", "select 2 as two", book, "Second")).ExitCode, 0);
  for (const QString& name : mine)
    EXPECT_EQ(ReadText(Path("workbooks/" + name)), "mine") << name.toStdString();
  EXPECT_EQ(SheetNames(ReadSheets(book)), (QStringList{"First", "Second"}));

  // The old workbook is kept as k.xlsx.bak before a new one replaces it; when
  // that cannot be (a folder of that name), nothing is replaced.
  ASSERT_TRUE(QFile::remove(book + ".bak"));
  ASSERT_TRUE(QDir().mkpath(book + ".bak"));
  const QByteArray former = ReadText(book).toLatin1();
  const TRunResult refused =
      Run(QuerySession("third", "select 3 as three", book, "Third", /*replace=*/true));
  EXPECT_EQ(refused.ExitCode, 1);
  EXPECT_TRUE(refused.StdErr.contains(book + ".bak")) << refused.StdErr.toStdString();
  EXPECT_EQ(ReadText(book).toLatin1(), former);
  EXPECT_TRUE(QFileInfo(book + ".bak").isDir());
  // Only regular and hidden files are listed, so the .bak folder is left out. The run must leave
  // neither a temporary nor a lock file beside the user's files.
  QStringList left = QDir(Path("workbooks")).entryList(QDir::Files | QDir::Hidden);
  left.sort();
  QStringList expected = mine + QStringList{"k.xlsx"};
  expected.sort();
  EXPECT_EQ(left, expected);

  // With the backup possible the old workbook goes to k.xlsx.bak, readable
  // by no more users than the workbook itself.
  ASSERT_TRUE(QDir(book + ".bak").removeRecursively());
  // Mode 0600 on the workbook is what the backup's mode is then compared against.
  ASSERT_EQ(::chmod(QFile::encodeName(book).constData(), 0600), 0);
  ASSERT_EQ(Run(QuerySession("third", "select 3 as three", book, "Third", true)).ExitCode, 0);
  EXPECT_EQ(ReadText(book + ".bak").toLatin1(), former);
  struct stat backup;
  ASSERT_EQ(::stat(QFile::encodeName(book + ".bak").constData(), &backup), 0);
  EXPECT_EQ(backup.st_mode & 0777, 0600u);
  // Replacing drops the earlier sheets, so only "Third" remains.
  EXPECT_EQ(SheetNames(ReadSheets(book)), QStringList{"Third"});
}

TEST_F(WorkbookOutcomes, ATargetInAFolderThatMayNotBeWrittenSaysPermissionDenied) {
  // Root passes every permission check: the run goes as the account "nobody"
  // then, in a folder every account may reach.
  const passwd* nobody = ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr;
  if (::geteuid() == 0 && !nobody) GTEST_SKIP() << "no account \"nobody\" to run as";
  // mkdtemp fills in the XXXXXX part and creates the folder. Mode 0755 lets the other account
  // reach it, and the database copy is made readable to it.
  QByteArray pattern("/tmp/tarvelo-permission-XXXXXX");
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const QString folder = QString::fromLocal8Bit(pattern);
  ::chmod(pattern.constData(), 0755);
  const QString database = folder + "/source.db";
  ASSERT_TRUE(QFile::copy(FDatabase, database));
  ::chmod(QFile::encodeName(database).constData(), 0644);
  // HOME and the XDG folders of the run point into home, which is handed to nobody when running as
  // root.
  ASSERT_TRUE(QDir().mkpath(folder + "/home") && QDir().mkpath(folder + "/locked"));
  if (nobody)
    ::chown(QFile::encodeName(folder + "/home").constData(), nobody->pw_uid, nobody->pw_gid);
  // Mode 0555 on locked leaves a non-root account unable to create anything inside it.
  ASSERT_EQ(::chmod(QFile::encodeName(folder + "/locked").constData(), 0555), 0);

  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("HOME", folder + "/home");
  environment.insert("XDG_DATA_HOME", folder + "/home/data");
  environment.insert("XDG_CONFIG_HOME", folder + "/home/config");
  process.setProcessEnvironment(environment);
  if (nobody) {
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    // The child drops its supplementary groups, then the group, then the user. The user must
    // change last, because once root is given up the group can no longer be set; any failure ends
    // the child with 127.
    process.setChildProcessModifier([uid, gid] {
      if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(127);
    });
  }
  const QString target = folder + "/locked/k.xlsx";
  // QProcess is used directly instead of RunTarvelo, because the run needs its own environment and
  // account.
  process.start(QStringLiteral(TARVELO_BINARY_DIR "/src/tarvelo"),
                {"dbtype=sqlite", "database=" + database, "table=customers", "file=" + target});
  ASSERT_TRUE(process.waitForFinished(120000));
  const QString stdErr = QString::fromLocal8Bit(process.readAllStandardError());
  // The listing is taken before cleanup. locked is given back its write permission so
  // removeRecursively can delete its contents.
  const QStringList left =
      QDir(folder + "/locked").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  ::chmod(QFile::encodeName(folder + "/locked").constData(), 0755);
  QDir(folder).removeRecursively();
  EXPECT_EQ(process.exitCode(), 1) << stdErr.toStdString();
  EXPECT_TRUE(stdErr.contains("Can not create file \"" + target + "\": Permission denied"))
      << stdErr.toStdString();
  // The refused run must not leave even a temporary or hidden file in the folder.
  EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
}

// A workbook saved as Strict Open XML would lose its parts in a rewrite: the
// run stops with status 1 and the reason, and the file stays as it was.
TEST_F(WorkbookOutcomes, AWorkbookThatCanNotBeKeptStopsTheRunWithStatusOne) {
  const QString rich = Path("rich.xlsx");
  const QString book = Path("strict.xlsx");
  const std::string script = TARVELO_TEST_SUPPORT_DIR "/rich_workbook.py";
  // The two script calls are joined by &&, so the strict variant is made only if the rich workbook
  // was created.
  testsupport::RunCommand("/usr/bin/python3 '" + script + "' make '" + rich.toStdString() +
                          "' && /usr/bin/python3 '" + script + "' variant strict '" +
                          rich.toStdString() + "' '" + book.toStdString() + "'");
  const QByteArray former = ReadText(book).toLatin1();
  const TRunResult run = Run(QuerySession("strict", "select 1 as one", book));
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_TRUE(run.StdErr.contains("Can not write into \"" + book +
                                  "\": the workbook is saved as Strict Open XML"))
      << run.StdErr.toStdString();
  EXPECT_EQ(ReadText(book).toLatin1(), former);
}

TEST_F(WorkbookOutcomes, TwoRunsWritingOneWorkbookTakeTurns) {
  const QString book = Path("workbooks/shared.xlsx");
  ASSERT_TRUE(QDir().mkpath(Path("workbooks")));
  // The test holds the workbook's lock, so both runs are sure to meet it.
  auto held = std::make_unique<workbook::TTargetLock>(QFile::encodeName(book).toStdString());
  // A temporary file of a run killed while it wrote this workbook.
  const QString leftover = Path("workbooks/.shared.xlsx.~tarvelo-Ab12Cd.tmp");
  // The name follows the pattern of the program's temporary files beside a target; it must be gone
  // once both runs finish.
  WriteText(leftover, QStringLiteral("half a workbook"));
  QProcess runs[2];
  const QString logs[2] = {Path("one.log"), Path("two.log")};
  const QString sheets[2] = {"Customers", "Products"};
  for (int i = 0; i < 2; ++i) {
    const QString table = sheets[i].toLower();
    // Each run exports a different table to its own sheet of the same workbook, with its own log.
    runs[i].start(QStringLiteral(TARVELO_BINARY_DIR "/src/tarvelo"),
                  {"dbtype=sqlite", "database=" + FDatabase,
                   "session=" + QuerySession(table, "select * from " + table, book, sheets[i]),
                   "logfile=" + logs[i]});
    ASSERT_TRUE(runs[i].waitForStarted(10000));
  }
  // A run is waiting once its log carries the waiting message for this workbook.
  const auto waiting = [&](int i) {
    return ReadText(logs[i]).contains("Waiting for another run to finish writing " + book);
  };
  QElapsedTimer timer;
  timer.start();
  while (!(waiting(0) && waiting(1)) && timer.elapsed() < 120000) QThread::msleep(50);
  EXPECT_TRUE(waiting(0) && waiting(1)) << ReadText(logs[0]).toStdString();
  // While the test holds the lock, neither run may create the workbook.
  EXPECT_FALSE(QFile::exists(book));
  // Releasing the lock lets the runs write one after the other.
  held.reset();

  for (QProcess& run : runs) {
    ASSERT_TRUE(run.waitForFinished(120000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
  }
  // Whichever came second added its sheet to the first one's workbook.
  const QJsonArray written = ReadSheets(book);
  QStringList names = SheetNames(written);
  names.sort();
  // The order in which the runs get the lock is not fixed, so the names are compared sorted.
  EXPECT_EQ(names, (QStringList{"Customers", "Products"}));
  EXPECT_EQ(SheetCells(written, "Customers").size(),
            1 + Sqlite(FDatabase, "select count(*) from customers").toInt());
  EXPECT_FALSE(QFile::exists(leftover));
  // Afterwards the folder holds only the workbook: no temporary, lock or backup file, and the
  // leftover is gone.
  EXPECT_EQ(QDir(Path("workbooks")).entryList(QDir::Files | QDir::Hidden),
            QStringList{"shared.xlsx"});
}
