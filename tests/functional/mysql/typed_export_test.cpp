// What exports from MariaDB meet of their own (the exports every kind shares
// are in functional/server_kinds/): zero dates and long times in typed
// columns, and SQL files with the client's DELIMITER lines.
#include "my_test_support.h"

namespace mytest {
namespace {

using TypedExport = ServerSuite;

TEST_F(TypedExport, ZeroDatesAndLongTimesStayTextsInTypedColumnsAndNullsLeaveNoCell) {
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
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[1].value(2), "838:59:59");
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

}  // namespace
}  // namespace mytest
