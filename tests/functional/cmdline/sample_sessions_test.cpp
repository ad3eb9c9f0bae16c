// The README's main job: the sample database exported by its four session
// files through the command line, checked with openpyxl and xlrd.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "cmdline_support.h"
#include "qt_test_support.h"

using namespace cmdlinetest;

namespace {

class SampleSessions : public ::testing::Test {
 protected:
  // The sample database is built once and shared by every test of the suite. No test here writes
  // to it: each only runs a session and reads the resulting workbook and counts.
  static void SetUpTestSuite() {
    FFolder = new testsupport::TempFolder();
    FDatabase = MakeSample(FFolder->path());
  }
  // Nulling the pointer after the delete leaves no dangling folder for a later use of the static.
  static void TearDownTestSuite() {
    delete FFolder;
    FFolder = nullptr;
  }

  // Every session run logs to the same run.log, and TableToXlsx reads that log right after its own
  // run.
  TRunResult RunSession(const QString& name) {
    return RunTarvelo({"dbtype=sqlite", "database=" + FDatabase,
                       "session=" + Path("sessions/" + name), "logfile=" + Path("run.log")});
  }
  static QString Path(const QString& relative) { return FFolder->file(relative); }
  // Sqlite returns the command's output as text; toInt turns a non-numeric answer into 0.
  static int Count(const QString& sql) { return Sqlite(FDatabase, sql).toInt(); }

  static inline testsupport::TempFolder* FFolder = nullptr;
  static inline QString FDatabase;
};

}  // namespace

TEST_F(SampleSessions, TableToXlsx) {
  const TRunResult run = RunSession("customers.uld");
  ASSERT_EQ(run.ExitCode, 0) << run.StdErr.toStdString();
  EXPECT_TRUE(run.StdErr.isEmpty()) << run.StdErr.toStdString();
  const QJsonArray sheets = ReadSheets(Path("workbooks/customers.xlsx"));
  ASSERT_EQ(SheetNames(sheets), QStringList{"Customers"});
  const QList<QStringList> rows = SheetCells(sheets, "Customers");
  // One header row plus one row per customer.
  ASSERT_EQ(rows.size(), 1 + Count("select count(*) from customers"));
  EXPECT_EQ(rows[0], (QStringList{"id", "name", "city", "country", "email", "customer_since", "vip",
                                  "credit_limit"}));
  // Texts as stored (unicode included), numbers as numbers, NULL as an empty cell.
  const QStringList first = Sqlite(FDatabase,
                                   "select name, city, customer_since from customers "
                                   "where id = 1")
                                .split('|');
  // The leading '#' marks a cell read back as a number, so the id 1 arrived as a number rather
  // than as text.
  EXPECT_EQ(rows[1][0], "#1");
  EXPECT_EQ(rows[1][1], first[0]);
  EXPECT_EQ(rows[1][2], first[1]);
  EXPECT_EQ(rows[1][5], first[2]);
  const int nullCredit =
      Sqlite(FDatabase, "select min(id) from customers where credit_limit is null").toInt();
  // The id is used directly as a row index. That holds only while rows[k] is the customer with id
  // k: ids must start at 1 and follow in export order with no gaps.
  EXPECT_EQ(rows[nullCredit][7], "~");
  const QString log = ReadText(Path("run.log"));
  const QString count = QString::number(rows.size() - 1);
  // Only the text after a closing bracket is matched, so whatever precedes it on the log line is
  // not checked. The total line must end in CRLF.
  EXPECT_TRUE(log.contains("] " + count + " records    Elapsed: ")) << log.toStdString();
  EXPECT_TRUE(log.contains("] Total Convert Records: " + count + "\r\n")) << log.toStdString();
}

TEST_F(SampleSessions, QueryToXls) {
  const TRunResult run = RunSession("big_orders.ulq");
  ASSERT_EQ(run.ExitCode, 0) << run.StdErr.toStdString();
  const QJsonArray sheets = ReadSheets(Path("workbooks/big_orders.xls"));
  ASSERT_EQ(SheetNames(sheets), QStringList{"Big orders"});
  const QList<QStringList> rows = SheetCells(sheets, "Big orders");
  // The expected count uses the same filter, quantity of 8 or more, that the session's query is
  // expected to apply.
  ASSERT_EQ(rows.size(), 1 + Count("select count(*) from orders where quantity >= 8"));
  EXPECT_EQ(rows[0], (QStringList{"id", "customer", "product", "quantity", "unit_price", "total",
                                  "ordered_at"}));
}

TEST_F(SampleSessions, SimilarTablesIntoOneSheet) {
  const TRunResult run = RunSession("orders_by_year.uls");
  ASSERT_EQ(run.ExitCode, 0) << run.StdErr.toStdString();
  const QJsonArray sheets = ReadSheets(Path("workbooks/orders_by_year.xlsx"));
  ASSERT_EQ(SheetNames(sheets), QStringList{"Orders"});
  const QList<QStringList> rows = SheetCells(sheets, "Orders");
  // One header, then the rows of both tables in table order.
  ASSERT_EQ(rows.size(), 1 + Count("select count(*) from orders"));
  EXPECT_EQ(rows[0][0], "id");
  // The first data row comes from orders_2023 and the last from orders_2024. Together with the
  // single header this shows the two tables were appended one after the other.
  EXPECT_EQ(rows[1][0], "#" + Sqlite(FDatabase, "select min(id) from orders_2023"));
  EXPECT_EQ(rows.last()[0], "#" + Sqlite(FDatabase, "select max(id) from orders_2024"));
}

TEST_F(SampleSessions, AllTablesOneFileEach) {
  const TRunResult run = RunSession("all_tables.ula");
  ASSERT_EQ(run.ExitCode, 0) << run.StdErr.toStdString();
  // Each table has its own file, named after it, holding a single sheet of the same name.
  for (const QString table : {"customers", "products", "orders", "order_lines"}) {
    SCOPED_TRACE(table.toStdString());
    const QJsonArray sheets = ReadSheets(Path("workbooks/all_tables/" + table + ".xlsx"));
    ASSERT_EQ(SheetNames(sheets), QStringList{table});
    EXPECT_EQ(SheetCells(sheets, table).size(), 1 + Count("select count(*) from " + table));
  }
}
