// Row source wrappers, writer descriptions and the file writer base.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "base/object.h"
#include "engine/io/file_writer.h"
#include "engine/io/part_column_data_reader.h"
#include "engine/io/part_column_data_reader_adapter.h"
#include "engine/io/part_row_data_reader.h"
#include "memory_rows.h"
#include "qt_test_support.h"

using testsupport::TMemReader;

namespace {

// Builds count rows whose first value is the 1-based row number and whose second is r plus that
// number, so a walk reveals which inner rows it saw.
QList<QStringList> NumberedRows(int count) {
  QList<QStringList> rows;
  for (int i = 1; i <= count; ++i) rows.append({QString::number(i), QStringLiteral("r%1").arg(i)});
  return rows;
}

// Walks a reader the way the row loop does and returns the first column of every row seen.
QStringList WalkLikeTheLoop(TDataReader& reader) {
  QStringList seen;
  // Reads the count once up front; the loop stops when GetRecNo passes it, not only when HasNext
  // turns false.
  const int total = reader.GetRecordCount();
  // Rows are numbered from 1, and a zero or negative count skips the positioning.
  if (total > 0) reader.GotoIndex(1);
  QString value;
  while (reader.HasNext() && reader.GetRecNo() <= total) {
    reader.GetFilteredValue(0, value);
    seen.append(value);
    reader.Next();
  }
  return seen;
}

// One window case: the inner row count, the count the inner reader reports (-1 for a failed
// count), the first row, the window length, and the expected count and first values.
struct WindowCase {
  int innerRows;
  int reportedInner;  // -2: real count
  int firstRow;
  int rowCount;
  int expectedCount;
  QStringList expectedRows;
};

class PartRowWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(PartRowWindow, ReportsItsSizeAndShowsOnlyItsRows) {
  const WindowCase& c = GetParam();
  TMemReader inner({"n", "s"}, NumberedRows(c.innerRows));
  inner.SetReportedCount(c.reportedInner);
  TPartRowDataReader window(&inner, c.rowCount, c.firstRow);
  window.Open();
  EXPECT_EQ(window.GetRecordCount(), c.expectedCount);
  EXPECT_EQ(WalkLikeTheLoop(window), c.expectedRows);
}

// Rows 4 to 8 fit; starting at 8 leaves only 3 rows; length 0 shows nothing; length 100 is cut to
// 10. With a failed count on 4 rows, start 3 and length 10, the count says 10 but the walk sees
// only 3 and 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, PartRowWindow,
    ::testing::Values(WindowCase{10, -2, 4, 5, 5, {"4", "5", "6", "7", "8"}},
                      WindowCase{10, -2, 8, 5, 3, {"8", "9", "10"}},
                      WindowCase{10, -2, 1, 0, 0, {}},
                      WindowCase{
                          10, -2, 1, 100, 10, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
                      // Counting failed: the window still skips and still stops after its rows.
                      WindowCase{10, -1, 3, 4, 4, {"3", "4", "5", "6"}},
                      WindowCase{4, -1, 3, 10, 10, {"3", "4"}}));

// GotoIndex(1) moves the inner reader to row 4 with a single call. After five Next calls the
// window stands at 6, one past its count.
TEST(PartRowDataReader, MapsRowNumbersOntoTheInnerReader) {
  TMemReader inner({"n", "s"}, NumberedRows(10));
  TPartRowDataReader window(&inner, 5, 4);
  window.Open();
  window.GotoIndex(1);
  EXPECT_EQ(inner.GetRecNo(), 4);
  EXPECT_EQ(window.GetRecNo(), 1);
  for (int i = 0; i < 5; ++i) window.Next();
  EXPECT_EQ(window.GetRecNo(), 6);
  EXPECT_GT(window.GetRecNo(), window.GetRecordCount());  // the loop's end-of-window test
  EXPECT_EQ(inner.GotoIndexCalls, QList<int>{4});

  // Empty windows show no rows, although the inner reader has some.
  TMemReader shortInner({"n", "s"}, NumberedRows(2));
  // Starting at row 4 of a two-row reader gives count 0. A zero-length window has no next row even
  // before Open.
  TPartRowDataReader beyond(&shortInner, 5, 4);
  beyond.Open();
  EXPECT_EQ(beyond.GetRecordCount(), 0);
  EXPECT_FALSE(beyond.HasNext());
  TPartRowDataReader none(&shortInner, 0, 1);
  EXPECT_FALSE(none.HasNext());
}

// Indices pick inner columns by position, and -1 gives a column with an empty name and value. The
// stale text proves the value is overwritten, not left.
TEST(PartColumnDataReader, ReordersColumnsAndBlanksMissingOnes) {
  TMemReader inner({"a", "b", "c"}, {{"1", "2", "3"}});
  TPartColumnDataReaderAdapter adapter;
  TPartColumnDataReader* reader = adapter.Build(&inner, {2, 0, -1});
  reader->Open();
  ASSERT_EQ(reader->GetColumnCount(), 3);
  QString value = QStringLiteral("stale");
  QStringList names, values;
  for (int i = 0; i < 3; ++i) {
    names.append(reader->GetColumnName(i));
    reader->GetFilteredValue(i, value);
    values.append(value);
  }
  EXPECT_EQ(names, (QStringList{"c", "a", ""}));
  EXPECT_EQ(values, (QStringList{"3", "1", ""}));
  EXPECT_EQ(reader->GetRecordCount(), 1);

  // Building again makes the new reader the adapter's current one.
  TPartColumnDataReader* second = adapter.Build(&inner, {1});
  EXPECT_EQ(adapter.Current(), second);
  EXPECT_EQ(second->GetColumnCount(), 1);
}

// A wrapper puts its own class line before the inner reader's description, joining lines with
// CRLF. The position text is a space, Row and the record number.
TEST(DataReaderTexts, DescriptionsAndPositionNameTheClassAndSource) {
  TMemReader inner({"a"}, {{"1"}});
  inner.SetSourceText(QStringLiteral("From Table: dbo.t"));
  inner.Open();
  EXPECT_EQ(inner.GetPositionText(), " Row 1");
  EXPECT_EQ(inner.GetDescription(), "DataReader class TMemReader\r\n Desc: From Table: dbo.t");
  TPartRowDataReader window(&inner, 1, 1);
  EXPECT_EQ(window.GetDescription(),
            "FilterDataReader class TPartRowDataReader\r\n DataReader class TMemReader\r\n"
            " Desc: From Table: dbo.t");
  testsupport::TMemWriter writer;
  writer.DestText = QStringLiteral("To File: x.xlsx");
  EXPECT_EQ(writer.GetDescription(), "DataWriter class TMemWriter\r\n Desc: To File: x.xlsx");
}

struct MacroCase {
  const char* pattern;
  const char* expected;
};

class FileNameMacros : public ::testing::TestWithParam<MacroCase> {};

// Tokens work in any letter case and every occurrence is replaced, as #dd# twice shows. Text that
// spells no known token stays as it was.
TEST_P(FileNameMacros, ReplaceEveryOccurrenceInAnyCase) {
  const QDateTime when(QDate(2024, 3, 5), QTime(7, 8, 9));
  EXPECT_EQ(ExpandFileNameMacros(QString::fromUtf8(GetParam().pattern), when),
            QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileNameMacros,
    ::testing::Values(MacroCase{"out_#YYYY##mm#.xlsx", "out_202403.xlsx"},
                      MacroCase{"#yyyy#-#MM#-#dd# #hh#.#Mi#.#ss#", "2024-03-05 07.08.09"},
                      MacroCase{"#dd#/#dd#", "05/05"}, MacroCase{"plain.xlsx", "plain.xlsx"},
                      MacroCase{"a#b#yy#.xls", "a#b#yy#.xls"}));

// An empty subclass, enough to exercise the base writer's behaviour.
class TTestFileWriter : public TFileWriter {};

// With no destination structure, the writer takes the source's selected columns (Note is left out)
// as both its columns and its source names. With a destination structure, it keeps the
// destination's column names and takes only the source names.
TEST(FileWriter, SourceStructureFillsOnlyWhatTheDestinationLeftOpen) {
  TTableStruct source;
  source.SetTableName(QStringLiteral("Orders"));
  source.AddColumn(QStringLiteral("Id"), ftInteger);
  source.AddColumn(QStringLiteral("Name"), ftString);
  source.AddColumn(QStringLiteral("Note"), ftMemo);
  source.SetSelectedColumns({QStringLiteral("Id"), QStringLiteral("Name")});

  TTestFileWriter open;
  open.InitBySourceTableStruct(source);
  EXPECT_EQ(open.GetColumns(), (QStringList{"Id", "Name"}));
  EXPECT_EQ(open.GetSourceColumnNames(), (QStringList{"Id", "Name"}));
  EXPECT_EQ(open.GetSourceName(), "Orders");
  EXPECT_EQ(open.GetFieldTypes().value(QStringLiteral("Id")), ftInteger);

  TTestFileWriter named;
  TTableStruct dest;
  dest.SetColumnNames({QStringLiteral("Code"), QStringLiteral("Label")});
  named.SetTableStruct(&dest);
  named.InitBySourceTableStruct(source);
  EXPECT_EQ(named.GetColumns(), (QStringList{"Code", "Label"}));
  EXPECT_EQ(named.GetSourceColumnNames(), (QStringList{"Id", "Name"}));
  EXPECT_EQ(named.GetTableStruct(), &dest);
}

// The destination text is built from the file name, and ForceFileFolder creates every missing
// parent folder. A name with macros is kept as the template, while GetFileName returns it
// expanded.
TEST(FileWriter, FileNameKeepsTemplateAndCreatesFolders) {
  testsupport::TempFolder temp;
  TTestFileWriter writer;
  writer.SetFileName(temp.file(QStringLiteral("a/b/c/out.xlsx")));
  EXPECT_EQ(writer.GetDestText(), "To File: " + temp.file(QStringLiteral("a/b/c/out.xlsx")));
  EXPECT_TRUE(writer.ForceFileFolder());
  EXPECT_TRUE(QFileInfo(temp.file(QStringLiteral("a/b/c"))).isDir());

  writer.SetFileName(temp.file(QStringLiteral("x_#YYYY#.xlsx")));
  EXPECT_EQ(writer.GetFileNameTemplate(), temp.file(QStringLiteral("x_#YYYY#.xlsx")));
  EXPECT_FALSE(writer.GetFileName().contains(QLatin1Char('#')));
}

}  // namespace
