// The ODBC kind through odbc-postgresql (psqlODBC) against a PostgreSQL
// server started by the test: schemas from the driver's catalog, exact
// numbers and time stamps, the password from the environment (with the
// characters a connection string treats specially).
#include <gtest/gtest.h>

#include <QFile>
#include <memory>

#include "db/db_class_registration.h"
#include "db/db_logon.h"
#include "db/db_object_factory.h"
#include "db/uni_db_dictionary.h"
#include "export_sessions.h"
#include "pg_test_server.h"
#include "qt_test_support.h"

// Lets gtest stream QString values in assertion messages and print them when an expectation fails.
inline std::ostream& operator<<(std::ostream& out, const QString& text) {
  return out << text.toStdString();
}

namespace {

using namespace testsupport;

const QString kUser = "odbc_user";
// Holds ';', '{', '}' and a space, all of which an ODBC connection string treats specially; it
// reaches the program once through the environment and once as odbc_password.
const QString kPassword = "Pw;with}braces{ 7";

class PostgresOdbc : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterDBClasses();
    FFolder = std::make_unique<TempFolder>();
    // The driver is looked for at a fixed Debian multiarch path; without it every test is skipped
    // rather than failed.
    if (!QFile::exists("/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so")) {
      FSkipReason = "psqlODBC (Debian package odbc-postgresql) is not installed";
      return;
    }
    FServer = std::make_unique<pgtest::TPgTestServer>();
    FSkipReason = FServer->Start();
    if (!FSkipReason.isEmpty()) return;
    try {
      QString password = kPassword;
      // Quotes are doubled so that the password can go inside an SQL string literal.
      password.replace("'", "''");
      FServer->Exec("create role " + kUser + " login password '" + password + "'");
      FServer->Exec("create database shop owner " + kUser);
      // Runs in database shop as odbc_user, so the schema and tables belong to the role the tests
      // log on with.
      FServer->Exec("set role " + kUser +
                        ";\n"
                        "create schema history;\n"
                        "create table history.orders (id integer primary key,"
                        " amount numeric(30,10), placed timestamp(6), paid boolean,"
                        " note text, data bytea);\n"
                        "insert into history.orders values (1, 12345678901234567890.0123456789,"
                        " '2024-02-29 13:14:15.123456', true, 'Grüße 😀', '\\xdeadbeef');\n"
                        "insert into history.orders (id) values (2);\n"
                        "create table public.other (id integer);\n",
                    "shop");
    } catch (const std::exception& e) {
      // A failed fixture statement skips every test with the server's message instead of failing
      // each one.
      FSkipReason = QString("the fixture cannot be made: ") + e.what();
    }
  }
  static void TearDownTestSuite() {
    FServer.reset();
    FFolder.reset();
  }
  void SetUp() override {
    if (!FSkipReason.isEmpty()) GTEST_SKIP() << FSkipReason.toStdString();
  }
  static QString Path(const QString& name) { return FFolder->file(name); }
  // The connect string carries no user or password; the tests pass those as their own arguments or
  // through the environment.
  static QString ConnectString() {
    return "DRIVER={PostgreSQL Unicode};Server=127.0.0.1;Port=" + QString::number(FServer->Port()) +
           ";Database=shop";
  }

 private:
  static inline std::unique_ptr<pgtest::TPgTestServer> FServer;
  static inline std::unique_ptr<TempFolder> FFolder;
  static inline QString FSkipReason;
};

