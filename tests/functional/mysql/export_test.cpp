// The four kinds of export run by the built binary from the command line
// against a real MariaDB server, into xlsx and xls, checked with openpyxl and
// xlrd: numbers of numeric field types as numbers, everything else as the row
// source's texts, NULLs as empty cells.
#include "all_types.h"
#include "my_test_support.h"

namespace mytest {
namespace {

using Export = TExportSuite<ServerSuite>;

// Runs once per format given by INSTANTIATE_TEST_SUITE_P below; Ext() in the session name keeps
// the xlsx and xls runs from sharing files.
TEST_P(Export, TableWithEveryColumnType) {
  const QString book = Book("all_types");
  Run("all_types_" + Ext() + ".uld", TableSession("shop", "all_types", book, "AllTypes"), false);
  // Compares every column of AllTypesColumns, in table order after the key column "id", with the
  // sheet.
  ExpectAllTypesSheet(SheetCells(book, "AllTypes"), "id", AllTypesColumns());
}

TEST_P(Export, QueryWithTheLogonFromTheSession) {
  const QString book = Book("orders");
  // One statement, whose comments hold the ";" that ends statements.
  Run("orders_" + Ext() + ".ulq",
      QuerySession("select id, customer, amount, placed_on\r\nfrom history.`Orders 2023`\r\n"
                   "-- both years; the comment holds a ; too\r\n"
                   "# and so does this one;\r\n"
                   "union all select * from history.orders2024 /* ; */ order by id;",
                   book, "Orders"),
      true);
  // Rows from both years come back in id order. Bruno's NULL amount is an expected "~" entry,
  // while Chloé's NULL date is an empty text, so both NULL forms are checked here.
  EXPECT_EQ(SheetCells(book, "Orders"),
            (QList<QStringList>{{"id", "customer", "amount", "placed_on"},
                                {"#1", "Anna", "#10.5", "2023-03-01"},
                                {"#2", "Bruno", "~", "2023-12-31"},
                                {"#7", "Chloé", "#-0.25", ""}}));
}

TEST_P(Export, TableSetIntoOneSheet) {
  const QString book = Book("history");
  // The quoted name keeps its blank; the comma separates the two tables.
  Run("history_" + Ext() + ".uls",
      TableSetSession("history", "\"Orders 2023\",orders2024", book, "Orders"), false);
  // Expects the same rows as the query test, because the set appends both tables into one sheet.
  EXPECT_EQ(SheetCells(book, "Orders"),
            (QList<QStringList>{{"id", "customer", "amount", "placed_on"},
                                {"#1", "Anna", "#10.5", "2023-03-01"},
                                {"#2", "Bruno", "~", "2023-12-31"},
                                {"#7", "Chloé", "#-0.25", ""}}));
}

TEST_P(Export, EveryTableOfASchemaIntoAFileEach) {
  const QString folder = Path("shop_files_" + Ext());
  Run("shop_files_" + Ext() + ".ula",
      TableSetToFilesSession("shop", "customers,\"Odd `Name`\",customer_cities", folder, Ext()),
      true);
  EXPECT_EQ(SheetCells(folder + "/customers." + Ext(), "customers"),
            (QList<QStringList>{{"id", "name", "email", "city"},
                                {"#1", "Anna", "anna@example.org", "Wien"},
                                {"#2", "Bruno", "", "Graz"},
                                {"#3", "Chloé", "chloe@example.org", "Linz"}}));
  // Backquotes and a reserved word in names reach the server quoted.
  const QString odd = folder + "/Odd `Name`." + Ext();
  // Only the first sheet of that file is read; its name is not asserted.
  EXPECT_EQ(SheetCells(odd, SheetNamesOf(odd).value(0)),
            (QList<QStringList>{{"Mixed Case", "select"}, {"#1", "reserved word"}}));
  const QList<QStringList> cities =
      SheetCells(folder + "/customer_cities." + Ext(), "customer_cities");
  // One header row plus three city rows; only the header is compared.
  ASSERT_EQ(cities.size(), 4);
  EXPECT_EQ(cities[0], (QStringList{"city", "customers"}));
}

using TypedExport = ServerSuite;

TEST_F(TypedExport, ZeroDatesAndLongTimesStayTextsInTypedColumnsAndNullsLeaveNoCell) {
  // Both formats run in one test; SCOPED_TRACE labels failures with the format.
  for (const QString ext : {"xlsx", "xls"}) {
    SCOPED_TRACE(ext);
    const QString book = Path("typed." + ext);
    const TRunResult run = RunTarvelo(
        LogonArguments(Port()) + QStringList{"query=select id, col_date, col_time, col_datetime,"
                                             " col_char from all_types order by id",
                                             "file=" + book, "sheet=T", "typed_cells=1",
                                             "logfile=" + Path("typed.log")});
    ASSERT_EQ(run.ExitCode, 0) << run.StdErr << ReadText(Path("typed.log"));
    const QList<QStringList> rows = SheetCells(book, "T");
    // The header plus fixture rows 1 to 3, in id order.
    ASSERT_EQ(rows.size(), 4);
    // A time past 24 hours in row 1 must stay text even with typed_cells=1.
    EXPECT_EQ(rows[1].value(2), "838:59:59");
    // Zero dates and the negative time of row 2 stay texts, and the empty char(5) is an empty cell
    // text.
    EXPECT_EQ(rows[2], (QStringList{"#2", "0000-00-00", "-00:00:01", "0000-00-00 00:00:00", ""}));
    // Row 3 holds NULLs only: no cells but its key (an empty text is a cell).
    EXPECT_EQ(rows[3], (QStringList{"#3", "~", "~", "~", "~"}));
  }
}

using Scripts = ServerSuite;

TEST_F(Scripts, ASqlFileWithTheClientsDelimiterLinesRunsItsProcedure) {
  const QString script = Path("procedure.sql");
  QFile file(script);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The procedure body contains ";" itself; only the DELIMITER lines let "end$$" end it as one
  // statement.
  file.write(
      "create table shop.counter (n integer);\n"
      "DELIMITER $$\n"
      "create procedure shop.count_to(top integer)\nbegin\n  declare i integer default 0;\n"
      "  while i < top do set i = i + 1; insert into shop.counter values (i); end while;\n"
      "end$$\n"
      "DELIMITER ;\n"
      "call shop.count_to(3);\n");
  file.close();
  const TRunResult run =
      RunTarvelo(LogonArguments(Port()) + QStringList{"sql=" + script, "logfile=" + Path("p.log")});
  EXPECT_EQ(run.ExitCode, 0) << ReadText(Path("p.log"));
  // count_to(3) inserts 1, 2 and 3, so the sum 6 shows the call ran exactly once.
  EXPECT_EQ(Server().Column("select sum(n) from shop.counter"), QStringList{"6"});
}

// Recreates shop.ledger as 1,2,3 before each test, so Ledger() returning "1,2,3" proves nothing
// was written.
class ReadOnlyExport : public ServerSuite {
 protected:
  void SetUp() override {
    ServerSuite::SetUp();
    // When the base SetUp skipped the test, no SQL is sent.
    if (IsSkipped()) return;
    Server().Exec(
        "drop table if exists shop.ledger;\n"
        "create table shop.ledger (n integer);\n"
        "insert into shop.ledger values (1), (2), (3)",
        kDatabase);
  }
  static QString Ledger() {
    // group_concat yields a single row, so the join only adds "|" when Column returns several
    // rows.
    return Server().Column("select group_concat(n order by n) from shop.ledger").join('|');
  }
  static TRunResult Export(const QString& sql, const QString& book) {
    return RunTarvelo(LogonArguments(Port()) + QStringList{"query=" + sql, "file=" + Path(book),
                                                           "logfile=" + Path(book + ".log")});
  }
};

TEST_F(ReadOnlyExport, AQueryThatWouldWriteFailsTheItemAndWritesNothing) {
  // Because the function modifies SQL data, even a plain select that calls it writes.
  Server().Exec(
      "create function if not exists shop.count_visit() returns integer modifies sql data"
      " begin insert into shop.ledger values (9); return 1; end",
      kDatabase);
  // Each query writes in a different way (update, delete, insert, DDL, a writing function, a
  // locking read); each must fail with the server's read-only error.
  const char* const queries[] = {
      "update shop.ledger set n = n + 1",   "delete from shop.ledger",
      "insert into shop.ledger values (9)", "drop table shop.ledger",
      "select shop.count_visit() as visit", "select n from shop.ledger for update",
  };
  for (const char* sql : queries) {
    SCOPED_TRACE(sql);
    const TRunResult run = Export(sql, "written.xlsx");
    const QString log = ReadText(Path("written.xlsx.log"));
    EXPECT_EQ(run.ExitCode, 1) << run.StdErr << log;
    EXPECT_TRUE(run.StdErr.contains("Cannot execute statement in a READ ONLY transaction"))
        << run.StdErr;
    EXPECT_TRUE(log.contains("Failed")) << log;
    EXPECT_EQ(Ledger(), "1,2,3");
    // A failed item must not leave a workbook behind.
    EXPECT_FALSE(QFile::exists(Path("written.xlsx")));
  }
}

TEST_F(ReadOnlyExport, AQueryOfSeveralStatementsIsRefusedBeforeAnythingRuns) {
  const struct {
    QString sql;
    int statements;
  } refused[] = {
      {"use history; select * from orders2024", 2},
      {"select n from shop.ledger; delete from shop.ledger", 2},
      {"select ';' as `a;b`, \"\\\";\" # ;\n; select 1 -- ;\n; select 2", 3},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.sql.toStdString());
    const TRunResult run = Export(c.sql, "several.xlsx");
    EXPECT_EQ(run.ExitCode, 1) << run.StdErr;
    EXPECT_TRUE(run.StdErr.contains(
        QString("An export's query must be one statement; this one holds %1.").arg(c.statements)))
        << run.StdErr;
    // The delete in the second case never ran, so the refusal comes before any statement reaches
    // the server.
    EXPECT_EQ(Ledger(), "1,2,3");
    EXPECT_FALSE(QFile::exists(Path("several.xlsx")));
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, Export, ::testing::Values("xlsx", "xls"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // Names each instance by its format, giving test names ending in xlsx
                           // and xls.
                           return std::string(info.param);
                         });

}  // namespace
}  // namespace mytest
