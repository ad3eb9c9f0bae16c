/*
 * Helpers that drive the workbook sink, or the sink of an Excel destination, through the calls the
 * row loop makes, and read the results back. RunSink builds a TDirectExcelWriter from a TSinkRun,
 * feeds each row as classed values and returns the data notes. DriveDest runs a factory-made
 * destination's sink and can throw part-way to act as a failing source. The other helpers make
 * simple rows, run a Python script that reports each sheet's presentation, and read a file's first
 * bytes.
 */
#include "sink_test_support.h"

#include <QFile>
#include <QJsonDocument>

#include "base/exception.h"
#include "engine/factory/convert_session_object_factory.h"
#include "engine/io/table_struct.h"
#include "real_readers.h"
#include "sink/direct_excel_writer.h"
#include "sink/file_dest_options.h"

namespace sinktest {

QString RunSink(const TSinkRun& run) {
  TDirectExcelWriter writer;
  writer.SetFileName(run.File);
  writer.SetSheetName(run.Sheet);
  writer.SetRecordLimit(run.RecordLimit);
  writer.SetSaveType(run.SaveType);
  writer.SetPresentation(run.Presentation);
  TTableStruct source;
  source.SetTableName(QStringLiteral("T"));
  // With no Types, the names come from the whole Columns list; with Types, each column is added
  // with its own field type, so Types must be at least as long as Columns.
  for (qsizetype i = 0; i < run.Columns.size(); ++i) {
    if (run.Types.isEmpty())
      source.SetColumnNames(run.Columns);
    else
      source.AddColumn(run.Columns.at(i), run.Types.at(i));
  }
  writer.InitBySourceTableStruct(source);
  writer.BeforeWork();
  writer.ExpectRecords(int(run.Rows.size()));
  for (qsizetype r = 0; r < run.Rows.size(); ++r) {
    const QStringList& row = run.Rows.at(r);
    // value(r) gives an empty list for a row with no entry, and value(c, ByType) then makes each
    // missing column ByType.
    const QList<TValueClass> classes = run.Classes.value(r);
    writer.BeginRecord();
    for (qsizetype c = 0; c < row.size(); ++c)
      writer.SetValueOfClass(int(c), row.at(c), classes.value(c, TValueClass::ByType));
    writer.Write();
  }
  writer.AfterWork();
  return writer.TakeDataNotes();
}

// The factory hands back the base type; ownership leaves made only after the cast succeeds, so on
// a failed cast made still frees the object as the exception leaves.
std::unique_ptr<TFileDestOptions> NewExcelDest(TConvertSessionObjectFactory& factory) {
  std::unique_ptr<TDestOptions> made = factory.NewDestOptions(QStringLiteral("Excel"));
  auto* typed = dynamic_cast<TFileDestOptions*>(made.get());
  if (!typed) throw Exception(QStringLiteral("no workbook destination for Excel"));
  made.release();
  return std::unique_ptr<TFileDestOptions>(typed);
}

// With the default -1, written never equals failAfter, so every row is written and AfterWork runs.
// With failAfter 2 and five rows, two rows are written, the loop stops before the third, and the
// exception is thrown.
void DriveDest(TFileDestOptions& dest, const QList<QStringList>& rows, int failAfter) {
  dest.PrepareConvert();
  TDataWriter* writer = dest.DataWriter();
  TTableStruct source;
  source.AddColumn(QStringLiteral("ID"), ftInteger);
  source.AddColumn(QStringLiteral("Name"), ftWideString);
  writer->InitBySourceTableStruct(source);
  writer->BeforeWork();
  int written = 0;
  for (const QStringList& row : rows) {
    if (written == failAfter) break;
    writer->BeginRecord();
    for (qsizetype c = 0; c < row.size(); ++c) writer->SetValue(int(c), row.at(c));
    writer->Write();
    ++written;
  }
  if (written == failAfter) throw Exception(QStringLiteral("the source failed"));
  writer->AfterWork();
}

QList<QStringList> NumberedRows(int count) {
  QList<QStringList> rows;
  rows.reserve(count);
  for (int i = 1; i <= count; ++i) rows.append({QStringLiteral("r%1").arg(i)});
  return rows;
}

QJsonObject InspectPresentation(const QString& file) {
  // The script path comes from a build-time macro, and the file is wrapped in single quotes so
  // spaces survive the shell.
  const std::string json = testsupport::RunCommand("/usr/bin/python3 '" TARVELO_TEST_SUPPORT_DIR
                                                   "/inspect_presentation.py' '" +
                                                   QFile::encodeName(file).toStdString() + "'");
  // Output that is not JSON gives a null document, and so an empty object.
  return QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
}

QByteArray FileHead(const QString& file, int count) {
  QFile f(file);
  // A file that cannot be opened gives an empty array, and a file shorter than count gives only
  // what it has.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.read(count);
}

}  // namespace sinktest
