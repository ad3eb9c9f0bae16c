// Every value of a SQLite source arrives exactly or is kept as text and said:
// a table of values of every affinity exported by the command line into xlsx
// and xls, read back with openpyxl and xlrd, with the data notes of the run on
// standard error and in the log.
#include <gtest/gtest.h>

#include "cmdline_support.h"
#include "log_capture.h"
#include "qt_test_support.h"

using namespace cmdlinetest;

namespace {

using Rows = QList<QStringList>;

QString Number(double value) {
  return QLatin1Char('#') + QString::number(value, 'g', 17);
}

// Columns of every affinity: integer, real, numeric without a numeric field
// type ("num", what "create table ... as select" declares), numeric with one
// ("decimal"), none declared, text, and a date-time column.
constexpr const char* kFixture =
    "create table v(i integer, r real, n num, d decimal(20,2), u, t text, dt datetime);"
    "insert into v values (3, 3.141592653589793, 364.64, 12.5, 42, 'x', '2024-02-29 10:20:30');"
    "insert into v values ('abc', 1e999, 'abc', 'n/a', 'text', '', 45351.5);"
    "insert into v values (9007199254740993, -1e999, 1.2345678901234e-7, 0.1 + 0.2, x'0aff',"
    " '12', 20240229);"
    "insert into v values (null, null, null, null, null, null, null);";

class ValueFidelity : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    FDatabase = FFolder.file("values.db");
    Sqlite(FDatabase, kFixture);
  }
  QString Book() const { return FFolder.file(QStringLiteral("values.") + GetParam()); }
  TRunResult Export(const QStringList& switches, const QString& sheet = "Values") const {
    return RunTarvelo(QStringList{"dbtype=sqlite", "database=" + FDatabase, "table=v",
                                  "file=" + Book(), "sheet=" + sheet, "quiet=1",
                                  "logfile=" + FFolder.file("run.log")} +
                      switches);
  }

  testsupport::TempFolder FFolder;
  QString FDatabase;
};

TEST_P(ValueFidelity, ValuesArriveExactlyOrAsTextWithTheirNotes) {
  const TRunResult run = Export({});
  ASSERT_EQ(run.ExitCode, 0) << run.StdErr.toStdString();
  const Rows rows = SheetCells(ReadSheets(Book()), "Values");
  ASSERT_EQ(rows.size(), 5);
  EXPECT_EQ(rows[0], (QStringList{"i", "r", "n", "d", "u", "t", "dt"}));
  // Digits are kept; numbers of the columns typed value by value are numbers.
  EXPECT_EQ(rows[1], (QStringList{"#3", Number(3.141592653589793), Number(364.64), "#12.5", "#42",
                                  "x", "2024-02-29 10:20:30"}));
  // Texts in number columns and infinities are kept as text; a text in a
  // column typed value by value is a text.
  EXPECT_EQ(rows[2], (QStringList{"abc", "Infinity", "abc", "n/a", "text", "", "#45351.5"}));
  // A whole number beyond a double's digits is its nearest double; the other
  // reals keep every digit; a blob in an untyped column is hexadecimal, a
  // text of digits there stays text.
  EXPECT_EQ(rows[3], (QStringList{"#9007199254740992", "-Infinity", Number(1.2345678901234e-7),
                                  Number(0.1 + 0.2), "0AFF", "12", "#20240229"}));
  // Without typed cells a NULL is what it always was: no number, an empty text.
  // (Columns without a numeric field type, the untyped one among them, are
  // text columns.)
  EXPECT_EQ(rows[4], (QStringList{"~", "~", "", "~", "", "", ""}));

  const QString notes =
      "Data notes: 1 number rounded to the nearest double; 2 texts in number columns kept as "
      "text; 2 infinities or NaNs written as text";
  EXPECT_TRUE(run.StdErr.contains("warning: " + notes + "\n")) << run.StdErr.toStdString();
  const QStringList log = testsupport::ReadLogFileLines(FFolder.file("run.log"));
  EXPECT_EQ(log.filter("Data notes"), QStringList{notes});
}

TEST_P(ValueFidelity, TypedCellsLeaveNullsEmptyAndLongNumbersCanStayText) {
  const TRunResult run = Export({"typed_cells=1", "long_numbers_as_text=1"});
  ASSERT_EQ(run.ExitCode, 0) << run.StdErr.toStdString();
  // No cell at all for the row of NULLs: the readers see the sheet end before
  // it. An empty text stays an empty text cell.
  const Rows rows = SheetCells(ReadSheets(Book()), "Values");
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows[3].value(0), "9007199254740993");
  EXPECT_EQ(rows[2].value(5), "");
  EXPECT_TRUE(
      run.StdErr.contains("warning: Data notes: 1 number kept as text; 2 texts in "
                          "number columns kept as text; 2 infinities or NaNs written "
                          "as text\n"))
      << run.StdErr.toStdString();
}

TEST_P(ValueFidelity, NothingIsSaidWhenNothingChanged) {
  Sqlite(FDatabase, "delete from v where rowid > 1; update v set i = 4;");
  const TRunResult run = Export({}, "a/b");
  ASSERT_EQ(run.ExitCode, 0) << run.StdErr.toStdString();
  // Only the sheet name the rules changed is said.
  EXPECT_EQ(run.StdErr.trimmed(), "warning: Data notes: sheet name \"a/b\" written as \"a_b\"");
  const TRunResult again = Export({});
  ASSERT_EQ(again.ExitCode, 0);
  EXPECT_EQ(again.StdErr.trimmed(), "");
}

INSTANTIATE_TEST_SUITE_P(Formats, ValueFidelity, ::testing::Values("xlsx", "xls"));

}  // namespace

// A row whose value the workbook cannot take (a text whose xlsx escaped form
// outgrows a shared string) is left out whole: the rows after it are exactly
// their own, even where they leave cells empty, the last row left out leaves
// nothing either, and its values go to the bad file.
TEST(RejectedRows, LeaveNothingInTheWorkbook) {
  testsupport::TempFolder folder;
  const QString database = folder.file("rows.db");
  Sqlite(database,
         "create table r(id integer, amount real, name text, note text);"
         "insert into r values (1, 1.5, 'a', 'n1');"
         "insert into r values (2, 'n/a', 'b', replace(hex(zeroblob(10000)), '00', '_x'));"
         "insert into r values (3, null, 'c', 'n3');"
         "insert into r values (4, 4.5, 'd', replace(hex(zeroblob(10000)), '00', '_x'));");
  const QString book = folder.file("rows.xlsx");
  const TRunResult run =
      RunTarvelo({"dbtype=sqlite", "database=" + database, "table=r", "file=" + book, "sheet=Rows",
                  "quiet=1", "logfile=" + folder.file("run.log")});
  EXPECT_NE(run.ExitCode, 0) << run.StdErr.toStdString();
  EXPECT_TRUE(run.StdErr.contains("Please see the Bad File")) << run.StdErr.toStdString();
  EXPECT_EQ(
      SheetCells(ReadSheets(book), "Rows"),
      (Rows{{"id", "amount", "name", "note"}, {"#1", "#1.5", "a", "n1"}, {"#3", "~", "c", "n3"}}));
  // The text in the number column was on a row left out: nothing to say.
  EXPECT_FALSE(run.StdErr.contains("Data notes")) << run.StdErr.toStdString();
}
