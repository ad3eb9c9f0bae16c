// The workbook row sink driven as the row loop drives it, checked with the real
// spreadsheet readers (openpyxl for xlsx, xlrd for xls).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSet>

#include <sys/stat.h>

#include "base/exception.h"
#include "engine/io/table_struct.h"
#include "log_capture.h"
#include "qt_test_support.h"
#include "sink/direct_excel_writer.h"
#include "sink/sheet_name_rules.h"
#include "sink_test_support.h"
#include "workbook/model/xc12_data_sst.h"
#include "workbook/model/xls_workbook.h"

using namespace sinktest;

namespace {

// The first four bytes of each written file are compared with one of these two heads, so a test
// learns which container the sink chose without reading the workbook.
const QByteArray kZipMagic("PK\x03\x04", 4);
const QByteArray kCompoundFileMagic("\xD0\xCF\x11\xE0", 4);

using Rows = QList<QStringList>;

}  // namespace

// Only letter case differs among the xlsx-like names: .xlsx, .XLSX and .Xlsm all give the zip
// head. .xls and .XLS give the compound-file head, and so does the unknown .dat extension.
TEST(DirectExcelWriter, ExtensionChoosesFormatWithoutLetterCase) {
  struct Case {
    const char* Name;
    QByteArray Magic;
  };
  const Case cases[] = {{"a.xlsx", kZipMagic},         {"b.XLSX", kZipMagic},
                        {"c.Xlsm", kZipMagic},         {"d.xls", kCompoundFileMagic},
                        {"e.XLS", kCompoundFileMagic}, {"f.dat", kCompoundFileMagic}};
  testsupport::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString file = folder.file(QString::fromLatin1(c.Name));
    RunSink({.File = file, .Columns = {"ID"}, .Rows = {{"x"}}});
    EXPECT_EQ(FileHead(file, 4), c.Magic);
    // The .dat file is checked only through its head; the spreadsheet readers are never pointed at
    // it.
    if (!file.endsWith(QLatin1String(".dat"))) {
      const QJsonArray sheets = ReadSheets(file);
      // A run that names no sheet yields one sheet, "Data", whose first row holds the column
      // names.
      EXPECT_EQ(SheetNames(sheets), QStringList{"Data"});
      EXPECT_EQ(SheetCells(sheets, "Data"), (Rows{{"ID"}, {"x"}}));
    }
  }
}

// The parameter is the file extension. The suite is instantiated for "xlsx" and "xls", so each
// TEST_P of it runs once per format.
class CellKinds : public ::testing::TestWithParam<const char*> {};

TEST_P(CellKinds, NumericFieldTypesGiveNumbersAndEverythingElseText) {
  testsupport::TempFolder folder;
  const QString file = folder.file(QStringLiteral("cells.") + QLatin1String(GetParam()));
  // Read-back cells start with "#" for a number and are "~" for a cell with no value; anything
  // else is a text. Of the six types here, only ftInteger, ftFloat and ftLargeint turn values into
  // numbers: "-3e2" becomes "#-300", while ftByte "7" and ftDate "2024-03-05" stay texts.
  RunSink({.File = file,
           .Columns = {"id", "price", "big", "name", "small", "born"},
           .Types = {ftInteger, ftFloat, ftLargeint, ftWideString, ftByte, ftDate},
           .Rows = {{"1", "2.5", "1234567890123", QString::fromUtf8("Äpfel 🍎"), "7", "2024-03-05"},
                    {"", "", "-3e2", "", "", ""},
                    {"n/a", "12abc", "0", "0042", "8", "x"}}});
  // An empty text leaves a numeric cell empty and stays an empty text cell
  // elsewhere; a text that is no number is kept as text.
  EXPECT_EQ(SheetCells(ReadSheets(file), "Data"),
            (Rows{{"id", "price", "big", "name", "small", "born"},
                  {"#1", "#2.5", "#1234567890123", QString::fromUtf8("Äpfel 🍎"), "7", "2024-03-05"},
                  {"~", "~", "#-300", "", "", ""},
                  {"n/a", "12abc", "#0", "0042", "8", "x"}}));
}

INSTANTIATE_TEST_SUITE_P(BothFormats, CellKinds, ::testing::Values("xlsx", "xls"));