TEST_F(PostgresOdbc, ExportsASchemasTableWithExactValues) {
  const QString book = Path("orders.xlsx");
  // The password comes only from TARVELO_ODBC_PASSWORD, and the log is then checked not to contain
  // it.
  const TRunResult run = RunTarvelo(
      {"dbtype=odbc", "odbc_connect=" + ConnectString(), "odbc_username=" + kUser, "schema=history",
       "table=orders", "file=" + book, "logfile=" + Path("orders.log")},
      {"TARVELO_ODBC_PASSWORD=" + kPassword});
  const QString log = ReadText(Path("orders.log"));
  ASSERT_EQ(run.ExitCode, 0) << run.StdErr << log;
  EXPECT_FALSE(log.contains(kPassword)) << log;
  const QList<QStringList> rows = SheetCells(book, "orders");
  // A header row and two data rows; row 2 has only its id set.
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0], (QStringList{"id", "amount", "placed", "paid", "note", "data"}));
  // The "#" prefix marks a cell the sheet holds as a number, as for the integer id.
  EXPECT_EQ(rows[1].value(0), "#1");
  // The number keeps every digit where the cell can (a text where it can not).
  EXPECT_TRUE(rows[1].value(1) == "12345678901234567890.0123456789" ||
              rows[1].value(1) == NumberCell("12345678901234567890.0123456789"))
      << rows[1].value(1);
  // The timestamp keeps all six fractional digits, true arrives as "1", the Unicode text passes
  // unchanged, and bytea arrives as upper-case hex digits.
  EXPECT_EQ(rows[1].mid(2),
            (QStringList{"2024-02-29 13:14:15.123456", "1", "Grüße 😀", "DEADBEEF"}));
  EXPECT_EQ(rows[2].value(0), "#2");
}

TEST_F(PostgresOdbc, FloatsInfinitiesLongNumbersAndNullsArriveAsTheyAre) {
  // A "1" followed by 400 zeros, that is 1e400, which is too large for a double, so the value is
  // expected to stay text.
  const QString big = "1" + QString(400, '0');
  for (const QString ext : {"xlsx", "xls"}) {
    SCOPED_TRACE(ext);
    const QString book = Path("values." + ext);
    const TRunResult run =
        RunTarvelo({"dbtype=odbc", "odbc_connect=" + ConnectString(), "odbc_username=" + kUser,
                    "odbc_password=" + kPassword,
                    "query=select 0.1::float8 + 0.2::float8 as f, '-Infinity'::float8 as i,"
                    " 'NaN'::numeric as nan, 1e400::numeric as big, null::numeric as nothing,"
                    " ''::text as empty, 1 as one",
                    "typed_cells=1", "file=" + book, "sheet=V", "logfile=" + Path("values.log")});
    ASSERT_EQ(run.ExitCode, 0) << run.StdErr << ReadText(Path("values.log"));
    // 0.1 + 0.2 in float8 gives a number cell with its full round-trip digits, the infinity and
    // NaN stay texts, the null numeric leaves no cell ("~"), and the empty text is an empty cell.
    EXPECT_EQ(SheetCells(book, "V").value(1),
              (QStringList{"#0.30000000000000004", "-Infinity", "NaN", big, "~", "", "#1"}));
    // Values that cannot keep their type are reported as warnings on standard error.
    EXPECT_TRUE(run.StdErr.contains("warning: Data notes:")) << run.StdErr;
  }
}

TEST_F(PostgresOdbc, DictionaryListsTheSchemasAndTheirTables) {
  TDBObjectFactory factory("Odbc");
  ASSERT_TRUE(factory.GetLogon().LogonFromParams(
      {"odbc_connect=" + ConnectString(), "odbc_username=" + kUser, "odbc_password=" + kPassword}));
  auto& dictionary = dynamic_cast<TUniDBDictionary&>(factory.GetDictionary());
  const QStringList schemas = dictionary.GetSchemas();
  // Only presence is checked, so other schemas the driver's catalog reports do not matter.
  EXPECT_TRUE(schemas.contains("history") && schemas.contains("public")) << schemas.join(",");
  EXPECT_EQ(dictionary.GetTableNames("history"), QStringList{"orders"});
  EXPECT_EQ(dictionary.GetTableNames("public"), QStringList{"other"});
  EXPECT_TRUE(dictionary.GetServerVersionText().startsWith("PostgreSQL"))
      << dictionary.GetServerVersionText();
  // PostgreSQL quotes identifiers with double quotes, which keeps the space and the capital
  // letter.
  EXPECT_EQ(dictionary.GetDBHelper().QuoteName("Orders 2023"), "\"Orders 2023\"");
}

}  // namespace
