// Exports into a new xls workbook large enough that their rows leave memory
// as BIFF records on the way (spooled to a temporary file beside the target,
// the shared strings too): every row arrives on its continuation sheet, the
// look covers all of them, and a run that fails leaves the former file and no
// temporary file behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include "engine/io/table_struct.h"
#include "qt_test_support.h"
#include "sink/direct_excel_writer.h"
#include "sink_test_support.h"

using namespace sinktest;

namespace {

// Rows of an id, a text of few values and a unique text: some 60 bytes of
// records and 25 of shared strings each, so 30,000 rows are past what stays
// in memory.
QList<QStringList> ManyRows(int count) {
  QList<QStringList> rows;
  rows.reserve(count);
  for (int i = 1; i <= count; ++i)
    rows.append({QString::number(i), QStringLiteral("group %1").arg(i % 40),
                 QStringLiteral("unique text of row %1").arg(i)});
  return rows;
}

QStringList TemporaryFiles(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("*.~tarvelo-*")}, QDir::Files | QDir::Hidden);
}

QByteArray FileBytes(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(StreamedXlsExport, EveryRowArrivesOnItsSheetAndTheLookCoversThem) {
  testsupport::TempFolder folder;
  const QString file = folder.file("big.xls");
  const QList<QStringList> rows = ManyRows(70000);
  TWorkbookPresentation look;
  look.AutoFilter = look.FreezeHeader = look.ColumnWidths = look.HeaderStyle = true;
  RunSink({.File = file,
           .RecordLimit = 30000,
           .Columns = {"id", "grp", "note"},
           .Types = {ftInteger, ftWideString, ftWideString},
           .Rows = rows,
           .Presentation = look});
  EXPECT_TRUE(TemporaryFiles(folder.path()).isEmpty());

  const QJsonArray sheets = ReadSheets(file);
  ASSERT_EQ(SheetNames(sheets), (QStringList{"Data", "Data_2", "Data_3"}));
  int next = 0;
  for (const auto& [name, count] :
       {std::pair{"Data", 30000}, std::pair{"Data_2", 30000}, std::pair{"Data_3", 10003}}) {
    SCOPED_TRACE(name);
    const QList<QStringList> cells = SheetCells(sheets, name);
    ASSERT_EQ(cells.size(), count);
    EXPECT_EQ(cells[0], (QStringList{"id", "grp", "note"}));
    for (int i = 1; i < cells.size(); ++i, ++next)
      ASSERT_EQ(cells[i], (QStringList{"#" + rows[next][0], rows[next][1], rows[next][2]})) << i;
  }
  EXPECT_EQ(next, rows.size());

  // The filter, the frozen pane and the widths of each sheet.
  const QJsonArray presented = InspectPresentation(file)["sheets"].toArray();
  ASSERT_EQ(presented.size(), 3);
  for (const auto& [index, range] :
       {std::pair{0, "A1:C30000"}, std::pair{1, "A1:C30000"}, std::pair{2, "A1:C10003"}}) {
    SCOPED_TRACE(range);
    const QJsonObject sheet = presented[index].toObject();
    EXPECT_EQ(sheet["filter"].toString(), QString::fromLatin1(range));
    EXPECT_EQ(sheet["frozen_rows"].toInt(), 1);
    EXPECT_EQ(sheet["widths"].toObject()["C"].toDouble(), 23.0);
    EXPECT_TRUE(sheet["header"].toArray()[0].toObject()["bold"].toBool());
  }
}

TEST(StreamedXlsExport, AFailedRunLeavesTheFormerFileAndNoTemporaryFile) {
  testsupport::TempFolder folder;
  const QString file = folder.file("kept.xls");
  RunSink({.File = file, .Columns = {"a"}, .Rows = {{"former"}}});
  const QByteArray bytes = FileBytes(file);
  ASSERT_FALSE(bytes.isEmpty());

  const QList<QStringList> rows = ManyRows(60000);
  {
    TDirectExcelWriter writer;
    writer.SetFileName(file);
    writer.SetSheetName(QStringLiteral("Data"));
    writer.SetSaveType(QStringLiteral("Replace"));
    // A new workbook in the file's place, which streams its rows.
    writer.BackupExistingFile(true);
    TTableStruct source;
    source.AddColumn(QStringLiteral("id"), ftInteger);
    source.AddColumn(QStringLiteral("grp"), ftWideString);
    source.AddColumn(QStringLiteral("note"), ftWideString);
    writer.InitBySourceTableStruct(source);
    writer.BeforeWork();
    for (const QStringList& row : rows) {
      writer.BeginRecord();
      for (int c = 0; c < 3; ++c) writer.SetValue(c, row[c]);
      writer.Write();
    }
    // Spooled so far, beside the target.
    EXPECT_EQ(TemporaryFiles(folder.path()).size(), 1);
    // The source fails here: AfterWork never runs.
  }
  EXPECT_TRUE(TemporaryFiles(folder.path()).isEmpty());
  EXPECT_EQ(FileBytes(file), bytes);
}
