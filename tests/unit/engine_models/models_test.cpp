// Convert types and the engine's own option models.
#include <gtest/gtest.h>

#include <QFile>

#include "base/ini_file.h"
#include "engine/models/convert_kinds.h"
#include "engine/models/convert_misc_options.h"
#include "engine/models/convert_rows_select_options.h"
#include "engine/models/convert_type_options.h"
#include "engine/models/lob_convert_options.h"
#include "engine/models/session_kind.h"
#include "engine_fakes.h"
#include "qt_test_support.h"

namespace {

// Truncates and rewrites the file on each call, so a test can reuse one name across cases. The
// ASSERT_TRUE returns only from this helper, not from the calling test, so a failed open shows up
// later as a wrong load result.
void WriteText(const QString& fileName, const QByteArray& text) {
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
}

// Each case is a convert-type name, the parts expected on either side of "To", and which of the
// three shape predicates should hold.
struct ShapeCase {
  const char* convertType;
  const char* source;
  const char* dest;
  int shape;  // 1: one to one, 2: N to one, 3: N to N, 0: none
};

class ConvertTypes : public ::testing::TestWithParam<ShapeCase> {};

// The split comes from the name alone. For example, "TableSetToExcelSet" yields "TableSet" and
// "ExcelSet". Each predicate is compared on its own against the expected shape, so at most one may
// be true.
TEST_P(ConvertTypes, SplitAtToAndDecideTheShape) {
  const ShapeCase& c = GetParam();
  auto options = TConvertTypeOptions::CreateForConvertType(QString::fromLatin1(c.convertType));
  EXPECT_EQ(options->GetSourceType(), QString::fromLatin1(c.source));
  EXPECT_EQ(options->GetDestType(), QString::fromLatin1(c.dest));
  EXPECT_EQ(options->IsOneToOne(), c.shape == 1);
  EXPECT_EQ(options->IsNToOne(), c.shape == 2);
  EXPECT_EQ(options->IsNToN(), c.shape == 3);
}

// The last case splits normally but fits none of the three shapes, so a single source written to a
// set must report false for every predicate.
INSTANTIATE_TEST_SUITE_P(Cases, ConvertTypes,
                         ::testing::Values(ShapeCase{"TableToExcel", "Table", "Excel", 1},
                                           ShapeCase{"QueryToExcel", "Query", "Excel", 1},
                                           ShapeCase{"TableSetToExcel", "TableSet", "Excel", 2},
                                           ShapeCase{"TableSetToExcelSet", "TableSet", "ExcelSet",
                                                     3},
                                           ShapeCase{"TableToExcelSet", "Table", "ExcelSet", 0}));

// The description lists four stored fields. After only SetConvertType it still shows source and
// destination empty, yet the clone reports both as derived from the convert type. SameAs compares
// all four fields. The original therefore matches the clone only once source and destination are
// set by hand, and a differing store type breaks the match again.
TEST(ConvertTypeOptions, DescriptionCloneAndComparison) {
  TConvertTypeOptions options;
  options.SetConvertType("TableSetToExcelSet");
  EXPECT_EQ(options.GetDescription(),
            "ConvertType: TableSetToExcelSet, SourceType: , DestType: , SourceStoreType: ");
  auto clone = options.Clone();
  EXPECT_EQ(clone->GetSourceType(), "TableSet");
  EXPECT_EQ(clone->GetDestType(), "ExcelSet");
  EXPECT_FALSE(clone->SameAs(options));
  options.SetSourceType("TableSet");
  options.SetDestType("ExcelSet");
  EXPECT_TRUE(clone->SameAs(options));
  options.SetSourceStoreType("x");
  EXPECT_FALSE(clone->SameAs(options));
}

// Null comes back both when [Unload] lacks DestType and when the file does not exist, so callers
// must test the pointer.
TEST(ConvertTypeOptions, FromSessionFileNeedsBothKinds) {
  testsupport::TempFolder temp;
  const QString complete = temp.file("a.ulq");
  WriteText(complete, "[Unload]\nConvertType=TableToExcel\nSourceType=Table\nDestType=Excel\n");
  auto options = TConvertTypeOptions::CreateFromSessionFile(complete);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->GetConvertType(), "TableToExcel");