TEST_P(CellKinds, TwoColumnsOfOneNameKeepTheirOwnTypes) {
  // "select o.*, c.*" with a shared name, "select x as a, y as a": each column
  // is typed by its position, never by the other column of its name.
  testsupport::TempFolder folder;
  const QString file = folder.file(QStringLiteral("twins.") + QLatin1String(GetParam()));
  // Three columns share the name "a". The integer one gives "#7", the wide-string one keeps "007"
  // as a text, and the float one turns "" into "~", so no type leaks between same-named columns.
  RunSink({.File = file,
           .Columns = {"a", "a", "b", "a"},
           .Types = {ftInteger, ftWideString, ftString, ftFloat},
           .Rows = {{"7", "007", "x", "1.5"}, {"8", "abc", "y", ""}}});
  EXPECT_EQ(SheetCells(ReadSheets(file), "Data"),
            (Rows{{"a", "a", "b", "a"}, {"#7", "007", "x", "#1.5"}, {"#8", "abc", "y", "~"}}));
}

// The row count sizes the shared strings for the text columns only, and the
// rows then land as usual.
TEST(DirectExcelWriter, ExpectedRowsSizeTheSharedStringsForTextColumns) {
  testsupport::TempFolder folder;
  int run = 0;
  // The lambda drives a writer by hand in the row loop's order (setup, InitBySourceTableStruct,
  // BeforeWork, ExpectRecords, then BeginRecord, SetValue and Write per row, AfterWork). It
  // returns how much the shared string table grew from ExpectRecords alone; run gives each call
  // its own file.
  auto indexBytes = [&](const char* extension, const QList<TFieldType>& types, bool existing) {
    const QString file = folder.file(QStringLiteral("expect%1.%2").arg(++run).arg(extension));
    // With existing set, a first run writes a workbook with columns a and b, so the measured run
    // adds to a file that is already there.
    if (existing) RunSink({.File = file, .Columns = {"a", "b"}});
    TDirectExcelWriter writer;
    writer.SetFileName(file);
    writer.SetSheetName(QStringLiteral("Data"));
    TTableStruct source;
    source.SetTableName(QStringLiteral("T"));
    source.AddColumn(QStringLiteral("a"), types.at(0));
    source.AddColumn(QStringLiteral("b"), types.at(1));
    writer.InitBySourceTableStruct(source);
    writer.BeforeWork();
    // The memory is read just before and just after ExpectRecords, so the difference is the
    // reservation for 400,000 rows, made before any row is written.
    const size_t before = writer.Workbook()->SST().MemoryBytes();
    writer.ExpectRecords(400000);
    const size_t after = writer.Workbook()->SST().MemoryBytes();
    for (int r = 0; r < 3; ++r) {
      writer.BeginRecord();
      writer.SetValue(0, QString::number(r));
      writer.SetValue(1, QStringLiteral("t%1").arg(r));
      writer.Write();
    }
    writer.AfterWork();
    // Three rows plus the header come back as four rows, whatever was reserved.
    EXPECT_EQ(SheetCells(ReadSheets(file), "Data").size(), 4);
    return after - before;
  };
  // 400,000 rows with one text column. A new workbook streams its rows: the
  // index is most of what stays, sized for half the text cells (200,000
  // entries). A workbook the rows are added to holds its cells: the index is
  // sized for four in five.
  for (const char* extension : {"xlsx", "xls"}) {
    SCOPED_TRACE(extension);
    const size_t streamed = indexBytes(extension, {ftInteger, ftString}, false);
    // The bounds count four bytes per entry: 200,000 entries need at least 800,000 bytes, and the
    // figure must stay below 320,000 entries, or 1,280,000 bytes.
    EXPECT_GE(streamed, 200000u * 4);
    EXPECT_LT(streamed, 320000u * 4);
    // Two text columns must reserve more than one and a half times the one-text-column figure.
    EXPECT_GT(indexBytes(extension, {ftString, ftString}, false), streamed * 3 / 2);
    const size_t held = indexBytes(extension, {ftInteger, ftString}, true);
    // Four in five of 400,000 cells is 320,000 entries, so at least 1,280,000 bytes. That is
    // exactly where the streamed bound stops, so the two cases cannot overlap.
    EXPECT_GE(held, 320000u * 4);
    EXPECT_GT(indexBytes(extension, {ftString, ftString}, true), held * 3 / 2);
  }
}

TEST(DirectExcelWriter, WithoutFieldTypesEveryValueIsText) {
  testsupport::TempFolder folder;
  const QString file = folder.file("plain.xlsx");
  // Without .Types, "1" and "2.5" come back without "#": they are texts, not numbers.
  RunSink({.File = file, .Columns = {"a", "b"}, .Rows = {{"1", "2.5"}}});
  EXPECT_EQ(SheetCells(ReadSheets(file), "Data"), (Rows{{"a", "b"}, {"1", "2.5"}}));
}

