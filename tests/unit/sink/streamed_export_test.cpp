// Exports into a new xlsx workbook large enough that their rows leave memory
// as sheet XML on the way (spooled to a temporary file beside the target):
// every row arrives, the look covers all of them, and a run that fails leaves
// the former file and no temporary file behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>

#include "base/exception.h"
#include "engine/io/table_struct.h"
#include "qt_test_support.h"
#include "sink/direct_excel_writer.h"
#include "sink_test_support.h"

using namespace sinktest;

namespace {

// Rows of an id, a text of few values and a unique text: about 100 bytes of
// sheet XML each, so 50,000 rows are past what stays in memory.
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

// A part of the workbook, as Python's zipfile reads it.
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

}  // namespace

TEST(StreamedExport, EveryRowArrivesAndTheLookCoversThem) {
  testsupport::TempFolder folder;
  const QString file = folder.file("big.xlsx");
  const QList<QStringList> rows = ManyRows(60000);
  TWorkbookPresentation look;
  look.AutoFilter = look.FreezeHeader = look.ColumnWidths = look.HeaderStyle = true;
  RunSink({.File = file,
           .RecordLimit = 50000,
           .Columns = {"id", "grp", "note"},
           .Types = {ftInteger, ftWideString, ftWideString},
           .Rows = rows,
           .Presentation = look});
  EXPECT_TRUE(TemporaryFiles(folder.path()).isEmpty());

  const QJsonArray sheets = ReadSheets(file);
  ASSERT_EQ(SheetNames(sheets), (QStringList{"Data", "Data_2"}));
  const QList<QStringList> first = SheetCells(sheets, "Data");
  const QList<QStringList> second = SheetCells(sheets, "Data_2");
  ASSERT_EQ(first.size(), 50000);
  ASSERT_EQ(second.size(), 10002);
  EXPECT_EQ(first[0], (QStringList{"id", "grp", "note"}));
  EXPECT_EQ(second[0], first[0]);
  for (int i = 1; i < first.size(); ++i)
    ASSERT_EQ(first[i], (QStringList{"#" + rows[i - 1][0], rows[i - 1][1], rows[i - 1][2]})) << i;
  for (int i = 1; i < second.size(); ++i) {
    const QStringList& row = rows[49999 + i - 1];
    ASSERT_EQ(second[i], (QStringList{"#" + row[0], row[1], row[2]})) << i;
  }
  // The used area, the filter, the frozen pane and the widths of each sheet.
  for (const auto& [part, last] : {std::pair{"xl/worksheets/sheet1.xml", "50000"},
                                   std::pair{"xl/worksheets/sheet2.xml", "10002"}}) {
    SCOPED_TRACE(part);
    const QString xml = PartText(file, QString::fromLatin1(part));
    EXPECT_TRUE(xml.contains(QStringLiteral("<dimension ref=\"A1:C%1\" />").arg(last)));
    EXPECT_TRUE(xml.contains(QStringLiteral("<autoFilter ref=\"A1:C%1\" />").arg(last)));
    EXPECT_TRUE(xml.contains(QStringLiteral("state=\"frozen\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<col min=\"3\" max=\"3\" width=\"23\"")));
  }
}

TEST(StreamedExport, AFailedRunLeavesTheFormerFileAndNoTemporaryFile) {
  testsupport::TempFolder folder;
  const QString file = folder.file("kept.xlsx");
  RunSink({.File = file, .Columns = {"a"}, .Rows = {{"former"}}});
  QFile former(file);
  ASSERT_TRUE(former.open(QIODevice::ReadOnly));
  const QByteArray bytes = former.readAll();
  former.close();

  const QList<QStringList> rows = ManyRows(100000);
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
  QFile after(file);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), bytes);
}