  const QString partial = temp.file("b.uls");
  WriteText(partial, "[Unload]\nConvertType=TableSetToExcel\nSourceType=TableSet\n");
  EXPECT_FALSE(TConvertTypeOptions::CreateFromSessionFile(partial));
  EXPECT_FALSE(TConvertTypeOptions::CreateFromSessionFile(temp.file("missing.uld")));
}

struct KindCase {
  const char* content;
  const char* kind;
};

class SessionKindSearch : public ::testing::TestWithParam<KindCase> {};

// The kind comes from a fixed search order, not from which section comes first: [Convert] precedes
// [Unload] in the first case, yet "Unload" wins. The "x=[load]" case shows the bracketed name is
// found as plain text anywhere in a line and without regard to case, and the result is given in
// its own spelling. No known name gives an empty string.
TEST_P(SessionKindSearch, SearchOrderWinsOverFileOrder) {
  testsupport::TempFolder temp;
  WriteText(temp.file("s.ini"), GetParam().content);
  EXPECT_EQ(GetSessionKind(temp.file("s.ini")), QString::fromLatin1(GetParam().kind));
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionKindSearch,
                         ::testing::Values(KindCase{"[Convert]\nA=1\n[Unload]\nB=2\n", "Unload"},
                                           KindCase{"[EXPORT]\n[Import]\n", "Import"},
                                           KindCase{"[Convert]\n", "Convert"},
                                           KindCase{"x=[load]\n", "Load"},
                                           KindCase{"[SourceDB]\n", ""}));

// "ExcelSet" counts as a set and "Excel" does not, and GetItemKind drops the "Set" ending. A kind
// that is not a set gets the word "files".
TEST(ConvertKinds, ItemKindsWordsAndLegacyDestTypes) {
  EXPECT_TRUE(IsSetKind("ExcelSet"));
  EXPECT_FALSE(IsSetKind("Excel"));
  EXPECT_EQ(GetItemKind("TableSet"), "Table");
  EXPECT_EQ(GetItemsWord("TableSet"), "tables");
  EXPECT_EQ(GetItemsWord("MongoCollectionSet"), "collections");
  EXPECT_EQ(GetItemsWord("Table"), "files");

  testsupport::TempFolder temp;
  // DestType=SelectFile defers to FileType, with csv mapped to "Txt". An empty DestType takes
  // FileType as is, and a DestType that is not legacy wins over FileType. A file without [Unload]
  // gives an empty result.
  const struct {
    const char* content;
    const char* expected;
  } cases[] = {{"[Unload]\nDestType=SelectFile\nFileType=csv\n", "Txt"},
               {"[Unload]\nDestType=\nFileType=Excel\n", "Excel"},
               {"[Unload]\nDestType=Excel\nFileType=Txt\n", "Excel"},
               {"[Convert]\nDestType=Excel\n", ""}};
  for (const auto& c : cases) {
    WriteText(temp.file("l.uld"), c.content);
    EXPECT_EQ(GetLegacyDestType(temp.file("l.uld")), QString::fromLatin1(c.expected)) << c.content;
  }
}