TEST(DirectExcelWriter, ContinuationSheetsFollowTheFirstInOrder) {
  struct Case {
    int Rows;
    QStringList Sheets;
    QList<int> RowsPerSheet;  // header included
  };
  // RecordLimit 3 counts the header, so each sheet takes two data rows. For example, 5 rows fill
  // Data with r1 and r2, Data_2 with r3 and r4, and Data_3 with r5. Zero rows still leave Data
  // holding the header.
  const Case cases[] = {
      {0, {"Data"}, {1}},
      {2, {"Data"}, {3}},  // exactly full: no empty continuation sheet
      {3, {"Data", "Data_2"}, {3, 2}},
      {5, {"Data", "Data_2", "Data_3"}, {3, 3, 2}},
  };
  testsupport::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Rows);
    const QString file = folder.file(QStringLiteral("cont%1.xlsx").arg(c.Rows));
    RunSink({.File = file, .RecordLimit = 3, .Columns = {"ID"}, .Rows = NumberedRows(c.Rows)});
    const QJsonArray sheets = ReadSheets(file);
    ASSERT_EQ(SheetNames(sheets), c.Sheets);
    // next runs on across sheets, so the rows must continue in order from one sheet to the next,
    // with none repeated or lost.
    int next = 1;
    for (qsizetype s = 0; s < c.Sheets.size(); ++s) {
      Rows expected{{"ID"}};  // every sheet starts with the header
      while (expected.size() < c.RowsPerSheet[s])
        expected.append({QStringLiteral("r%1").arg(next++)});
      EXPECT_EQ(SheetCells(sheets, c.Sheets[s]), expected);
    }
  }
}

TEST(DirectExcelWriter, XlsSheetHoldsHeaderAnd65535Rows) {
  // The default limit fills an xls sheet; a limit beyond the format's last row
  // behaves the same instead of letting rows fall off the sheet.
  testsupport::TempFolder folder;
  // Both the default limit 0 and 100000 act as 65,536 rows per xls sheet, header included. So
  // 65,535 data rows fit in one sheet, and a 65,536th moves to Data_2 under its own header.
  for (int limit : {0, 100000}) {
    SCOPED_TRACE(limit);
    const QString fits = folder.file(QStringLiteral("fits%1.xls").arg(limit));
    RunSink({.File = fits, .RecordLimit = limit, .Columns = {"ID"}, .Rows = NumberedRows(65535)});
    QJsonArray sheets = ReadSheets(fits);
    ASSERT_EQ(SheetNames(sheets), QStringList{"Data"});
    EXPECT_EQ(SheetRows(sheets, "Data").size(), 65536);

    const QString spills = folder.file(QStringLiteral("spills%1.xls").arg(limit));
    RunSink({.File = spills, .RecordLimit = limit, .Columns = {"ID"}, .Rows = NumberedRows(65536)});
    sheets = ReadSheets(spills);
    ASSERT_EQ(SheetNames(sheets), (QStringList{"Data", "Data_2"}));
    EXPECT_EQ(SheetRows(sheets, "Data").size(), 65536);
    EXPECT_EQ(SheetCells(sheets, "Data_2"), (Rows{{"ID"}, {"r65536"}}));
  }
}

TEST(DirectExcelWriter, SheetNamesAreCleanedCutAndKeptUnique) {
  testsupport::TempFolder folder;
  const QString file = folder.file("names.xlsx");
  // '/', ':', '\\', '[', ']', '*' and '?' each become '_', and the result is cut to 28 characters.
  // With two rows per sheet, 101 rows give 101 sheets.
  const QString longName = QStringLiteral("sales/2020:q1\\[draft]*?_and_a_long_tail_here");
  RunSink({.File = file,
           .Sheet = longName,
           .RecordLimit = 2,
           .Columns = {"ID"},
           .Rows = NumberedRows(101)});
  const QStringList names = SheetNames(ReadSheets(file));
  ASSERT_EQ(names.size(), 101);
  const QString base = QStringLiteral("sales_2020_q1__draft____and_");  // 28 characters
  ASSERT_EQ(base.size(), 28);
  EXPECT_EQ(names[0], base);
  EXPECT_EQ(names[1], base + "_2");
  EXPECT_EQ(names[98], base + "_99");
  // The suffixes "_2" to "_99" fit beside all 28 characters. "_100" has four characters, so the
  // base drops to 27 and the name stays at 31 characters.
  EXPECT_EQ(names[99], base.left(27) + "_100");
  EXPECT_EQ(names[100], base.left(27) + "_101");
  EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 101);
}

