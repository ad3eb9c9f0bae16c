// The ODBC kind through Debian's SQLite ODBC driver (libsqliteodbc), end to
// end from the command line: a connection string and a data source of the
// user's odbc.ini, the driver's catalog, its identifier quote, value texts,
// failures with the driver manager's message, and no password in any file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <memory>

#include "db/db_class_registration.h"
#include "db/db_logon.h"
#include "db/db_object_factory.h"
#include "db/odbc_catalog.h"
#include "db/odbc_db_logon_option.h"
#include "db/table_info.h"
#include "db/uni_db_dictionary.h"
#include "export_sessions.h"
#include "qt_test_support.h"

// Lets gtest stream QString values in assertion messages and print them when an expectation fails.
inline std::ostream& operator<<(std::ostream& out, const QString& text) {
  return out << text.toStdString();
}

namespace {

using namespace testsupport;

// Run in order through Qt's SQLite driver to make the database file; the view cheap keeps both
// rows because 0.1 and -2.5 are below 1.
const char* kFixture[] = {
    "create table shop (id integer primary key, name varchar(20) not null, amount double,"
    " day date, stamp timestamp, data blob)",
    "insert into shop values (1, 'Grüße 😀', 0.1, '2024-02-29', '2024-02-29 13:14:15.125',"
    " x'deadbeef00')",
    "insert into shop values (2, 'x', -2.5, null, null, null)",
    "create unique index shop_name on shop (name)",
    "create table \"Odd \"\"Name\"\"\" (\"Mixed Case\" integer, \"select\" text)",
    "insert into \"Odd \"\"Name\"\"\" values (1, 'reserved word')",
    "create view cheap as select id, name from shop where amount < 1",
};

class SqliteOdbc : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterDBClasses();
    FFolder = std::make_unique<TempFolder>();
    // The driver is looked for at a fixed Debian multiarch path; without it every test is skipped.
    if (!QFile::exists("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so")) {
      FSkipReason = "the SQLite ODBC driver (Debian package libsqliteodbc) is not installed";
      return;
    }
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "odbc-fixture");
      db.setDatabaseName(Database());
      ASSERT_TRUE(db.open());
      QSqlQuery query(db);
      for (const char* sql : kFixture) ASSERT_TRUE(query.exec(sql)) << query.lastError().text();
      db.close();
    }
    QSqlDatabase::removeDatabase("odbc-fixture");
    // A data source of the user's odbc.ini (in the tests' private home; the
    // driver manager finds it through ODBCINI, the programs run inherit it).
    const QString iniPath = QDir::home().filePath(".odbc.ini");
    // Set before the file is written and before any program runs, so every child process finds the
    // data source through the driver manager.
    qputenv("ODBCINI", QFile::encodeName(iniPath));
    QFile ini(iniPath);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Driver=SQLite3 is the same driver name that ConnectString uses in DRIVER={SQLite3}.
    ini.write(("[TarveloShop]\nDriver=SQLite3\nDatabase=" + Database() + "\n").toUtf8());
  }
  static void TearDownTestSuite() {
    // Removes the data source so that it does not outlive the suite in the shared home.
    QFile::remove(QDir::home().filePath(".odbc.ini"));
    FFolder.reset();
  }
  void SetUp() override {
    if (!FSkipReason.isEmpty()) GTEST_SKIP() << FSkipReason.toStdString();
  }

  static QString Database() { return FFolder->file("shop.db"); }
  static QString Path(const QString& name) { return FFolder->file(name); }
  static QString ConnectString() { return "DRIVER={SQLite3};Database=" + Database(); }

  // Every run writes its own log file, which the assertions read back.
  static TRunResult Run(const QStringList& arguments, const QString& log) {
    return RunTarvelo(arguments + QStringList{"logfile=" + Path(log)});
  }

 private:
  static inline std::unique_ptr<TempFolder> FFolder;
  static inline QString FSkipReason;
};

