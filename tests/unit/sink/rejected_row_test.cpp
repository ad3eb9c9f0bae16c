// A row the sink refuses part-way (a value it cannot store, or a row it cannot
// finish) is rejected by the row loop: none of its cells may stay in the
// workbook, the rows after it are exactly their own, and the data notes speak
// only of the rows written. Checked with the real readers, for both formats,
// with and without typed cells, and across the hand-overs of a streamed sheet.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QSet>

#include "base/exception.h"
#include "engine/io/table_struct.h"
#include "qt_test_support.h"
#include "sink/direct_excel_writer.h"
#include "sink_test_support.h"

using namespace sinktest;

namespace {

using Rows = QList<QStringList>;

const QString kRefused = QStringLiteral("<refused>");

// The workbook sink, refusing the value kRefused as a sink refuses a value it
// cannot store, and failing to finish a row when told to.
class TRefusingWriter : public TDirectExcelWriter {
 public:
  bool FailRowEnd = false;

 protected:
  void WriteCell(int column, const QString& text, TValueClass valueClass) override {
    if (text == kRefused) throw Exception(QStringLiteral("value refused"));
    TDirectExcelWriter::WriteCell(column, text, valueClass);
  }
  void EndRow() override {
    if (FailRowEnd) throw Exception(QStringLiteral("row refused"));
    TDirectExcelWriter::EndRow();
  }
};

struct TRejectCase {
  const char* Name;
  int Rows;
  QSet<int> RefusedValue;  // rows (1-based) with a value the sink refuses
  QSet<int> RefusedEnd;    // rows (1-based) the sink fails to finish
  // The value refused, in place of kRefused: a real value the sink cannot store.
  QString RealRefusal = {};
  // The rows go below the row of an existing sheet (kept in memory, not spooled).
  bool Append = false;
  // Rows a sheet holds, the header included; 0: all the format holds.
  int RecordLimit = 0;
};

struct TRejectParam {
  const char* Extension;
  bool TypedCells;
  TRejectCase Case;
};

// Columns ID (integer), Amount (float), Name and Note (texts). A rejected row
// sets a text in the number column and a name before it fails (at Note, or
// earlier on some rows); a written row leaves Amount empty on even rows and
// has a NULL name on every third.
constexpr int kColumns = 4;

QStringList SourceRow(int i, bool rejected, const QString& refusal) {
  if (!rejected)
    return {QString::number(i), i % 2 == 0 ? QString() : QStringLiteral("%1.5").arg(i),
            i % 3 == 0 ? QString() : QStringLiteral("name %1").arg(i),
            QStringLiteral("note %1").arg(i)};
  QStringList row = {QString::number(i), QStringLiteral("n/a"),
                     QStringLiteral("rejected %1").arg(i), refusal};
  // Some rows fail at an earlier column, so the next one fails where the
  // one before had set a value.
  if (i % 4 == 1) std::swap(row[2], row[3]);
  return row;
}

QList<TValueClass> SourceClasses(int i, bool rejected) {
  QList<TValueClass> classes(kColumns, TValueClass::ByType);
  if (!rejected && i % 3 == 0) classes[2] = TValueClass::Null;
  return classes;
}

QStringList ExpectedRow(int i, bool typed) {
  return {QStringLiteral("#%1").arg(i),
          i % 2 == 0 ? QStringLiteral("~") : QStringLiteral("#%1.5").arg(i),
          i % 3 == 0 ? (typed ? QStringLiteral("~") : QString()) : QStringLiteral("name %1").arg(i),
          QStringLiteral("note %1").arg(i)};
}

void PrintTo(const TRejectParam& param, std::ostream* out) {
  *out << param.Case.Name << ' ' << param.Extension << (param.TypedCells ? " typed" : "");
}

class RejectedRows : public testing::TestWithParam<TRejectParam> {};

// A text each "_x" of which begins an escape in the xlsx shared strings: its
// escaped form is far longer than a shared string holds.
QString EscapeHeavyText() {
  return QStringLiteral("_x").repeated(10000);
}

const TRejectCase kCases[] = {
    {"OneRowMidway", 7, {3}, {}},
    {"RowsInARowAndTheLast", 9, {3, 4, 5, 9}, {}},
    {"RowsNotFinished", 7, {}, {3, 7}},
    // Rows 255 to 258 (257 not finished) meet at the sheet's row 255, whose
    // end hands the rows so far to the spool, as do 514 to 516 at row 511.
    {"AroundStreamedHandOvers", 700, {255, 256, 259, 514, 700}, {257, 515}},
    // Three rows a sheet: row 4 opens Data_2 and is left out, row 12 is left
    // out at the last row of Data_3.
    {"AtTheEndsOfFullSheets", 19, {4, 5, 12, 19}, {8}, {}, false, 4},
};

std::vector<TRejectParam> Params() {
  std::vector<TRejectParam> params;
  for (const char* extension : {"xlsx", "xls"})
    for (bool typed : {false, true})
      for (const TRejectCase& c : kCases) params.push_back({extension, typed, c});
  params.push_back({"xlsx", false, {"EscapedTextTooLong", 7, {3, 5}, {}, EscapeHeavyText()}});
  for (const char* extension : {"xlsx", "xls"})
    params.push_back({extension,
                      extension[3] == 'x',
                      {"AppendedToAnExistingSheet", 9, {3, 4, 9}, {6}, {}, true}});
  return params;
}

INSTANTIATE_TEST_SUITE_P(Cases, RejectedRows, testing::ValuesIn(Params()),
                         [](const testing::TestParamInfo<TRejectParam>& info) {
                           return std::string(info.param.Case.Name) + "_" + info.param.Extension +
                                  (info.param.TypedCells ? "_typed" : "");
                         });

}  // namespace

