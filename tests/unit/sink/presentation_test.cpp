// The presentation switches of the workbook row sink, checked with the real
// readers (openpyxl for xlsx, xlrd for xls, support/inspect_presentation.py):
// typed cells and their number formats, long numbers as text, the header
// style, the frozen header, the autofilter with its hidden name, and the
// measured column widths, on a new workbook with a continuation sheet, on
// sheets added to existing workbooks (whose other sheets keep their own
// look), and in LibreOffice. Also the value texts the typed cells read.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include "log_capture.h"
#include "peer_corpus.h"
#include "qt_test_support.h"
#include "real_readers.h"
#include "sink/typed_cell_text.h"
#include "sink_test_support.h"

using namespace sinktest;

namespace {

const TWorkbookPresentation kAllOn{true, true, true, true, true, true};

// Seven columns of every kind the switches treat, three rows: good values, a
// long name and fractions of a second, and values that do not parse.
TSinkRun Kinds(const QString& file, const QString& sheet, TWorkbookPresentation presentation) {
  TSinkRun run;
  run.File = file;
  run.Sheet = sheet;
  run.RecordLimit = 3;  // header + 2 rows: the third row goes on sheet_2
  run.Columns = {"ID", "Name", "Born", "At", "Clock", "Vip", "Card"};
  run.Types = {ftInteger, ftWideString, ftDate, ftDateTime, ftTime, ftBoolean, ftLargeint};
  run.Rows = {
      {"1", "Ann", "2021-05-11", "2021-05-11 10:20:30", "10:20:30", "True", "1234567890123456789"},
      {"2", QString(70, 'x'), "1900-02-28", "2021-05-11T10:20:30.125", "23:59:59.5", "False", "42"},
      {"3", "Bo", "unknown", "2021-02-30 10:00:00", "25:00:00", "maybe", "-0001234567890123456"},
  };
  run.Presentation = presentation;
  return run;
}

QJsonArray Cell(const char* kind, const QJsonValue& value, const char* format) {
  return QJsonArray{kind, value, format};
}

QJsonObject SheetOf(const QJsonObject& book, const QString& name) {
  for (const QJsonValue& sheet : book["sheets"].toArray())
    if (sheet["name"].toString() == name) return sheet.toObject();
  ADD_FAILURE() << "no sheet " << name.toStdString();
  return {};
}

std::string Json(const QJsonValue& value) {
  return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
}

// Widths with the filter button's 2 characters on each header: a date 10, a
// date-time with milliseconds 23, a time with tenths 10, the long name capped.
const QJsonObject kWidths{{"A", 4.0},  {"B", 60.0}, {"C", 10.0}, {"D", 23.0},
                          {"E", 10.0}, {"F", 5.0},  {"G", 20.0}};

void ExpectPresented(const QJsonObject& sheet, const QString& filter) {
  EXPECT_EQ(sheet["frozen_rows"].toInt(), 1);
  EXPECT_EQ(sheet["filter"].toString(), filter);
  EXPECT_EQ(Json(sheet["widths"]), Json(kWidths));
  const QJsonArray header = sheet["header"].toArray();
  ASSERT_EQ(header.size(), 7);
  for (const QJsonValue& cell : header)
    EXPECT_EQ(Json(cell), Json(QJsonObject{{"bold", true}, {"fill", true}, {"bottom", "thin"}}));
}

class Presentation : public ::testing::TestWithParam<const char*> {
 protected:
  QString File(const QString& name) const {
    return temp.file(name + "." + QLatin1String(GetParam()));
  }
  testsupport::TempFolder temp;
};

INSTANTIATE_TEST_SUITE_P(BothFormats, Presentation, ::testing::Values("xlsx", "xls"));

TEST_P(Presentation, AllOnTypesCellsAndPresentsEverySheetOfTheRun) {
  const QString file = File("all_on");
  const QString notes = RunSink(Kinds(file, "Data", kAllOn));
  const QJsonObject book = InspectPresentation(file);

  const QJsonObject data = SheetOf(book, "Data");
  ExpectPresented(data, "A1:G3");
  const QJsonArray rows = data["cells"].toArray();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(Json(rows[0]), Json(QJsonArray{
                               Cell("number", 1.0, "General"),
                               Cell("text", "Ann", "General"),
                               Cell("date", "2021-05-11T00:00:00", "yyyy-mm-dd"),
                               Cell("date", "2021-05-11T10:20:30", "yyyy-mm-dd hh:mm:ss"),
                               Cell("date", "10:20:30", "hh:mm:ss"),
                               Cell("bool", true, "General"),
                               Cell("text", "1234567890123456789", "General"),
                           }));
  // 29 February 1900 is counted by the 1900 system: the day before stays right.
  EXPECT_EQ(Json(rows[1]),
            Json(QJsonArray{
                Cell("number", 2.0, "General"),
                Cell("text", QString(70, 'x'), "General"),
                Cell("date", "1900-02-28T00:00:00", "yyyy-mm-dd"),
                Cell("date", "2021-05-11T10:20:30.125000", "yyyy-mm-dd hh:mm:ss.000"),
                Cell("date", "23:59:59.500000", "hh:mm:ss.0"),
                Cell("bool", false, "General"),
                Cell("number", 42.0, "General"),
            }));

  // The continuation sheet looks the same; values that do not parse stay text.
  const QJsonObject next = SheetOf(book, "Data_2");
  ExpectPresented(next, "A1:G2");
  EXPECT_EQ(Json(next["cells"].toArray()[0]), Json(QJsonArray{
                                                  Cell("number", 3.0, "General"),
                                                  Cell("text", "Bo", "General"),
                                                  Cell("text", "unknown", "General"),
                                                  Cell("text", "2021-02-30 10:00:00", "General"),
                                                  Cell("text", "25:00:00", "General"),
                                                  Cell("text", "maybe", "General"),
                                                  Cell("text", "-0001234567890123456", "General"),
                                              }));
  EXPECT_EQ(Json(book["filter_names"]), Json(QJsonObject{{"0", "A1:G3"}, {"1", "A1:G2"}}));
  EXPECT_EQ(notes, "Data notes: 2 numbers kept as text");
}

TEST_P(Presentation, AllOffWritesThePlainSheets) {
  const QString file = File("all_off");
  RunSink(Kinds(file, "Data", {}));
  const QJsonObject book = InspectPresentation(file);
  const QJsonObject data = SheetOf(book, "Data");
  EXPECT_EQ(data["frozen_rows"].toInt(), 0);
  EXPECT_TRUE(data["filter"].isNull());
  EXPECT_EQ(Json(data["widths"]), Json(QJsonObject{}));
  EXPECT_EQ(Json(data["header"].toArray()[0]),
            Json(QJsonObject{{"bold", false}, {"fill", false}, {"bottom", QJsonValue()}}));
  const QJsonArray row = data["cells"].toArray()[0].toArray();
  EXPECT_EQ(Json(row[2]), Json(Cell("text", "2021-05-11", "General")));
  EXPECT_EQ(Json(row[5]), Json(Cell("text", "True", "General")));
  // The long number loses its last digits as a number.
  EXPECT_EQ(row[6].toArray()[0].toString(), "number");
  EXPECT_EQ(row[6].toArray()[1].toDouble(), 1234567890123456768.0);
  EXPECT_EQ(Json(book["filter_names"]), Json(QJsonObject{}));
}

// Runs into one workbook: a presented sheet, a plain one, a presented one.
// Each keeps its own look when the next is added, and every filter keeps its
// hidden name (the xls names are read back and written anew).
TEST_P(Presentation, SheetsAddedLaterLeaveTheOthersAsTheyWere) {
  const QString file = File("added");
  TSinkRun first = Kinds(file, "First", kAllOn);
  first.RecordLimit = 0;
  RunSink(first);
  TSinkRun second = Kinds(file, "Second", {});
  second.RecordLimit = 0;
  RunSink(second);
  TSinkRun third = Kinds(file, "Third", kAllOn);
  third.RecordLimit = 0;
  RunSink(third);

  const QJsonObject book = InspectPresentation(file);
  for (const char* presented : {"First", "Third"}) {
    SCOPED_TRACE(presented);
    const QJsonObject sheet = SheetOf(book, presented);
    ExpectPresented(sheet, "A1:G4");
    const QJsonArray row = sheet["cells"].toArray()[1].toArray();
    EXPECT_EQ(Json(row[3]),
              Json(Cell("date", "2021-05-11T10:20:30.125000", "yyyy-mm-dd hh:mm:ss.000")));
  }
  const QJsonObject plain = SheetOf(book, "Second");
  EXPECT_EQ(plain["frozen_rows"].toInt(), 0);
  EXPECT_TRUE(plain["filter"].isNull());
  EXPECT_EQ(Json(plain["cells"].toArray()[0].toArray()[2]),
            Json(Cell("text", "2021-05-11", "General")));
  EXPECT_EQ(Json(book["filter_names"]), Json(QJsonObject{{"0", "A1:G4"}, {"2", "A1:G4"}}));
}

// Rows appended to a presented sheet join its filter; the sheet keeps its look.
TEST_P(Presentation, AppendedRowsJoinTheSheetsFilter) {
  const QString file = File("appended");
  TSinkRun run = Kinds(file, "Data", kAllOn);
  run.RecordLimit = 0;
  RunSink(run);
  run.SaveType = "Append";
  run.Presentation = {};
  RunSink(run);
  const QJsonObject book = InspectPresentation(file);
  const QJsonObject data = SheetOf(book, "Data");
  ExpectPresented(data, "A1:G7");
  EXPECT_EQ(data["cells"].toArray().size(), 6);
  EXPECT_EQ(Json(book["filter_names"]), Json(QJsonObject{{"0", "A1:G7"}}));
}

// A workbook a spreadsheet program made: its sheet keeps its number formats
// and column widths when a presented sheet is added.
TEST_P(Presentation, APeerWorkbookKeepsItsOwnStyles) {
  SKIP_WITHOUT_PEER_CORPUS();
  const std::string peer = std::string("edr_Test_num_double_date_bool_string.") + GetParam();
  const QString file = File("peer");
  ASSERT_TRUE(QFile::copy(QString::fromStdString(testsupport::PeerFile(peer).string()), file));
  auto formats = [](const QJsonObject& sheet) {
    QJsonArray all;
    for (const QJsonValue& row : sheet["cells"].toArray())
      for (const QJsonValue& cell : row.toArray()) all.append(cell.toArray()[2]);
    return all;
  };
  const QJsonObject before = SheetOf(InspectPresentation(file), "Sheet1");
  TSinkRun run = Kinds(file, "Export", kAllOn);
  run.RecordLimit = 0;
  RunSink(run);
  const QJsonObject book = InspectPresentation(file);
  const QJsonObject after = SheetOf(book, "Sheet1");
  EXPECT_EQ(Json(formats(after)), Json(formats(before)));
  EXPECT_EQ(Json(after["widths"]), Json(before["widths"]));
  EXPECT_EQ(Json(after["cells"].toArray()[0].toArray()[5]),
            Json(before["cells"].toArray()[0].toArray()[5]));
  ExpectPresented(SheetOf(book, "Export"), "A1:G4");
}

// LibreOffice opens the presented workbook and keeps what it shows: the
// filter, the bold header, the dates and, from an xls file, the frozen header
// (converting without a window it keeps no window settings of an xlsx file,
// from any writer).
TEST_P(Presentation, LibreOfficeConvertsItWithTheLookIntact) {
  const QString file = File("lo");
  RunSink(Kinds(file, "Data", kAllOn));
  const QString out = temp.file("lo_out");
  QDir().mkpath(out);
  const std::string dir = QFile::encodeName(out).toStdString();
  testsupport::RunCommand("cd '" + dir +
                          "' && timeout 300 libreoffice --headless --convert-to xlsx --outdir '" +
                          dir + "' '" + QFile::encodeName(file).toStdString() + "' 2>&1");
  const QJsonObject book = InspectPresentation(out + "/lo.xlsx");
  const QJsonObject data = SheetOf(book, "Data");
  if (QLatin1String(GetParam()) == "xls") EXPECT_EQ(data["frozen_rows"].toInt(), 1);
  EXPECT_EQ(data["filter"].toString(), "A1:G3");
  EXPECT_TRUE(data["header"].toArray()[0].toObject()["bold"].toBool());
  EXPECT_EQ(data["cells"].toArray()[0].toArray()[2].toArray()[1].toString(), "2021-05-11T00:00:00");
  EXPECT_EQ(SheetOf(book, "Data_2")["filter"].toString(), "A1:G2");
}

// --- the value texts --------------------------------------------------------------------

struct TDateCase {
  const char* Text;
  TDateTimeKind Kind;
  bool Date1904;
  double Serial;  // < 0: does not parse
  int FractionDigits;
};

TEST(TypedCellText, DateTimeTextsAndTheirSerialNumbers) {
  using K = TDateTimeKind;
  const TDateCase cases[] = {
      {"1900-01-01", K::Date, false, 1, 0},
      {"1900-02-28", K::Date, false, 59, 0},
      {"1900-03-01", K::Date, false, 61, 0},  // 60 is the 29 February that never was
      {"2021-05-11", K::Date, false, 44327, 0},
      {"2021-05-11", K::Date, true, 44327 - 1462, 0},
      {"1904-01-01", K::Date, true, 0, 0},
      {"1899-12-31", K::Date, false, -1, 0},
      {"2020-02-29", K::Date, false, 43890, 0},
      {"2021-02-29", K::Date, false, -1, 0},
      {"2021-13-01", K::Date, false, -1, 0},
      {"2021-5-11", K::Date, false, -1, 0},
      {"2021-05-11 10:00:00", K::Date, false, -1, 0},
      {"2021-05-11", K::DateTime, false, 44327, 0},
      {"2021-05-11 12:00:00", K::DateTime, false, 44327.5, 0},
      {"2021-05-11T06:00", K::DateTime, false, 44327.25, 0},
      {"2021-05-11 00:00:00.123456789", K::DateTime, false, 44327 + 0.123456789 / 86400, 9},
      {"2021-05-11 00:00:00.1234567890", K::DateTime, false, -1, 0},
      {"2021-05-11 10:00:00+02:00", K::DateTime, false, -1, 0},
      {"2021-05-11 10:00:00.", K::DateTime, false, -1, 0},
      {"18:00:00", K::Time, false, 0.75, 0},
      {"00:00", K::Time, false, 0, 0},
      {"23:59:59.5", K::Time, false, (86399.5) / 86400, 1},
      {"24:00:00", K::Time, false, -1, 0},
      {"12:60:00", K::Time, false, -1, 0},
      {"", K::Time, false, -1, 0},
      {"", K::Date, false, -1, 0},
  };
  for (const TDateCase& c : cases) {
    SCOPED_TRACE(c.Text);
    TDateTimeSerial value;
    const bool parsed = ParseDateTimeText(QString::fromLatin1(c.Text), c.Kind, c.Date1904, value);
    EXPECT_EQ(parsed, c.Serial >= 0);
    if (!parsed || c.Serial < 0) continue;
    EXPECT_NEAR(value.Serial, c.Serial, 1e-9);
    EXPECT_EQ(value.FractionDigits, c.FractionDigits);
  }
  // A fraction just short of the next second stays on its own day.
  TDateTimeSerial last;
  ASSERT_TRUE(ParseDateTimeText(u"9999-12-31 23:59:59.999999999", K::DateTime, false, last));
  EXPECT_LT(last.Serial, 2958466.0);
  EXPECT_GT(last.Serial, 2958465.99999);
  ASSERT_TRUE(ParseDateTimeText(u"23:59:59.999999999", K::Time, false, last));
  EXPECT_LT(last.Serial, 1.0);
}

TEST(TypedCellText, BooleansAndCharacters) {
  bool value = false;
  for (const char* yes : {"True", "TRUE", "true", "1"}) {
    EXPECT_TRUE(ParseBooleanText(QString::fromLatin1(yes), value) && value) << yes;
  }
  for (const char* no : {"False", "false", "0"}) {
    EXPECT_TRUE(ParseBooleanText(QString::fromLatin1(no), value) && !value) << no;
  }
  for (const char* neither : {"", "yes", "t", "2", " True"})
    EXPECT_FALSE(ParseBooleanText(QString::fromLatin1(neither), value)) << neither;

  EXPECT_EQ(CharacterCount(QString::fromUtf8("Björk 😀")), 7);
}

}  // namespace