TEST(SheetNameRules, BaseNamesSpreadsheetProgramsAccept) {
  // Apostrophes are stripped from both ends, even doubled ones, while inner ones stay. "History"
  // in any letter case gains "_", but "History2" does not. A blank name or one of apostrophes
  // alone gives "", and brackets become "_".
  const std::pair<QString, QString> cases[] = {
      {"'quoted'", "quoted"},
      {"''a'b''", "a'b"},
      {"it's", "it's"},
      {"History", "History_"},
      {"HISTORY", "HISTORY_"},
      {"History2", "History2"},
      {"   ", ""},
      {"''", ""},
      {"", ""},
      {"[x]", "_x_"},
      // An apostrophe the cut to 28 characters brings to the end goes too.
      {QString(27, 'n') + "'tail", QString(27, 'n')},
  };
  for (const auto& [name, base] : cases) EXPECT_EQ(SheetBaseName(name), base) << name.toStdString();
}

// Each run on the same file adds a sheet and keeps the earlier ones. A blank name becomes "Sheet"
// plus the sheet's position, and "'History'" loses its apostrophes and then gains "_".
TEST(DirectExcelWriter, ABlankSheetNameBecomesSheetAndItsPosition) {
  testsupport::TempFolder folder;
  for (const char* ext : {"xlsx", "xls"}) {
    SCOPED_TRACE(ext);
    const QString file = folder.file(QStringLiteral("blank.") + QLatin1String(ext));
    RunSink({.File = file, .Sheet = "  ", .Columns = {"ID"}, .Rows = {{"x"}}});
    EXPECT_EQ(SheetNames(ReadSheets(file)), QStringList{"Sheet1"});
    RunSink({.File = file, .Sheet = "Sheet3", .Columns = {"ID"}, .Rows = {{"y"}}});
    // The third sheet would be "Sheet3", which is taken: the next number is used.
    RunSink({.File = file, .Sheet = "", .Columns = {"ID"}, .Rows = {{"z"}}});
    RunSink({.File = file, .Sheet = "'History'", .Columns = {"ID"}, .Rows = {{"h"}}});
    const QJsonArray sheets = ReadSheets(file);
    EXPECT_EQ(SheetNames(sheets), (QStringList{"Sheet1", "Sheet3", "Sheet4", "History_"}));
    EXPECT_EQ(SheetCells(sheets, "Sheet4"), (Rows{{"ID"}, {"z"}}));
  }
}

TEST(DirectExcelWriter, CutTextsAreCountedInTheDataNotes) {
  testsupport::TempFolder folder;
  const QString file = folder.file("long.xlsx");
  const QString longText(40000, QLatin1Char('x'));
  const QString limit(32767, QLatin1Char('x'));
  // RunSink returns the notes. Three values are over 32,767 characters (two in the first row, one
  // in the third), and each is counted; the value of exactly 32,767 is not.
  EXPECT_EQ(RunSink({.File = file,
                     .Sheet = "a/b",
                     .RecordLimit = 3,  // the header and two rows per sheet
                     .Columns = {"A", "B"},
                     .Rows = {{longText, longText}, {"short", limit}, {"x", longText}}}),
            "Data notes: 3 texts cut to 32,767 characters; sheet name \"a/b\" written as \"a_b\"");
  const QJsonArray sheets = ReadSheets(file);
  // The cut text is kept at exactly 32,767 characters rather than dropped.
  EXPECT_EQ(SheetCells(sheets, "a_b")[1][0].size(), 32767);
  // A value of exactly the limit, with a plain sheet name, gives empty notes.
  EXPECT_EQ(RunSink({.File = file, .Columns = {"A"}, .Rows = {{limit}}}), "");
}