// An unparsable value or an absent key sets the model's default and replaces what was set before.
// ErrorsToAllow becomes 50 although 3 was set, both for "abc" and for a section that does not
// exist. "PART" still counts as part, and "x" for LoadRows reads as 0. ExportClob starts true but
// reads as false when the section has no such key.
TEST(RunOptions, DefaultsWhenKeysAreMissingOrBroken) {
  testsupport::TempFolder temp;
  WriteText(temp.file("o.ini"),
            "[Unload]\nErrorsToAllow=abc\nLoadRowsType=PART\nLoadRows=x\nSkipRows=4\n");
  TConvertMiscOptions misc;
  misc.SetErrorsToAllow(3);
  misc.LoadFromFile(temp.file("o.ini"), "Unload");
  EXPECT_EQ(misc.GetErrorsToAllow(), 50);
  misc.LoadFromFile(temp.file("o.ini"), "Other");
  EXPECT_EQ(misc.GetErrorsToAllow(), 50);

  TConvertRowsSelectOptions rows;
  rows.LoadFromFile(temp.file("o.ini"), "Unload");
  EXPECT_TRUE(rows.IsPart());
  EXPECT_EQ(rows.GetLoadRows(), 0);
  EXPECT_EQ(rows.GetSkipRows(), 4);

  TLobConvertOptions lob;
  EXPECT_TRUE(lob.GetExportClob());
  lob.LoadFromFile(temp.file("o.ini"), "Unload");
  EXPECT_FALSE(lob.GetExportClob());
  EXPECT_FALSE(lob.GetExportBlob());
}

// All three models write into one section of one file in the order of the SaveToFile calls, with
// CRLF line ends. ExportClob=1 appears only because its default is true.
TEST(RunOptions, RoundTripAndComparison) {
  testsupport::TempFolder temp;
  const QString name = temp.file("r.uld");
  TConvertRowsSelectOptions rows;
  rows.SetLoadRowsType("Part");
  rows.SetLoadRows(100);
  rows.SetSkipRows(10);
  TConvertMiscOptions misc;
  misc.SetErrorsToAllow(0);
  misc.SetLogFile("/tmp/run.log");
  TLobConvertOptions lob;
  lob.SetExportBlob(true);
  rows.SaveToFile(name, "Unload");
  misc.SaveToFile(name, "Unload");
  lob.SaveToFile(name, "Unload");
  EXPECT_EQ(TIniFile(name).Text(),
            "[Unload]\r\nLoadRowsType=Part\r\nLoadRows=100\r\nSkipRows=10\r\nErrorsToAllow=0\r\n"
            "LogFile=/tmp/run.log\r\nExportClob=1\r\nExportBlob=1\r\n");

  TConvertRowsSelectOptions rows2;
  TConvertMiscOptions misc2;
  TLobConvertOptions lob2;
  // A fresh rows model differs from the saved one. After loading, each model equals its source,
  // and a comparison across model types is false.
  EXPECT_FALSE(rows2.SameAs(rows));
  rows2.LoadFromFile(name, "Unload");
  misc2.LoadFromFile(name, "Unload");
  lob2.LoadFromFile(name, "Unload");
  EXPECT_TRUE(rows2.SameAs(rows));
  EXPECT_TRUE(misc2.SameAs(misc));
  EXPECT_TRUE(lob2.SameAs(lob));
  EXPECT_FALSE(misc2.SameAs(rows));
}

// Each test starts from table "t" with twelve rows and five columns, "a" to "e". Fakes are reset
// at both ends so tables and readers from other tests do not leak in.
class SourceOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::ResetEngineFakes();
    QList<QStringList> rows;
    for (int i = 1; i <= 12; ++i)
      rows.append({QString::number(i), "n" + QString::number(i), "x", "y", "z"});
    testsupport::MemTables()["t"] = {{"a", "b", "c", "d", "e"}, rows};
    source.SetItemName("t");
  }
  void TearDown() override { testsupport::ResetEngineFakes(); }

  testsupport::TMemSourceOptions source;
  testsupport::TempFolder temp;
};