TEST_F(SqliteOdbc, TableExportsThroughAConnectionStringIntoBothFormats) {
  // Without typed_cells, the nulls of row 2 come out as empty cells and the blob as upper-case hex
  // digits.
  for (const QString ext : {"xlsx", "xls"}) {
    SCOPED_TRACE(ext);
    const QString book = Path("shop." + ext);
    const TRunResult run =
        Run({"dbtype=odbc", "odbc_connect=" + ConnectString(), "table=shop", "file=" + book},
            "shop_" + ext + ".log");
    const QString log = ReadText(Path("shop_" + ext + ".log"));
    ASSERT_EQ(run.ExitCode, 0) << run.StdErr << log;
    // The driver takes the read-only access mode but does not keep it.
    EXPECT_TRUE(log.contains("The ODBC driver offers no read-only access mode")) << log;
    EXPECT_EQ(SheetCells(book, "shop"),
              (QList<QStringList>{{"id", "name", "amount", "day", "stamp", "data"},
                                  {"#1", "Grüße 😀", NumberCell("0.1"), "2024-02-29",
                                   "2024-02-29 13:14:15.125", "DEADBEEF00"},
                                  {"#2", "x", "#-2.5", "", "", ""}}));
  }
}

TEST_F(SqliteOdbc, DataSourceOfTheUsersOdbcIniWithQuotedNamesAndAView) {
  EXPECT_TRUE(OdbcDataSourceNames().contains("TarveloShop")) << OdbcDataSourceNames().join(",");
  const QString folder = Path("files");
  const QString session = Path("files.ula");
  // The table list is split at commas, and the first name is quoted with doubled inner quotes;
  // each table goes to its own file named after its unquoted name.
  WriteSession(session, TableSetToFilesSession("", "\"Odd \"\"Name\"\"\",cheap", folder, "xlsx"));
  const TRunResult run =
      Run({"dbtype=odbc", "odbc_dsn=TarveloShop", "session=" + session}, "files.log");
  ASSERT_EQ(run.ExitCode, 0) << run.StdErr << ReadText(Path("files.log"));
  const QString odd = folder + "/Odd \"Name\".xlsx";
  // The sheet name of the odd table is read from the book, since only its cells are checked.
  EXPECT_EQ(SheetCells(odd, SheetNamesOf(odd).value(0)),
            (QList<QStringList>{{"Mixed Case", "select"}, {"#1", "reserved word"}}));
  EXPECT_EQ(SheetCells(folder + "/cheap.xlsx", "cheap"),
            (QList<QStringList>{{"id", "name"}, {"#1", "Grüße 😀"}, {"#2", "x"}}));
  // The data source named inside a connection string, not in front.
  const TRunResult named = Run({"dbtype=odbc", "odbc_connect=Timeout=2000;DSN=TarveloShop",
                                "table=shop", "file=" + Path("named.xlsx")},
                               "named.log");
  EXPECT_EQ(named.ExitCode, 0) << ReadText(Path("named.log"));
  EXPECT_EQ(SheetCells(Path("named.xlsx"), "shop").size(), 3);
}

TEST_F(SqliteOdbc, BadConnectionStringsExitWithTheDriverManagersMessage) {
  const struct {
    QStringList arguments;
    QString message;
  } cases[] = {
      {{"odbc_connect=DRIVER={No Such Driver};Database=x"},
       "Can't open lib 'No Such Driver' : file not found"},
      {{"odbc_dsn=NoSuchSource"}, "Data source name not found"},
      {{"odbc_dsn= "}, "Please choose Data Source."},
  };
  // Each bad logon has to exit with code 2, log the expected message and create no book; the same
  // book path in every case also shows nothing is left behind.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    const TRunResult run = Run(
        QStringList{"dbtype=odbc", "odbc_username=u", "table=shop", "file=" + Path("bad.xlsx")} +
            c.arguments,
        "bad.log");
    const QString log = ReadText(Path("bad.log"));
    // Exit code 2 is also the one the MariaDB timeout test expects for a failed logon.
    EXPECT_EQ(run.ExitCode, 2) << log;
    EXPECT_TRUE(log.contains(c.message)) << log;
    EXPECT_FALSE(QFile::exists(Path("bad.xlsx")));
  }
}

