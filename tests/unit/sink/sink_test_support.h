#pragma once
// Drives the workbook row sink the way the row loop does and reads the result
// back with the real spreadsheet readers.
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>

#include "qt_test_support.h"
#include "workbook_json.h"

#include "engine/io/field_type.h"
#include "engine/io/value_class.h"
#include "sink/workbook_presentation.h"

class TFileDestOptions;
class TConvertSessionObjectFactory;

namespace sinktest {

struct TSinkRun {
  QString File = {};
  QString Sheet = QStringLiteral("Data");
  int RecordLimit = 0;
  QString SaveType = QStringLiteral("Replace");
  QStringList Columns = {};
  QList<TFieldType> Types = {};  // empty: the source gives no field types
  QList<QStringList> Rows = {};
  TWorkbookPresentation Presentation = {};
  // Per row, what each value is beside its text; a missing entry is ByType.
  QList<QList<TValueClass>> Classes = {};
};

// BeforeWork, ExpectRecords with the row count, SetValueOfClass/Write per row,
// AfterWork on a new TDirectExcelWriter; returns the sink's data notes.
QString RunSink(const TSinkRun& run);

// A workbook destination made by the factory for the kind "Excel".
std::unique_ptr<TFileDestOptions> NewExcelDest(TConvertSessionObjectFactory& factory);
// The destination's PrepareConvert, then its sink as the row loop drives it for
// a source of two columns, ID (an integer) and Name (a text): BeforeWork,
// SetValue and Write per row, AfterWork. With failAfter >= 0 the source fails
// (Exception "the source failed") after that many rows and AfterWork never
// runs.
void DriveDest(TFileDestOptions& dest, const QList<QStringList>& rows, int failAfter = -1);

// {"sheets":[{"name":..., "rows":[[...]]}]} as read by openpyxl or xlrd.
using testsupport::ReadSheets;
using testsupport::SheetCells;
using testsupport::SheetNames;
using testsupport::SheetRows;

// n rows of one text column: "r1", "r2", ...
QList<QStringList> NumberedRows(int count);
// How the sheets are presented, as the real readers see them
// (support/inspect_presentation.py).
QJsonObject InspectPresentation(const QString& file);

// The first bytes of a file.
QByteArray FileHead(const QString& file, int count);

}  // namespace sinktest
