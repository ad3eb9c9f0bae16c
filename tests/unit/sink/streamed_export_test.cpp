// Exports into a new workbook large enough that their rows leave memory on the
// way (sheet XML or BIFF records, spooled to a temporary file beside the
// target): every row arrives on its continuation sheet, the look covers all of
// them, and a run that fails leaves the former file and no temporary file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>

#include <ostream>
#include <utility>
#include <vector>

#include "engine/io/table_struct.h"
#include "qt_test_support.h"
#include "sink/direct_excel_writer.h"
#include "sink_test_support.h"

using namespace sinktest;

namespace {

// Rows of an id, a text of few values and a unique text: about 100 bytes of
// sheet XML, or 60 bytes of records and 25 of shared strings, each; so some
// 30,000 to 50,000 rows are past what stays in memory.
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

// A part of an xlsx workbook, as Python's zipfile reads it.
QString PartText(const QString& file, const QString& part) {
  const QString script = QStringLiteral(
      "import sys, zipfile\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "assert z.testzip() is None\n"
      "sys.stdout.write(z.read(sys.argv[2]).decode())\n");
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, file, part});
  python.waitForFinished(120000);
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  return QString::fromUtf8(python.readAllStandardOutput());
}

struct TStreamCase {
  const char* Extension;
  int Rows;
  int RecordLimit;
  std::vector<std::pair<const char*, int>> Sheets;  // name, rows with the heading
};

void PrintTo(const TStreamCase& c, std::ostream* out) {
  *out << c.Extension;
}

class StreamedExport : public testing::TestWithParam<TStreamCase> {};

INSTANTIATE_TEST_SUITE_P(
    Formats, StreamedExport,
    testing::Values(
        TStreamCase{"xlsx", 60000, 50000, {{"Data", 50000}, {"Data_2", 10002}}},
        TStreamCase{"xls", 70000, 30000, {{"Data", 30000}, {"Data_2", 30000}, {"Data_3", 10003}}}),
    [](const testing::TestParamInfo<TStreamCase>& info) {
      return std::string(info.param.Extension);
    });

}  // namespace

TEST_P(StreamedExport, EveryRowArrivesOnItsSheetAndTheLookCoversThem) {
  const TStreamCase& c = GetParam();
  testsupport::TempFolder folder;
  const QString file = folder.file("big." + QString::fromLatin1(c.Extension));
  const QList<QStringList> rows = ManyRows(c.Rows);
  TWorkbookPresentation look;
  look.AutoFilter = look.FreezeHeader = look.ColumnWidths = look.HeaderStyle = true;
  RunSink({.File = file,
           .RecordLimit = c.RecordLimit,
           .Columns = {"id", "grp", "note"},
           .Types = {ftInteger, ftWideString, ftWideString},
           .Rows = rows,
           .Presentation = look});
  EXPECT_TRUE(TemporaryFiles(folder.path()).isEmpty());

  const QJsonArray sheets = ReadSheets(file);
  QStringList names;
  for (const auto& [name, count] : c.Sheets) names << QString::fromLatin1(name);
  ASSERT_EQ(SheetNames(sheets), names);
  int next = 0;
  for (const auto& [name, count] : c.Sheets) {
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
  ASSERT_EQ(presented.size(), int(c.Sheets.size()));
  for (size_t index = 0; index < c.Sheets.size(); ++index) {
    const QString range = QStringLiteral("A1:C%1").arg(c.Sheets[index].second);
    SCOPED_TRACE(range.toStdString());
    const QJsonObject sheet = presented[int(index)].toObject();
    EXPECT_EQ(sheet["filter"].toString(), range);
    EXPECT_EQ(sheet["frozen_rows"].toInt(), 1);
    EXPECT_EQ(sheet["widths"].toObject()["C"].toDouble(), 23.0);
    EXPECT_TRUE(sheet["header"].toArray()[0].toObject()["bold"].toBool());
    // The used area a spooled sheet states of itself.
    if (QByteArray(c.Extension) == "xlsx") {
      const QString xml =
          PartText(file, QStringLiteral("xl/worksheets/sheet%1.xml").arg(index + 1));
      EXPECT_TRUE(xml.contains(QStringLiteral("<dimension ref=\"%1\" />").arg(range)));
    }
  }
}

TEST_P(StreamedExport, AFailedRunLeavesTheFormerFileAndNoTemporaryFile) {
  const TStreamCase& c = GetParam();
  testsupport::TempFolder folder;
  const QString file = folder.file("kept." + QString::fromLatin1(c.Extension));
  RunSink({.File = file, .Columns = {"a"}, .Rows = {{"former"}}});
  const QByteArray bytes = FileBytes(file);
  ASSERT_FALSE(bytes.isEmpty());

  const QList<QStringList> rows = ManyRows(c.Rows);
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
      for (int col = 0; col < 3; ++col) writer.SetValue(col, row[col]);
      writer.Write();
    }
    // Spooled so far, beside the target.
    EXPECT_EQ(TemporaryFiles(folder.path()).size(), 1);
    // The source fails here: AfterWork never runs.
  }
  EXPECT_TRUE(TemporaryFiles(folder.path()).isEmpty());
  EXPECT_EQ(FileBytes(file), bytes);
}
