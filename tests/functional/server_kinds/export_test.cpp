// The four kinds of export run by the built binary from the command line
// against a real server of each kind (server_kinds.h), into xlsx and xls,
// checked with openpyxl and xlrd: numbers of numeric field types as numbers,
// everything else as the row source's texts, NULLs as empty cells.
#include "export_sessions.h"
#include "server_kinds.h"

namespace testsupport {
namespace {

class Export : public TExportSuite<TServerSuite, std::tuple<const TServerKind*, const char*>> {
 protected:
  const TServerKind& KindOfTest() const override { return *std::get<0>(GetParam()); }
};

const QList<QStringList> kOrders = {{"id", "customer", "amount", "placed_on"},
                                    {"#1", "Anna", "#10.5", "2023-03-01"},
                                    {"#2", "Bruno", "~", "2023-12-31"},
                                    {"#7", "Chloé", "#-0.25", ""}};

TEST_P(Export, TableWithEveryColumnType) {
  const QString book = Book("all_types");
  Run("all_types_" + Ext() + ".uld",
      TableSession(Kind().ShopSchema(), "all_types", book, "AllTypes"), false);
  ExpectAllTypesSheet(SheetCells(book, "AllTypes"), "id", Kind().AllTypesColumns());
}

TEST_P(Export, QueryWithTheLogonFromTheSession) {
  const QString book = Book("orders");
  // One statement over several lines; its comments hold the ";" that ends
  // statements, in each of the kind's ways of writing a comment.
  QString sql = "select id, customer, amount, placed_on\r\nfrom history." +
                Kind().Quoted("Orders 2023") + "\r\n-- both years; the comment holds a ; too\r\n";
  if (&Kind() == &MariaDbKind())
    sql +=
        "# and so does this one;\r\nunion all select * from history.orders2024 /* ; */ order by "
        "id;";
  else
    sql += "union all select * from history.orders2024 order by id;";
  Run("orders_" + Ext() + ".ulq", QuerySession(sql, book, "Orders"), true);
  EXPECT_EQ(SheetCells(book, "Orders"), kOrders);
}

TEST_P(Export, TableSetIntoOneSheet) {
  const QString book = Book("history");
  Run("history_" + Ext() + ".uls",
      TableSetSession("history", "\"Orders 2023\",orders2024", book, "Orders"), false);
  EXPECT_EQ(SheetCells(book, "Orders"), kOrders);
}

TEST_P(Export, EveryTableOfASchemaIntoAFileEach) {
  const QString schema = Kind().ShopSchema();
  const QString folder = Path(schema + "_files_" + Ext());
  const QString odd = Kind().OddName();
  Run(schema + "_files_" + Ext() + ".ula",
      TableSetToFilesSession(
          schema, "customers,\"" + QString(odd).replace("\"", "\"\"") + "\",customer_cities",
          folder, Ext()),
      true);
  EXPECT_EQ(SheetCells(folder + "/customers." + Ext(), "customers"),
            (QList<QStringList>{{"id", "name", "email", "city"},
                                {"#1", "Anna", "anna@example.org", "Wien"},
                                {"#2", "Bruno", "", "Graz"},
                                {"#3", "Chloé", "chloe@example.org", "Linz"}}));
  // The kind's quotes and a reserved word in names reach the server quoted.
  const QString oddBook = folder + "/" + odd + "." + Ext();
  EXPECT_EQ(SheetCells(oddBook, SheetNamesOf(oddBook).value(0)),
            (QList<QStringList>{{"Mixed Case", "select"}, {"#1", "reserved word"}}));
  const QList<QStringList> cities =
      SheetCells(folder + "/customer_cities." + Ext(), "customer_cities");
  ASSERT_EQ(cities.size(), 4);
  EXPECT_EQ(cities[0], (QStringList{"city", "customers"}));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Export,
    ::testing::Combine(::testing::ValuesIn(ServerKinds()), ::testing::Values("xlsx", "xls")),
    [](const ::testing::TestParamInfo<std::tuple<const TServerKind*, const char*>>& info) {
      return std::get<0>(info.param)->Name().toStdString() + "_" + std::get<1>(info.param);
    });

}  // namespace
}  // namespace testsupport