TEST_P(CellKinds, ValueClassesAndNumberFatesWithTheirNotes) {
  testsupport::TempFolder folder;
  const QString file = folder.file(QStringLiteral("classes.") + QLatin1String(GetParam()));
  using C = TValueClass;
  // Each inner list of Classes marks how the values of one row are handled. The outcomes are
  // these. "Infinity" in the float column becomes a text and is noted. "45351" marked Number in
  // the date column becomes "#45351". The long "12345678901234567890.5" stays a text and is noted.
  // "9007199254740993" marked Text is counted as a text in a number column.
  const TSinkRun run{.File = file,
                     .Columns = {"n", "t", "d"},
                     .Types = {ftFloat, ftWideString, ftDate},
                     .Rows = {{"3.141592653589793", "12.5", "2024-03-05"},
                              {"", "", ""},
                              {"Infinity", "abc", "45351"},
                              {"12345678901234567890.5", "-0.1e-3", "x"},
                              {"9007199254740993", "NaN", ""}},
                     .Classes = {{},
                                 {C::Null, C::Null, C::Null},
                                 {C::ByType, C::Text, C::Number},
                                 {C::ByType, C::Number, C::Text},
                                 {C::Text, C::ByType, C::ByType}}};
  const QString notes = RunSink(run);
  // Without typed cells a NULL stays what it was: no number, an empty text.
  EXPECT_EQ(SheetCells(ReadSheets(file), "Data"),
            (Rows{{"n", "t", "d"},
                  {"#3.1415926535897931", "12.5", "2024-03-05"},
                  {"~", "", ""},
                  {"Infinity", "abc", "#45351"},
                  {"12345678901234567890.5", "#-0.0001", "x"},
                  {"9007199254740993", "NaN", ""}}));
  EXPECT_EQ(notes,
            "Data notes: 1 number kept as text; 1 text in a number column kept as text; 1 "
            "infinity or NaN written as text");

  // This second run writes the same file. It turns typed cells on and long numbers as text off,
  // and lets the value 2^53 + 1 go by its type. That value has no exact double, so it comes back
  // as 2^53, 9007199254740992, with a rounding note.
  TSinkRun typed = run;
  typed.Presentation.TypedCells = true;
  typed.Presentation.LongNumbersAsText = false;
  typed.Rows[4][0] = "9007199254740993";
  typed.Classes[4][0] = C::ByType;
  EXPECT_EQ(RunSink(typed),
            "Data notes: 1 number kept as text; 1 number rounded to the nearest double; 1 "
            "infinity or NaN written as text");
  const Rows cells = SheetCells(ReadSheets(file), "Data");
  // With typed cells a NULL leaves every cell empty; the date is a date.
  EXPECT_EQ(cells[2], (QStringList{"~", "~", "~"}));
  EXPECT_EQ(cells[5].value(0), "#9007199254740992");
}

TEST(DirectExcelWriter, AReadOnlyTargetIsRefusedBeforeAnyRow) {
  testsupport::TempFolder folder;
  const QString file = folder.file("locked.xlsx");
  RunSink({.File = file, .Columns = {"ID"}, .Rows = {{"old"}}});
  const QByteArray former = FileHead(file, 1 << 20);
  // Mode 0444 leaves the existing workbook read-only, so BeforeWork in Replace mode must throw
  // with the quoted message.
  ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
  TDirectExcelWriter writer;
  writer.SetFileName(file);
  writer.SetSheetName("Data");
  writer.SetSaveType("Replace");
  writer.SetColumnNames({"ID"});
  try {
    writer.BeforeWork();
    ADD_FAILURE() << "a read-only target was accepted";
  } catch (const std::exception& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()),
              "Can not replace file \"" + file + "\": it is read-only");
  }
  // Up to its first 1 MiB, which takes in this small workbook, the file must be unchanged by the
  // refused run.
  EXPECT_EQ(FileHead(file, 1 << 20), former);
  // The lock was given back: a writable target is written at once.
  ::chmod(QFile::encodeName(file).constData(), 0644);
  RunSink({.File = file, .Columns = {"ID"}, .Rows = {{"new"}}});
  EXPECT_EQ(SheetCells(ReadSheets(file), "Data"), (Rows{{"ID"}, {"new"}}));
}

TEST(DirectExcelWriter, ALinkedTargetIsWrittenThrough) {
  testsupport::TempFolder folder;
  ASSERT_TRUE(QDir().mkpath(folder.file("shared")));
  const QString real = folder.file("shared/report.xlsx");
  const QString link = folder.file("report.xlsx");
  RunSink({.File = real, .Sheet = "Kept", .Columns = {"ID"}, .Rows = {{"k"}}});
  // The link's target is relative, "shared/report.xlsx", and resolves from the link's own folder.
  ASSERT_TRUE(QFile::link("shared/report.xlsx", link));
  RunSink({.File = link, .Sheet = "Added", .Columns = {"ID"}, .Rows = {{"a"}}});
  // After the run the link is still a link to the real file, and the real file holds both the kept
  // and the added sheet.
  EXPECT_EQ(QFileInfo(link).symLinkTarget(), real);
  EXPECT_EQ(SheetNames(ReadSheets(real)), (QStringList{"Kept", "Added"}));
}

