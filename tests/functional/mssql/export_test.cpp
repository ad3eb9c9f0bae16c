// The four kinds of export run by the built binary from the command line
// against the SQL Server stand-in, into xlsx and xls, checked with openpyxl and
// xlrd: numbers of numeric field types as numbers, everything else as the row
// source's texts, NULLs as empty cells.
#include <QDir>

#include "all_types.h"
#include "mssql_test_support.h"

namespace mssqltest {
namespace {

using Export = testsupport::TExportSuite<ServerSuite>;

TEST_P(Export, TableWithEveryColumnType) {
  const QString book = Book("all_types");
  Run("all_types_" + Ext() + ".uld", TableSession("dbo", "AllTypes", book, "AllTypes"), false);
  ExpectAllTypesSheet(SheetCells(book, "AllTypes"), "Id", AllTypesColumns());
}

TEST_P(Export, TypedCellsLeaveNullsEmptyAndTheRunSaysWhatChanged) {
  const QString book = Book("typed_types");
  const QString session = Path("typed_types_" + Ext() + ".ulq");
  WriteSession(session, QuerySession("select Id, ColBigint, ColWideDecimal, ColMoney, ColVarchar, "
                                     "ColDate from dbo.AllTypes order by Id",
                                     book, "AllTypes"));
  const TRunResult run =
      RunTarvelo(LogonArguments(Server()) + QStringList{"session=" + session, "typed_cells=1"});
  ASSERT_EQ(run.ExitCode, 0) << run.StdErr;
  const QList<QStringList> rows = SheetCells(book, "AllTypes");
  ASSERT_EQ(rows.size(), 4);
  // The widest decimal and the money values have more digits than a double:
  // kept as text; the largest bigint is rounded to its nearest double.
  EXPECT_EQ(rows[1].mid(1, 3),
            (QStringList{"#9.2233720368547758e+18", "1234567890123456789012345678.0123456789",
                         "922337203685477.5807"}));
  EXPECT_EQ(rows[2].mid(1, 4),
            (QStringList{"#-9.2233720368547758e+18", "#-1e-10", "-922337203685477.5808", ""}));
  // The row of NULLs has no cell at all, the text column's included.
  EXPECT_EQ(rows[3], (QStringList{"#3", "~", "~", "~", "~", "~"}));
  EXPECT_TRUE(run.StdErr.contains(
      "warning: Data notes: 3 numbers kept as text; 1 number rounded to the nearest double\n"))
      << run.StdErr;
}

TEST_P(Export, QueryWithTheLogonFromTheSession) {
  const QString book = Book("orders");
  // NULL: Total (decimal) gives an empty cell, Note (text) an empty text.
  Run("orders_" + Ext() + ".ulq",
      QuerySession("select OrderId, Customer, Total, Note\r\nfrom dbo.Orders\r\norder by OrderId;",
                   book, "Orders"),
      true);
  EXPECT_EQ(SheetCells(book, "Orders"),
            (QList<QStringList>{{"OrderId", "Customer", "Total", "Note"},
                                {"#1", "Anna", "#120.5", "first"},
                                {"#2", "Bruno", "#75", ""},
                                {"#3", "Chloé", "~", "tres bien"}}));
}

TEST_P(Export, TableSetIntoOneSheet) {
  const QString book = Book("history");
  // "History" is a name Excel keeps for itself: the sheet becomes "History_".
  Run("history_" + Ext() + ".uls",
      TableSetSession("history", "\"Orders 2023\",Orders2024", book, "History"), false);
  EXPECT_EQ(SheetNamesOf(book), QStringList{"History_"});
  EXPECT_EQ(SheetCells(book, "History_"),
            (QList<QStringList>{{"Id", "Customer", "Amount", "PlacedOn"},
                                {"#1", "Anna", "#10.5", "2023-03-01"},
                                {"#2", "Bruno", "~", "2023-12-31"},
                                {"#7", "Chloé", "#-0.25", ""}}));
}

TEST_P(Export, TableSetIntoOneFileEach) {
  const QString folder = Path("history_files_" + Ext());
  Run("history_files_" + Ext() + ".ula",
      TableSetToFilesSession("history", "\"Orders 2023\",Orders2024", folder, Ext()), true);
  const QString first = folder + "/Orders 2023." + Ext();
  const QString second = folder + "/Orders2024." + Ext();
  EXPECT_EQ(SheetNamesOf(first), QStringList{"Orders 2023"});
  EXPECT_EQ(SheetCells(first, "Orders 2023"),
            (QList<QStringList>{{"Id", "Customer", "Amount", "PlacedOn"},
                                {"#1", "Anna", "#10.5", "2023-03-01"},
                                {"#2", "Bruno", "~", "2023-12-31"}}));
  EXPECT_EQ(SheetCells(second, "Orders2024"),
            (QList<QStringList>{{"Id", "Customer", "Amount", "PlacedOn"},
                                {"#7", "Chloé", "#-0.25", ""}}));
}

INSTANTIATE_TEST_SUITE_P(Formats, Export, ::testing::Values("xlsx", "xls"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
}  // namespace mssqltest