// Columns are stored one-based and held zero-based, so "2|5" loads as indexes 1 and 4 and saves
// back as "2|5". With a partial selection, PrepareConvert makes GetDataReader return a separate
// reader holding only the chosen columns, so its column 1 is "e". The table structure is narrowed
// the same way.
TEST_F(SourceOptionsTest, ColumnsAreOneBasedInTheFile) {
  WriteText(temp.file("c.uld"),
            "[Unload]\nColumns=2|5\nSelectedColumnNames=b|e\nMapColumns=1\nMemTable=t\n");
  source.LoadFromFile(temp.file("c.uld"), "Unload");
  EXPECT_EQ(source.GetSelectedIndexes(), (QList<int>{1, 4}));
  EXPECT_TRUE(source.GetMapColumns());
  source.PrepareConvert();
  EXPECT_EQ(source.GetSelectedColumnNames(), (QStringList{"b", "e"}));
  EXPECT_FALSE(source.IsAllColumnsSelected());
  TDataReader* reader = source.GetDataReader();
  EXPECT_NE(reader, source.DataReader());
  EXPECT_EQ(reader->GetColumnCount(), 2);
  EXPECT_EQ(reader->GetColumnName(1), "e");
  EXPECT_EQ(source.TableStruct()->GetColumnNames(), (QStringList{"b", "e"}));

  source.SaveToFile(temp.file("out.uld"), "Unload");
  const TIniFile saved(temp.file("out.uld"));
  EXPECT_EQ(saved.ReadString("Unload", "Columns", ""), "2|5");
  EXPECT_EQ(saved.ReadString("Unload", "SelectedColumnNames", ""), "b|e");
  EXPECT_EQ(saved.ReadString("Unload", "MapColumns", ""), "1");
}

// An index out of range (12 with five columns), a non-number or an empty list drops the whole
// selection, not just the bad entry. All five columns are then selected and the plain reader is
// used unwrapped. The same source is reused across cases, so each load must replace the previous
// selection.
TEST_F(SourceOptionsTest, StaleOrBrokenSelectionFallsBackToAllColumns) {
  for (const char* columns : {"2|12", "2|x", ""}) {
    WriteText(temp.file("c.uld"), QByteArray("[Unload]\nMemTable=t\nColumns=") + columns + "\n");
    source.LoadFromFile(temp.file("c.uld"), "Unload");
    source.PrepareConvert();
    EXPECT_EQ(source.GetSelectedIndexes(), (QList<int>{0, 1, 2, 3, 4})) << columns;
    EXPECT_EQ(source.GetSelectedNames(), (QStringList{"a", "b", "c", "d", "e"}));
    EXPECT_TRUE(source.IsAllColumnsSelected());
    EXPECT_EQ(source.GetDataReader(), source.DataReader());
  }
}

// Refresh takes the column names and only the first ten of twelve rows. It opens the reader with a
// limit of 10 and leaves it closed afterwards. With a reported count of -1 no sample rows are
// kept, yet the five columns are still known.
TEST_F(SourceOptionsTest, RefreshReadsNamesAndTenSampleRowsAndCloses) {
  source.Refresh();
  EXPECT_EQ(source.GetColumnNames(), (QStringList{"a", "b", "c", "d", "e"}));
  ASSERT_EQ(source.GetSampleRows().size(), 10);
  EXPECT_EQ(source.GetSampleRows().first().first(), "1");
  EXPECT_EQ(source.GetSampleRows().last().at(1), "n10");
  EXPECT_EQ(source.MemReader()->OpenFirstLimits, QList<int>{10});
  EXPECT_FALSE(source.MemReader()->IsOpen());

  testsupport::MemTables()["t"].ReportedCount = -1;
  source.Refresh();
  EXPECT_TRUE(source.GetSampleRows().isEmpty());
  EXPECT_EQ(source.ColumnCount(), 5);
}

// Indexes follow the order of the given names, so "e","a" becomes 4,0, not a sorted list. After
// ClearSelection, SelectColumn builds a one-column selection from the index and name the caller
// gives.
TEST_F(SourceOptionsTest, SelectionByNameAndDescription) {
  source.Refresh();
  source.SetSelectedNames({"e", "a"});
  source.SyncIndexesFromNames();
  EXPECT_EQ(source.GetSelectedIndexes(), (QList<int>{4, 0}));
  EXPECT_EQ(source.SelectedCount(), 2);
  source.ClearSelection();
  source.SelectColumn(1, "b");
  EXPECT_EQ(source.GetSelectedNames(), QStringList{"b"});
  EXPECT_EQ(source.GetDescription(), "DataConvertModel class TMemSourceOptions\r\nSource:Mem: t");
}

}  // namespace
