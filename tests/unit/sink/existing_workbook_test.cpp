// Exports into workbooks that already exist, through the workbook destination
// options as the row loop uses them (PrepareConvert, BeforeWork, SetValue and
// Write per row, AfterWork), checked with the real readers: which sheets
// survive and in which order, the ".bak" copy, continuation sheets, and that a
// failed run or an unreadable file leaves the target as it was.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <memory>

#include "base/exception.h"
#include "engine/factory/convert_global_store.h"
#include "engine/factory/quendry_session_object_factory.h"
#include "qt_test_support.h"
#include "sink/direct_excel_writer.h"
#include "sink/excel_dest_set_contain_options.h"
#include "sink/excel_export_options.h"
#include "sink/file_dest_options.h"
#include "sink/sink_registration.h"
#include "sink_test_support.h"
#include "workbook/base/workbook_error.h"
#include "workbook/model/xls_workbook.h"
#include "workbook/model/xls_worksheet.h"
#include "workbook/workbook_file.h"

using namespace sinktest;

namespace {

using Rows = QList<QStringList>;

struct TSheetData {
  QString Name;
  Rows Cells;  // "#" + number for a number, anything else a text
};

const QByteArray kCompoundFileMagic("\xD0\xCF\x11\xE0", 4);

std::u16string U16(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())};
}

// A workbook written with the workbook library alone, not through the sink.
void MakeWorkbook(const QString& file, const QList<TSheetData>& sheets) {
  workbook::TXLSWorkbook book;
  book.SetFilename(QFile::encodeName(file).toStdString());
  // A new workbook, of either format, starts with one empty sheet.
  SetWorkbookVersion(book, IsXlsxFileName(file) ? workbook::xvExcel2007 : workbook::xvExcel97);
  for (qsizetype i = 0; i < sheets.size(); ++i) {
    const TSheetData& data = sheets[i];
    if (i > 0) book.InsertSheets(int(i), 1);
    workbook::TXLSWorksheet& sheet = book.Sheet(int(i));
    sheet.SetName(U16(data.Name));
    for (qsizetype r = 0; r < data.Cells.size(); ++r) {
      for (qsizetype c = 0; c < data.Cells[r].size(); ++c) {
        const QString& cell = data.Cells[r][c];
        if (cell.startsWith(QLatin1Char('#')))
          sheet.SetNumber(int(c), int(r), cell.mid(1).toDouble());
        else
          sheet.SetText(int(c), int(r), U16(cell));
      }
    }
  }
  WriteWorkbookFile(book);
}

QByteArray Bytes(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

const QList<TSheetData> kABC = {
    {"A", {{"a", "#1"}, {"a2", "#2.5"}}},
    {"B", {{"old b"}, {"#7"}}},
    {"C", {{"c", "#3"}}},
};

// One export of two columns (ID a number, Name a text) as a convert item
// makes it.
struct TExport {
  QString File;
  QString Sheet = QStringLiteral("B");
  QString SaveType = QStringLiteral("Replace");
  bool ReplaceExistFile = false;
  int RecordLimit = 65536;
  Rows Data = {{"1", "one"}, {"2", "two"}};
  // The row loop fails after this many rows and never reaches AfterWork.
  int FailAfter = -1;
};

const Rows kHeader = {{"ID", "Name"}};

class ExistingWorkbook : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    RegisterWorkbookSinkClasses();
    TConvertGlobalStore::SessionObjectFactory = &FFactory;
  }
  void TearDown() override { TConvertGlobalStore::SessionObjectFactory = nullptr; }

  QString Target(const QString& base) const {
    return FFolder.file(base + QLatin1Char('.') + QLatin1String(GetParam()));
  }

  std::unique_ptr<TFileDestOptions> NewFileDest() { return NewExcelDest(FFactory); }

  void Export(const TExport& run) {
    std::unique_ptr<TFileDestOptions> dest = NewFileDest();
    dest->DestFileOptions().SetDestFile(run.File);
    TExcelExportOptions& options = dest->ExcelExportOptions();
    options.SetSheetName(run.Sheet);
    options.SetSaveType(run.SaveType);
    options.SetRecordLimit(run.RecordLimit);
    options.SetReplaceExistFile(run.ReplaceExistFile);
    DriveDest(*dest, run.Data, run.FailAfter);
  }

  static Rows Written(const Rows& rows) {
    Rows cells;
    for (const QStringList& row : rows) cells.append({QLatin1Char('#') + row[0], row[1]});
    return cells;
  }

  TQuendrySessionObjectFactory FFactory;
  testsupport::TempFolder FFolder;
};

}  // namespace

