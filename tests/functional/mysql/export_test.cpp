// The four kinds of export run by the built binary from the command line
// against a real MariaDB server, into xlsx and xls, checked with openpyxl and
// xlrd: numbers of numeric field types as numbers, everything else as the row
// source's texts, NULLs as empty cells.
#include "all_types.h"
#include "my_test_support.h"

namespace mytest {
namespace {

using Export = TExportSuite<ServerSuite>;

TEST_P(Export, TableWithEveryColumnType) {
  const QString book = Book("all_types");
  Run("all_types_" + Ext() + ".uld", TableSession("shop", "all_types", book, "AllTypes"), false);
  ExpectAllTypesSheet(SheetCells(book, "AllTypes"), "id", AllTypesColumns());
}

TEST_P(Export, QueryScriptWithTheLogonFromTheSession) {
  const QString book = Book("orders");
  // The script's first statement switches to the database its query relies on.
  Run("orders_" + Ext() + ".ulq",
      QuerySession("use history;\r\n"
                   "select id, customer, amount, placed_on\r\nfrom `Orders 2023`\r\n"
                   "-- both years; the comment holds a ; too\r\n"
                   "# and so does this one;\r\n"
                   "union all select * from orders2024 order by id;",
                   book, "Orders"),
      true);
  EXPECT_EQ(SheetCells(book, "Orders"),
            (QList<QStringList>{{"id", "customer", "amount", "placed_on"},
                                {"#1", "Anna", "#10.5", "2023-03-01"},
                                {"#2", "Bruno", "~", "2023-12-31"},
                                {"#7", "Chloé", "#-0.25", ""}}));
}

TEST_P(Export, TableSetIntoOneSheet) {
  const QString book = Book("history");
  Run("history_" + Ext() + ".uls",
      TableSetSession("history", "\"Orders 2023\",orders2024", book, "Orders"), false);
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
  EXPECT_EQ(SheetCells(odd, SheetNamesOf(odd).value(0)),
            (QList<QStringList>{{"Mixed Case", "select"}, {"#1", "reserved word"}}));
  const QList<QStringList> cities =
      SheetCells(folder + "/customer_cities." + Ext(), "customer_cities");
  ASSERT_EQ(cities.size(), 4);
  EXPECT_EQ(cities[0], (QStringList{"city", "customers"}));
}

using TypedExport = ServerSuite;

TEST_F(TypedExport, ZeroDatesAndLongTimesStayTextsInTypedColumns) {
  for (const QString ext : {"xlsx", "xls"}) {
    SCOPED_TRACE(ext);
    const QString book = Path("typed." + ext);
    const TRunResult run = RunTarvelo(LogonArguments(Port()) +
                                      QStringList{"query=select col_date, col_time, col_datetime"
                                                  " from all_types order by id",
                                                  "file=" + book, "sheet=T", "typed_cells=1",
                                                  "logfile=" + Path("typed.log")});
    ASSERT_EQ(run.ExitCode, 0) << run.StdErr << ReadText(Path("typed.log"));
    const QList<QStringList> rows = SheetCells(book, "T");
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[1].value(1), "838:59:59");
    EXPECT_EQ(rows[2], (QStringList{"0000-00-00", "-00:00:01", "0000-00-00 00:00:00"}));
  }
}

using Scripts = ServerSuite;

TEST_F(Scripts, ASqlFileWithTheClientsDelimiterLinesRunsItsProcedure) {
  const QString script = Path("procedure.sql");
  QFile file(script);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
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
  EXPECT_EQ(Server().Column("select sum(n) from shop.counter"), QStringList{"6"});
}

using ReadOnlyExport = ServerSuite;

TEST_F(ReadOnlyExport, AQueryThatWouldWriteFailsTheItemAndWritesNothing) {
  Server().Exec(
      "create table shop.visits (at_id integer);\n"
      "create function shop.count_visit() returns integer modifies sql data"
      " begin insert into shop.visits values (1); return 1; end",
      kDatabase);
  const QString session = Path("visit.ulq");
  WriteSession(session,
               QuerySession("select shop.count_visit() as visit", Path("visit.xlsx"), "V"));
  const TRunResult run = RunTarvelo(
      LogonArguments(Port()) + QStringList{"session=" + session, "logfile=" + Path("visit.log")});
  const QString log = ReadText(Path("visit.log"));
  EXPECT_EQ(run.ExitCode, 1) << log;
  EXPECT_TRUE(log.contains("READ ONLY")) << log;
  EXPECT_TRUE(log.contains("Failed")) << log;
  EXPECT_EQ(Server().Column("select count(*) from shop.visits"), QStringList{"0"});
}

INSTANTIATE_TEST_SUITE_P(Formats, Export, ::testing::Values("xlsx", "xls"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
}  // namespace mytest
