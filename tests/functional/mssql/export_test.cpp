// The four kinds of export run by the built binary from the command line
// against the SQL Server stand-in, into xlsx and xls, checked with openpyxl and
// xlrd: numbers of numeric field types as numbers, everything else as the row
// source's texts, NULLs as empty cells.
#include <QDir>

#include "all_types.h"
#include "mssql_test_support.h"

namespace mssqltest {
namespace {

class Export : public ServerSuite, public ::testing::WithParamInterface<const char*> {
 protected:
  QString Ext() const { return GetParam(); }
  QString Book(const QString& name) const { return Path(name + "." + Ext()); }

  // Runs the session with the logon from the arguments, or from the session's
  // "SourceDB" section (whose DBType then also names the kind).
  void Run(const QString& name, const TIniLines& unload, bool logonFromSession) {
    const QString session = Path(name);
    WriteSession(session, unload);
    QStringList arguments{"session=" + session, "logfile=" + Path(name + ".log")};
    if (logonFromSession)
      WriteSourceDB(session, Server());
    else
      arguments = LogonArguments(Server()) + arguments;
    const TRunResult run = RunTarvelo(arguments);
    const QString log = ReadText(Path(name + ".log"));
    EXPECT_EQ(run.ExitCode, 0) << run.StdErr << log;
    EXPECT_FALSE(log.contains(Server().password())) << log;
  }
};

TEST_P(Export, TableWithEveryColumnType) {
  const QString book = Book("all_types");
  Run("all_types_" + Ext() + ".uld", TableSession("dbo", "AllTypes", book, "AllTypes"), false);
  ExpectAllTypesSheet(SheetCells(book, "AllTypes"), "Id", AllTypesColumns());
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