TEST_P(RejectedRows, LeaveNothingInTheWorkbook) {
  const TRejectParam& p = GetParam();
  const TRejectCase& c = p.Case;
  testsupport::TempFolder folder;
  const QString file = folder.file(QStringLiteral("rejected.") + QLatin1String(p.Extension));
  const bool real = !c.RealRefusal.isEmpty();
  std::unique_ptr<TDirectExcelWriter> writer =
      real ? std::make_unique<TDirectExcelWriter>() : std::make_unique<TRefusingWriter>();
  auto* refusing = dynamic_cast<TRefusingWriter*>(writer.get());
  Rows expected = {{"ID", "Amount", "Name", "Note"}};
  if (c.Append) {
    RunSink({.File = file,
             .Columns = {"ID", "Amount", "Name", "Note"},
             .Rows = {{"0", "0.5", "name 0", "note 0"}}});
    expected.append({"0", "0.5", "name 0", "note 0"});
  }
  writer->SetFileName(file);
  writer->SetSheetName(QStringLiteral("Data"));
  writer->SetSaveType(c.Append ? QStringLiteral("Append") : QStringLiteral("Replace"));
  writer->SetRecordLimit(c.RecordLimit);
  TWorkbookPresentation presentation;
  presentation.TypedCells = p.TypedCells;
  writer->SetPresentation(presentation);
  TTableStruct source;
  source.SetTableName(QStringLiteral("T"));
  source.AddColumn(QStringLiteral("ID"), ftInteger);
  source.AddColumn(QStringLiteral("Amount"), ftFloat);
  source.AddColumn(QStringLiteral("Name"), ftWideString);
  source.AddColumn(QStringLiteral("Note"), ftWideString);
  writer->InitBySourceTableStruct(source);
  writer->BeforeWork();

  // As the row loop does: a row whose value or end fails is counted and skipped.
  int rejected = 0;
  for (int i = 1; i <= c.Rows; ++i) {
    const bool refusedValue = c.RefusedValue.contains(i);
    const bool refusedEnd = c.RefusedEnd.contains(i);
    const QString last = !refusedValue ? QStringLiteral("whole") : real ? c.RealRefusal : kRefused;
    const QStringList row = SourceRow(i, refusedValue || refusedEnd, last);
    const QList<TValueClass> classes = SourceClasses(i, refusedValue || refusedEnd);
    if (refusing) refusing->FailRowEnd = refusedEnd;
    writer->BeginRecord();
    try {
      for (int col = 0; col < kColumns; ++col) writer->SetValueOfClass(col, row[col], classes[col]);
      writer->Write();
    } catch (const std::exception&) {
      ++rejected;
      continue;
    }
    EXPECT_FALSE(refusedValue || refusedEnd) << "row " << i << " was not refused";
    expected.append(ExpectedRow(i, p.TypedCells));
  }
  EXPECT_EQ(rejected, int(c.RefusedValue.size() + c.RefusedEnd.size()));
  writer->AfterWork();

  // The rejected rows' texts in the number column are no data notes: they
  // were never written.
  EXPECT_EQ(writer->TakeDataNotes(), "");
  const QJsonArray sheets = ReadSheets(file);
  const qsizetype perSheet = c.RecordLimit > 0 ? c.RecordLimit - 1 : expected.size();
  QStringList names;
  for (qsizetype next = 1; next < expected.size(); next += perSheet) {
    const QString name =
        names.isEmpty() ? QStringLiteral("Data") : QStringLiteral("Data_%1").arg(names.size() + 1);
    names.append(name);
    const Rows want = Rows{expected[0]} + expected.mid(next, perSheet);
    const Rows cells = SheetCells(sheets, name);
    ASSERT_EQ(cells.size(), want.size()) << name.toStdString();
    for (qsizetype r = 0; r < cells.size(); ++r)
      ASSERT_EQ(cells[r], want[r]) << name.toStdString() << " row " << r;
  }
  EXPECT_EQ(SheetNames(sheets), names);
}