TEST_F(SqliteOdbc, APasswordInTheConnectionStringIsNeverWrittenToAFile) {
  const QString saved = Path("saved.uld");
  // In a braced value "}}" stands for one "}", so the password value here is S3cr;et} and the last
  // brace closes it.
  const TRunResult run = Run({"dbtype=odbc", "odbc_connect=" + ConnectString() + ";PWD={S3cr;et}}}",
                              "table=shop", "file=" + Path("saved.xlsx"), "save_session=" + saved},
                             "saved.log");
  ASSERT_EQ(run.ExitCode, 0) << run.StdErr << ReadText(Path("saved.log"));
  const QString text = ReadText(saved);
  EXPECT_TRUE(text.contains("DBType=ODBC")) << text;
  EXPECT_TRUE(text.contains("ConnectString=DRIVER={SQLite3};Database=")) << text;
  // The saved session keeps the connect string without PWD, and the log leaves the password out
  // too.
  EXPECT_FALSE(text.contains("S3cr")) << text;
  EXPECT_FALSE(ReadText(Path("saved.log")).contains("S3cr"));
  // Replayed from the session alone (the driver asks for no password).
  QFile::remove(Path("saved.xlsx"));
  // Replaying needs only the session file, because this driver asks for no password.
  const TRunResult replay = Run({"session=" + saved}, "replay.log");
  EXPECT_EQ(replay.ExitCode, 0) << ReadText(Path("replay.log"));
  EXPECT_EQ(SheetCells(Path("saved.xlsx"), "shop").size(), 3);

  TOdbcDBLogonOption option;
  // The key Pwd differs in case from PWD above and is still taken out; the other attributes keep
  // their order, giving "DSN=x;UID=u".
  option.LoadFromParams({"odbc_connect=DSN=x;Pwd={S3cr;et}}};UID=u"});
  EXPECT_EQ(option.FConnectString, "DSN=x;UID=u");
  EXPECT_EQ(option.FPassword, "S3cr;et}");
}

TEST_F(SqliteOdbc, DictionaryReadsTheDriversCatalog) {
  TDBObjectFactory factory("Odbc");
  ASSERT_TRUE(factory.GetLogon().LogonFromParams({"odbc_connect=" + ConnectString()}));
  auto& dictionary = dynamic_cast<TUniDBDictionary&>(factory.GetDictionary());
  // The table named with doubled quotes comes back unquoted, and views are listed apart from
  // tables.
  EXPECT_EQ(dictionary.GetTableNames(""), (QStringList{"Odd \"Name\"", "shop"}));
  EXPECT_EQ(dictionary.GetViewNames(""), QStringList{"cheap"});
  EXPECT_TRUE(dictionary.GetServerVersionText().startsWith("SQLite 3"))
      << dictionary.GetServerVersionText();
  // The major version is read from the version text, which here begins "SQLite 3".
  EXPECT_EQ(dictionary.GetServerVersion(), 3);
  // An inner double quote is doubled inside the surrounding double quotes.
  EXPECT_EQ(dictionary.GetDBHelper().QuoteName("a\"b"), "\"a\"\"b\"");
  const auto info = dictionary.GetTableInfo("", "shop");
  EXPECT_EQ(info->FColumns, (QStringList{"id", "name", "amount", "day", "stamp", "data"}));
  // The declared type is kept as written in the create statement, not reduced to SQLite's storage
  // class.
  EXPECT_EQ(info->FColumnTypes.Value("name"), "varchar(20)");
  EXPECT_EQ(info->FNullable.Value("name"), "0");
  EXPECT_EQ(info->FPrimaryKeys.Value("id"), "-1");
  EXPECT_EQ(info->FIndexKinds.Value("shop_name"), "UNIQUE");
  // The description is the connect string as given, which here carries no password.
  EXPECT_EQ(factory.GetLogon().GetConnectionDescription(), ConnectString());
}

}  // namespace
