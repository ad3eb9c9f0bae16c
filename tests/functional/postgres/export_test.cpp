// The four kinds of export run by the built binary from the command line
// against a real PostgreSQL server, into xlsx and xls, checked with openpyxl
// and xlrd: numbers of numeric field types as numbers, everything else as the
// row source's texts, NULLs as empty cells.
#include "all_types.h"
#include "pg_test_support.h"

namespace pgtest {
namespace {

using Export = TExportSuite<ServerSuite>;

TEST_P(Export, TableWithEveryColumnType) {
  const QString book = Book("all_types");
  Run("all_types_" + Ext() + ".uld", TableSession("public", "all_types", book, "AllTypes"), false);
  ExpectAllTypesSheet(SheetCells(book, "AllTypes"), "id", AllTypesColumns());
}

TEST_P(Export, QueryWithTheLogonFromTheSession) {
  const QString book = Book("orders");
  // One statement over several lines; its comment and its end hold a ";".
  Run("orders_" + Ext() + ".ulq",
      QuerySession("select id, customer, amount, placed_on\r\nfrom history.\"Orders 2023\"\r\n"
                   "-- both years; the comment holds a ; too\r\n"
                   "union all select * from history.orders2024 order by id;",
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
  const QString folder = Path("public_files_" + Ext());
  Run("public_files_" + Ext() + ".ula",
      TableSetToFilesSession("public", "customers,\"Odd \"\"Name\"\"\",customer_cities", folder,
                             Ext()),
      true);
  EXPECT_EQ(SheetCells(folder + "/customers." + Ext(), "customers"),
            (QList<QStringList>{{"id", "name", "email", "city"},
                                {"#1", "Anna", "anna@example.org", "Wien"},
                                {"#2", "Bruno", "", "Graz"},
                                {"#3", "Chloé", "chloe@example.org", "Linz"}}));
  // Quotes and a reserved word in names reach the server quoted.
  const QString odd = folder + "/Odd \"Name\"." + Ext();
  EXPECT_EQ(SheetCells(odd, SheetNamesOf(odd).value(0)),
            (QList<QStringList>{{"Mixed Case", "select"}, {"#1", "reserved word"}}));
  const QList<QStringList> cities =
      SheetCells(folder + "/customer_cities." + Ext(), "customer_cities");
  ASSERT_EQ(cities.size(), 4);
  EXPECT_EQ(cities[0], (QStringList{"city", "customers"}));
}

INSTANTIATE_TEST_SUITE_P(Formats, Export, ::testing::Values("xlsx", "xls"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
}  // namespace pgtest