TEST(SheetNameRules, ContinuationNamesFitAndStayUnique) {
  const QString base = QString(28, QLatin1Char('x'));
  QSet<QString> seen{base};
  // From a 28-character base, counters 2 to 20000 each give a name within kMaxSheetNameLength, and
  // no name repeats or equals the base.
  for (int counter = 2; counter <= 20000; ++counter) {
    const QString name = ContinuationSheetName(base, counter);
    ASSERT_LE(name.size(), kMaxSheetNameLength) << counter;
    ASSERT_FALSE(seen.contains(name)) << counter;
    seen.insert(name);
  }
  EXPECT_EQ(ContinuationSheetName("Data", 2), "Data_2");
  // A surrogate pair is never split when the base is cut.
  const QString emoji = QString(26, QLatin1Char('a')) + QString::fromUtf8("🍎");
  // The base is 26 'a' plus one character of two UTF-16 units, 28 units in all. Cutting to 27
  // would split that pair, so only the 26 'a' stay before "_100".
  EXPECT_EQ(ContinuationSheetName(emoji, 100), QString(26, QLatin1Char('a')) + "_100");
}

TEST(DirectExcelWriter, XlsRefusesMoreThan255Columns) {
  testsupport::TempFolder folder;
  QStringList columns;
  // The test builds 256 column names, one more than the 255 accepted for xls.
  for (int i = 0; i < 256; ++i) columns.append(QStringLiteral("c%1").arg(i));

  const QString xls = folder.file("wide.xls");
  try {
    RunSink({.File = xls, .Columns = columns, .Rows = {}});
    FAIL() << "256 columns were accepted for xls";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(),
              "Field count is more then Xls file max column count 255, please try Xlsx (Excel "
              "2007) format.");
  }
  // The refusal comes before the target file is created.
  EXPECT_FALSE(QFile::exists(xls));

  RunSink({.File = folder.file("edge.xls"), .Columns = columns.mid(0, 255), .Rows = {}});
  // Exactly 255 columns are accepted for xls, and the header row holds 255 cells.
  EXPECT_EQ(SheetRows(ReadSheets(folder.file("edge.xls")), "Data")[0].toArray().size(), 255);

  const QString upper = folder.file("wide.XLSX");
  // The same 256 columns in an upper-case .XLSX name go to xlsx and are written.
  RunSink({.File = upper, .Columns = columns, .Rows = {}});
  EXPECT_EQ(SheetRows(ReadSheets(upper), "Data")[0].toArray().size(), 256);
}

TEST(DirectExcelWriter, NothingReachesTheTargetBeforeAfterWork) {
  testsupport::TempFolder folder;
  const QString file = folder.file("kept.xlsx");
  const QString backup = file + ".bak";
  const QByteArray former("former content");
  // Both passes start from a fresh target and a stale backup. BackupExistingFile must overwrite
  // the backup with the target's content at once.
  for (bool replace : {true, false}) {
    SCOPED_TRACE(replace);
    for (const QString& path : {file, backup}) {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(path == file ? former : QByteArray("older backup"));
    }
    {
      TDirectExcelWriter writer;
      writer.SetFileName(file);
      writer.SetSheetName("Data");
      writer.SetSaveType("Replace");
      writer.BackupExistingFile(replace);
      QFile bak(backup);
      ASSERT_TRUE(bak.open(QIODevice::ReadOnly));
      EXPECT_EQ(bak.readAll(), former);
      EXPECT_EQ(FileHead(file, 100), former);  // a copy, even for a replaced file
      if (replace) {                           // the file is not read: a new workbook replaces it
        writer.SetColumnNames({"ID"});
        writer.BeforeWork();
        writer.SetValue(0, "x");
        writer.Write();
        // The run ends here, as when the loop fails: no AfterWork.
      }
    }
    // The writer was destroyed without AfterWork, and the target still holds its former bytes:
    // nothing was written to it.
    EXPECT_EQ(FileHead(file, 100), former);
    QFile::remove(file);
    QFile::remove(backup);
  }
}