TEST_P(ExistingWorkbook, ReplaceAndAppendKeepTheOtherSheets) {
  const Rows two = {{"1", "one"}, {"2", "two"}};
  struct Case {
    const char* Name;
    QString Sheet;
    QString SaveType;
    QStringList Sheets;  // expected order
    QString Changed;     // the sheet the export wrote
    Rows ChangedCells;
  };
  const Case cases[] = {
      // A replaced sheet keeps its place; its former cells are gone.
      {"replace B", "B", "Replace", {"A", "B", "C"}, "B", kHeader + Written(two)},
      {"replace b", "b", "REPLACE", {"A", "b", "C"}, "b", kHeader + Written(two)},
      // A sheet the file lacks goes after the existing ones.
      {"replace D", "D", "Replace", {"A", "B", "C", "D"}, "D", kHeader + Written(two)},
      {"append D", "D", "Append", {"A", "B", "C", "D"}, "D", kHeader + Written(two)},
      // Append mode continues the named sheet below its last row, no header.
      {"append B",
       "B",
       "Append",
       {"A", "B", "C"},
       "B",
       Rows{{"old b", "~"}, {"#7", "~"}} + Written(two)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString file = Target(QString::fromLatin1(c.Name).replace(' ', '_'));
    MakeWorkbook(file, kABC);
    const QByteArray former = Bytes(file);
    Export({.File = file, .Sheet = c.Sheet, .SaveType = c.SaveType});

    const QJsonArray sheets = ReadSheets(file);
    ASSERT_EQ(SheetNames(sheets), c.Sheets);
    EXPECT_EQ(SheetCells(sheets, c.Changed), c.ChangedCells);
    for (const TSheetData& kept : kABC)
      if (kept.Name.compare(c.Changed, Qt::CaseInsensitive) != 0) {
        EXPECT_EQ(SheetCells(sheets, kept.Name), kept.Cells) << kept.Name.toStdString();
      }
    // The file as it was before the run, beside it.
    EXPECT_EQ(Bytes(file + ".bak"), former);
  }
}

TEST_P(ExistingWorkbook, ReplaceExistFileStartsANewWorkbookAndKeepsTheOldAsBak) {
  const QString file = Target("fresh");
  MakeWorkbook(file, kABC);
  const QByteArray former = Bytes(file);
  QFile stale(file + ".bak");
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.write("an older backup");
  stale.close();

  Export({.File = file, .Sheet = "B", .ReplaceExistFile = true});
  const QJsonArray sheets = ReadSheets(file);
  EXPECT_EQ(SheetNames(sheets), QStringList{"B"});
  EXPECT_EQ(SheetCells(sheets, "B"), kHeader + Written({{"1", "one"}, {"2", "two"}}));
  EXPECT_EQ(Bytes(file + ".bak"), former);
}

TEST_P(ExistingWorkbook, ZeroRowsAndLongNamesReplaceTheirSheetInPlace) {
  const QString longName = QStringLiteral("A sheet name of forty characters, long!");
  ASSERT_EQ(longName.size(), 39);
  const QString cut = longName.left(28);
  struct Case {
    QString Sheet;
    Rows Data;
    QString Written;
  };
  const Case cases[] = {
      {"B", {}, "B"},
      {longName, {{"5", "five"}}, cut},
      {longName + "!", {}, cut},  // cut to the same 28 characters
  };
  const QString file = Target("names");
  MakeWorkbook(file, {{"A", {{"a"}}}, {cut, {{"older"}}}, {"B", {{"b"}}}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Sheet.toStdString());
    Export({.File = file, .Sheet = c.Sheet, .Data = c.Data});
    const QJsonArray sheets = ReadSheets(file);
    ASSERT_EQ(SheetNames(sheets), (QStringList{"A", cut, "B"}));
    EXPECT_EQ(SheetCells(sheets, c.Written), kHeader + Written(c.Data));
    EXPECT_EQ(SheetCells(sheets, "A"), Rows{{"a"}});
  }
}

TEST_P(ExistingWorkbook, ContinuationSheetsReplaceThoseOfAnEarlierRun) {
  // An earlier run left Data and Data_2; this one fills Data, Data_2 and Data_3.
  const QString file = Target("continued");
  MakeWorkbook(file, {{"Data", {{"old"}}}, {"Other", {{"x"}}}, {"Data_2", {{"old 2"}}}});
  Rows rows;
  for (int i = 1; i <= 5; ++i) rows.append({QString::number(i), QStringLiteral("n%1").arg(i)});
  Export({.File = file, .Sheet = "Data", .RecordLimit = 3, .Data = rows});

  const QJsonArray sheets = ReadSheets(file);
  ASSERT_EQ(SheetNames(sheets), (QStringList{"Data", "Other", "Data_2", "Data_3"}));
  EXPECT_EQ(SheetCells(sheets, "Data"), kHeader + Written(rows.mid(0, 2)));
  EXPECT_EQ(SheetCells(sheets, "Data_2"), kHeader + Written(rows.mid(2, 2)));
  EXPECT_EQ(SheetCells(sheets, "Data_3"), kHeader + Written(rows.mid(4)));
  EXPECT_EQ(SheetCells(sheets, "Other"), Rows{{"x"}});
}

TEST_P(ExistingWorkbook, AFailedRunLeavesTheTargetAsItWas) {
  // Also when the file was to be replaced by a new workbook.
  for (bool replaceFile : {false, true}) {
    SCOPED_TRACE(replaceFile);
    const QString file = Target(replaceFile ? "failed_replace" : "failed");
    MakeWorkbook(file, kABC);
    const QByteArray former = Bytes(file);
    try {
      Export({.File = file, .Sheet = "B", .ReplaceExistFile = replaceFile, .FailAfter = 1});
      FAIL() << "the run did not fail";
    } catch (const Exception& error) {
      EXPECT_EQ(error.Message(), "the source failed");
    }
    EXPECT_EQ(Bytes(file), former);
    EXPECT_EQ(Bytes(file + ".bak"), former);
  }
  EXPECT_EQ(QDir(FFolder.path()).entryList(QDir::Files | QDir::Hidden).size(), 4)
      << "only the targets and their .bak copies";
}

TEST_P(ExistingWorkbook, AWriteThatFailsHalfwayLeavesTheTargetAsItWas) {
  // The file-size limit makes writing fail after the first bytes of the new
  // workbook: a real failure in the middle of AfterWork.
  const QString file = Target("halfway");
  MakeWorkbook(file, kABC);
  const QByteArray former = Bytes(file);
  Rows rows;
  for (int i = 0; i < 20000; ++i)
    rows.append({QString::number(i), QStringLiteral("row %1 with some text").arg(i)});

  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct sigaction ignore {
  }, savedAction{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &savedAction);
  struct rlimit limited = saved;
  limited.rlim_cur = rlim_t(former.size() + 4096);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  QString message;
  try {
    Export({.File = file, .Sheet = "B", .Data = rows});
  } catch (const std::exception& error) {
    message = ExceptionMessage(error);
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &savedAction, nullptr);

  EXPECT_TRUE(message.startsWith("Can not write file \"" + file + "\"")) << message.toStdString();
  EXPECT_EQ(Bytes(file), former);
  EXPECT_EQ(QDir(FFolder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2)
      << "no temporary file is left behind";
}

TEST_P(ExistingWorkbook, AppendingFillsTheSheetsOfEarlierRunsInTurn) {
  // Limit three rows with the header: Data and Data_2 of earlier append runs
  // have room for one more row each; a full sheet is continued, never emptied.
  const QString file = Target("append_full");
  MakeWorkbook(
      file, {{"Data", {{"ID", "Name"}, {"#1", "a"}}}, {"Data_2", {{"ID", "Name"}, {"#2", "b"}}}});
  Export({.File = file,
          .Sheet = "Data",
          .SaveType = "Append",
          .RecordLimit = 3,
          .Data = {{"3", "c"}, {"4", "d"}, {"5", "e"}, {"6", "f"}}});
  const QJsonArray sheets = ReadSheets(file);
  ASSERT_EQ(SheetNames(sheets), (QStringList{"Data", "Data_2", "Data_3"}));
  EXPECT_EQ(SheetCells(sheets, "Data"), (Rows{{"ID", "Name"}, {"#1", "a"}, {"#3", "c"}}));
  EXPECT_EQ(SheetCells(sheets, "Data_2"), (Rows{{"ID", "Name"}, {"#2", "b"}, {"#4", "d"}}));
  EXPECT_EQ(SheetCells(sheets, "Data_3"), (Rows{{"ID", "Name"}, {"#5", "e"}, {"#6", "f"}}));
}

INSTANTIATE_TEST_SUITE_P(Formats, ExistingWorkbook, ::testing::Values("xls", "xlsx"));

namespace {

class ExistingXls : public ExistingWorkbook {};

}  // namespace

TEST_P(ExistingXls, AFileThatCannotBeReadFailsWithTheReadersMessageAndStaysUntouched) {
  struct Case {
    const char* Name;
    QByteArray Content;
  };
  QByteArray notWorkbook = kCompoundFileMagic;  // a compound file header cut short
  notWorkbook.append(QByteArray(60, '\0'));
  const QString whole = FFolder.file("whole.xlsx");
  MakeWorkbook(whole, kABC);
  const QByteArray package = Bytes(whole);
  const Case cases[] = {
      {"text.xls", "just some text, no workbook"},
      {"short.xls", notWorkbook},
      {"empty.xls", ""},
      {"text.xlsx", "just some text, no workbook"},
      {"cut.xlsx", package.left(package.size() / 2)},
      {"xlsx.xls", package},  // the extension picks the BIFF reader
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString file = FFolder.file(QString::fromLatin1(c.Name));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.Content);
    f.close();

    // The reader's own message, read directly.
    workbook::TXLSWorkbook book;
    book.SetFilename(QFile::encodeName(file).toStdString());
    std::string expected;
    try {
      ReadWorkbookFile(book);
    } catch (const workbook::TWorkbookError& error) {
      expected = error.what();
    }
    ASSERT_FALSE(expected.empty());

    std::string got;
    try {
      Export({.File = file, .Sheet = "B"});
    } catch (const std::exception& error) {
      got = error.what();
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(Bytes(file), c.Content);
  }
}

TEST_P(ExistingXls, AnXlsxNamedFileHoldingXlsIsWrittenBackAsXls) {
  const QString xls = FFolder.file("real.xls");
  MakeWorkbook(xls, kABC);
  const QString file = FFolder.file("named.xlsx");
  ASSERT_TRUE(QFile::copy(xls, file));
  Export({.File = file, .Sheet = "D"});

  EXPECT_EQ(Bytes(file).left(4), kCompoundFileMagic);
  const QString copy = FFolder.file("check.xls");
  ASSERT_TRUE(QFile::copy(file, copy));
  const QJsonArray sheets = ReadSheets(copy);
  ASSERT_EQ(SheetNames(sheets), (QStringList{"A", "B", "C", "D"}));
  EXPECT_EQ(SheetCells(sheets, "A"), kABC[0].Cells);
  EXPECT_EQ(SheetCells(sheets, "D"), kHeader + Written({{"1", "one"}, {"2", "two"}}));
}

TEST_P(ExistingXls, RowLimitOfAnXlsSheetIsCountedWithTheHeader) {
  // 65,535 rows fill the sheet; the 65,536th opens Data_2 after the other sheets.
  const QString file = FFolder.file("limit.xls");
  MakeWorkbook(file, {{"Before", {{"b"}}}, {"Data", {{"old"}}}, {"After", {{"a"}}}});
  Rows rows;
  for (int i = 1; i <= 65536; ++i) rows.append({QString::number(i), QString()});
  Export({.File = file, .Sheet = "Data", .RecordLimit = 0, .Data = rows});
  const QJsonArray sheets = ReadSheets(file);
  ASSERT_EQ(SheetNames(sheets), (QStringList{"Before", "Data", "After", "Data_2"}));
  EXPECT_EQ(SheetRows(sheets, "Data").size(), 65536);
  EXPECT_EQ(SheetCells(sheets, "Data_2"), (Rows{{"ID", "Name"}, {"#65536", ""}}));
  EXPECT_EQ(SheetCells(sheets, "After"), Rows{{"a"}});
}

TEST_P(ExistingXls, AppendingToAFullXlsSheetLosesNoRow) {
  // The sheet holds the last row an xls sheet has; appended rows go on Data_2.
  const QString file = FFolder.file("full.xls");
  Rows full = {{"ID"}};
  for (int i = 1; i < 65536; ++i) full.append({QLatin1Char('#') + QString::number(i)});
  MakeWorkbook(file, {{"Data", full}});
  Export({.File = file,
          .Sheet = "Data",
          .SaveType = "Append",
          .RecordLimit = 0,
          .Data = {{"70000", "x"}}});
  const QJsonArray sheets = ReadSheets(file);
  ASSERT_EQ(SheetNames(sheets), (QStringList{"Data", "Data_2"}));
  EXPECT_EQ(SheetRows(sheets, "Data").size(), 65536);
  EXPECT_EQ(SheetCells(sheets, "Data_2"), (Rows{{"ID", "Name"}, {"#70000", "x"}}));
}

INSTANTIATE_TEST_SUITE_P(Xls, ExistingXls, ::testing::Values("xls"));

namespace {

class ExportSet : public ExistingWorkbook {
 protected:
  // One item of a table set: the container configures the destination.
  void ExportItem(TExcelDestSetContainOptions& set, const QString& table, const Rows& rows) {
    std::unique_ptr<TFileDestOptions> dest = NewFileDest();
    set.ApplyToItem(*dest, {table, table});
    DriveDest(*dest, rows);
  }
};

}  // namespace

TEST_P(ExportSet, OneTableOneFileNamesFileAndSheetAfterTheTable) {
  TExcelDestSetContainOptions set;
  set.FDestFolder = FFolder.file("tables");
  set.FStoreType = QStringLiteral("1 Table 1 File");
  set.FFileType = QString::fromLatin1(GetParam()) == "xls" ? QStringLiteral("Xls (Excel)")
                                                           : QStringLiteral("Xlsx (Excel 2007)");
  const QString file = set.FDestFolder + "/sales_2020." + GetParam();
  ASSERT_TRUE(QDir().mkpath(set.FDestFolder));
  MakeWorkbook(file, kABC);
  const QByteArray former = Bytes(file);

  ExportItem(set, "sales/2020", {{"1", "one"}});
  ExportItem(set, "dbo\\costs", {{"2", "two"}});
  QJsonArray sheets = ReadSheets(file);
  EXPECT_EQ(SheetNames(sheets), QStringList{"sales_2020"});
  EXPECT_EQ(SheetCells(sheets, "sales_2020"), kHeader + Written({{"1", "one"}}));
  EXPECT_EQ(Bytes(file + ".bak"), former);
  sheets = ReadSheets(set.FDestFolder + "/dbo_costs." + GetParam());
  EXPECT_EQ(SheetNames(sheets), QStringList{"dbo_costs"});
}

TEST_P(ExportSet, OneTableOneSheetAddsEachTableAndKeepsForeignSheets) {
  TExcelDestSetContainOptions set;
  set.FStoreType = QStringLiteral("1 Table 1 Sheet");
  set.FDestFile = Target("all");
  MakeWorkbook(set.FDestFile, {{"Notes", {{"keep me"}}}, {"T2", {{"stale"}}}});
  for (const char* table : {"T1", "T2", "T3"}) ExportItem(set, table, {{"9", table}});

  const QJsonArray sheets = ReadSheets(set.FDestFile);
  ASSERT_EQ(SheetNames(sheets), (QStringList{"Notes", "T2", "T1", "T3"}));
  EXPECT_EQ(SheetCells(sheets, "Notes"), Rows{{"keep me"}});
  for (const char* table : {"T1", "T2", "T3"})
    EXPECT_EQ(SheetCells(sheets, table), kHeader + Written({{"9", table}}));
}

TEST_P(ExportSet, OneTableOneSheetNeverPutsTwoTablesOnOneSheet) {
  // Cut to 28 characters, or equal but for letter case, the names of two
  // tables would name one sheet and the second table would replace the first.
  TExcelDestSetContainOptions set;
  set.FStoreType = QStringLiteral("1 Table 1 Sheet");
  set.FDestFile = Target("archive");
  const QStringList tables = {"customer_transactions_archive_2023",
                              "customer_transactions_archive_2024", "Orders", "orders"};
  for (int run = 0; run < 2; ++run)  // a second run replaces each table's own sheet
    for (const QString& table : tables) ExportItem(set, table, {{QString::number(run), table}});

  const QJsonArray sheets = ReadSheets(set.FDestFile);
  const QStringList names = {"customer_transactions_archiv", "customer_transactions_ar (2)",
                             "Orders", "orders (2)"};
  ASSERT_EQ(SheetNames(sheets), names);
  for (qsizetype i = 0; i < names.size(); ++i)
    EXPECT_EQ(SheetCells(sheets, names[i]), kHeader + Written({{"1", tables[i]}}));
}

INSTANTIATE_TEST_SUITE_P(Formats, ExportSet, ::testing::Values("xls", "xlsx"));
