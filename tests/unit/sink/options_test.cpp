// The workbook destination options: their session keys, legacy keys, the
// "Fields" text, how a destination set configures each item, and the sink they
// build.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>

#include "base/exception.h"
#include "base/ini_file.h"
#include "base/my_ini_file.h"
#include "engine/factory/convert_global_store.h"
#include "engine/factory/quendry_session_object_factory.h"
#include "qt_test_support.h"
#include "sink/direct_excel_writer.h"
#include "sink/excel_dest_set_contain_options.h"
#include "sink/excel_export_options.h"
#include "sink/file_dest_options.h"
#include "sink/sink_registration.h"
#include "sink_test_support.h"

namespace {

const QString kSection = QStringLiteral("Unload");

// A session file holding the given lines under [Unload].
QString WriteSection(const testsupport::TempFolder& folder, const QStringList& lines) {
  // Each call writes the same s.uld in the folder and truncates it first, so a loop that calls
  // this once per case must load the file before the next call replaces it. Lines are joined with
  // CRLF, and a CRLF closes the last one.
  const QString file = folder.file(QStringLiteral("s.uld"));
  QFile f(file);
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(("[Unload]\r\n" + lines.join("\r\n") + "\r\n").toUtf8());
  return file;
}

class SinkOptions : public ::testing::Test {
 protected:
  // Registration comes before the global store is pointed at this fixture's factory. TearDown
  // clears the pointer so that nothing keeps using FFactory once the fixture member is destroyed.
  void SetUp() override {
    RegisterWorkbookSinkClasses();
    TConvertGlobalStore::SessionObjectFactory = &FFactory;
  }
  void TearDown() override { TConvertGlobalStore::SessionObjectFactory = nullptr; }

  // The factory hands back its options behind a base-class pointer, and the cast checks that
  // "Excel" yields TFileDestOptions. release() moves ownership into the returned pointer of the
  // derived type. A failed cast is recorded as a test failure, and null is returned.
  std::unique_ptr<TFileDestOptions> NewFileDest() {
    auto made = FFactory.NewDestOptions(QStringLiteral("Excel"));
    auto* typed = dynamic_cast<TFileDestOptions*>(made.get());
    EXPECT_NE(typed, nullptr);
    made.release();
    return std::unique_ptr<TFileDestOptions>(typed);
  }

  TQuendrySessionObjectFactory FFactory;
  testsupport::TempFolder FFolder;
};

}  // namespace

TEST_F(SinkOptions, FactoryMakesTheWorkbookClassesForExcel) {
  std::unique_ptr<TFileDestOptions> dest = NewFileDest();
  EXPECT_EQ(dest->GetDestKind(), "Excel");
  EXPECT_NO_THROW(dest->ExcelExportOptions());
  auto container = FFactory.NewDestSetContainOptions(QStringLiteral("Excel"));
  EXPECT_NE(dynamic_cast<TExcelDestSetContainOptions*>(container.get()), nullptr);
}

// The round trip checks the stored text as well as the loaded values: a true boolean is written as
// "-1", and the record limit is written as plain digits.
TEST_F(SinkOptions, ExportOptionsKeysAndBooleans) {
  TExcelExportOptions options;
  options.SetSheetName("Data");
  options.SetSaveType("Replace");
  options.SetRecordLimit(1000);
  options.SetReplaceExistFile(true);
  const QString file = FFolder.file("e.uld");
  options.SaveToFile(file, kSection);
  const TIniFile written(file);
  EXPECT_EQ(written.ReadString(kSection, "ReplaceExistFile", ""), "-1");
  EXPECT_EQ(written.ReadString(kSection, "RecordLimit", ""), "1000");

  TExcelExportOptions loaded;
  loaded.LoadFromFile(file, kSection);
  EXPECT_TRUE(loaded.SameAs(options));
  EXPECT_EQ(loaded.GetDescription(), "Sheet: Data");

  struct Case {
    const char* Text;
    bool Expected;
  };
  // On load, "true" in either case and the nonzero numbers 5 and -1 all count as on, while "0" and
  // "no" count as off.
  for (const Case& c : {Case{"true", true}, Case{"TRUE", true}, Case{"5", true}, Case{"-1", true},
                        Case{"0", false}, Case{"no", false}}) {
    SCOPED_TRACE(c.Text);
    TExcelExportOptions options2;
    options2.LoadFromFile(WriteSection(FFolder, {QStringLiteral("ReplaceExistFile=") + c.Text}),
                          kSection);
    EXPECT_EQ(options2.GetReplaceExistFile(), c.Expected);
    // The section only holds ReplaceExistFile, so this checks that an absent RecordLimit loads as
    // 65536.
    EXPECT_EQ(options2.GetRecordLimit(), 65536);  // missing key
  }
}

TEST_F(SinkOptions, DestFileFallsBackToLegacyKeys) {
  struct Case {
    QStringList Lines;
    QString File;
    QString Encoding;
  };
  // DestFile takes priority over the legacy DataFile, and an empty DestFile falls back to it. With
  // no Encoding key, UseUnicode=1 gives "Unicode". An empty Encoding loads as "ANSI".
  const Case cases[] = {
      {{"DestFile=/a/new.xlsx", "DataFile=/a/old.xls", "Encoding=UTF-8"}, "/a/new.xlsx", "UTF-8"},
      {{"DataFile=/a/old.xls", "UseUnicode=1"}, "/a/old.xls", "Unicode"},
      {{"DestFile=", "DataFile=/a/old.xls", "Encoding="}, "/a/old.xls", "ANSI"},
  };
  for (const Case& c : cases) {
    TDestFileOptions options;
    options.LoadFromFile(WriteSection(FFolder, c.Lines), kSection);
    EXPECT_EQ(options.GetDestFile(), c.File);
    EXPECT_EQ(options.GetEncoding(), c.Encoding);
  }
}

TEST_F(SinkOptions, FieldsRoundTripAndParseError) {
  std::unique_ptr<TFileDestOptions> dest = NewFileDest();
  dest->DestFileOptions().SetDestFile("/out/orders.xls");
  dest->DestFileOptions().SetEncoding("UTF-8");
  dest->ExcelExportOptions().SetSheetName("Data");
  dest->AddColumn("ID", "", "NULL", true);
  dest->AddColumn("Born", "yyyy-mm-dd", "NULL", false);
  // Columns are separated by "|" and each column's fields by "#": the name, an empty field, the
  // date format, then the null text. For example, AddColumn("Born", "yyyy-mm-dd", "NULL", false)
  // becomes "Born##yyyy-mm-dd#NULL". The true numeric flag given for ID leaves no trace in the
  // text.
  EXPECT_EQ(dest->FieldsText(), "ID###NULL|Born##yyyy-mm-dd#NULL");
  EXPECT_EQ(dest->GetDescription(), "File: /out/orders.xls Sheet: Data");

  const QString file = FFolder.file("f.uld");
  dest->SaveToFile(file, kSection);
  std::unique_ptr<TFileDestOptions> loaded = NewFileDest();
  loaded->LoadFromFile(file, kSection);
  EXPECT_TRUE(loaded->SameAs(*dest));
  EXPECT_EQ(loaded->GetColumnNames(), (QStringList{"ID", "Born"}));
  EXPECT_EQ(loaded->GetDateFormats().Value("Born"), "yyyy-mm-dd");
  EXPECT_TRUE(loaded->GetNumericColumns().isEmpty());  // numeric flags are not stored

  std::unique_ptr<TFileDestOptions> broken = NewFileDest();
  try {
    // "ID##NULL" has only three "#"-separated parts. The loader rejects the whole Fields value
    // with an Exception and does not skip the bad entry.
    broken->LoadFromFile(WriteSection(FFolder, {"Fields=ID###NULL|ID##NULL"}), kSection);
    FAIL() << "a three-part entry was accepted";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), "TFileDestOptions.LoadFromFile, Parse Fields Error.");
  }
}

TEST_F(SinkOptions, SetContainerKeysAndDefaults) {
  TExcelDestSetContainOptions fresh;
  // A fresh container starts with these defaults, but any load replaces them. A missing StoreType
  // becomes empty, while a missing RecordLimit still becomes 65536.
  EXPECT_TRUE(fresh.FDestFolder.endsWith("/export_tables"));
  EXPECT_EQ(fresh.FStoreType, "1 Table 1 File");

  TExcelDestSetContainOptions loaded;
  // DataFolder is read as the legacy name for the folder. The extension comes from the FileType
  // text, so "Xls (Excel)" gives "xls".
  loaded.LoadFromFile(WriteSection(FFolder, {"DataFolder=/legacy/folder", "FileType=Xls (Excel)"}),
                      kSection);
  EXPECT_EQ(loaded.FDestFolder, "/legacy/folder");
  EXPECT_EQ(loaded.FStoreType, "");  // missing keys replace the defaults
  EXPECT_EQ(loaded.FRecordLimit, 65536);
  EXPECT_EQ(loaded.GetFileExt(), "xls");

  loaded.FStoreType = "1 Table 1 File";
  const QString file = FFolder.file("c.ula");
  loaded.SaveToFile(file, kSection);
  TExcelDestSetContainOptions again;
  again.LoadFromFile(file, kSection);
  EXPECT_TRUE(again.SameAs(loaded));
  // Under "1 Table 1 File" SameAs ignores the single destination file but compares the folder.
  again.FDestFile = "/elsewhere.xls";  // not compared for "1 Table 1 File"
  EXPECT_TRUE(again.SameAs(loaded));
  again.FDestFolder = "/other";
  EXPECT_FALSE(again.SameAs(loaded));
}

TEST_F(SinkOptions, ApplyToItemConfiguresEachItem) {
  TExcelDestSetContainOptions container;
  container.FDestFolder = "/exports";
  container.FDestFile = "/exports/all.xlsx";
  container.FFileType = "Xlsx (Excel 2007)";
  container.FRecordLimit = 5000;
  container.FEncoding = "UTF-8";
  std::unique_ptr<TFileDestOptions> dest = NewFileDest();

  // In "1 Table 1 File" mode each item gets its own file in the folder. The "/" in "sales/2020"
  // turns into "_" in the file name, the extension comes from FFileType ("Xlsx (Excel 2007)" gives
  // xlsx), and the sheet name keeps the slash. The item is also set to replace an existing file
  // with SaveType "Replace". The record limit and encoding are copied across.
  container.FStoreType = "1 Table 1 File";
  container.ApplyToItem(*dest, {"sales/2020", "sales/2020"});
  EXPECT_EQ(dest->DestFileOptions().GetDestFile(), "/exports/sales_2020.xlsx");
  EXPECT_EQ(dest->ExcelExportOptions().GetSheetName(), "sales/2020");
  EXPECT_TRUE(dest->ExcelExportOptions().GetReplaceExistFile());
  EXPECT_EQ(dest->ExcelExportOptions().GetSaveType(), "Replace");
  EXPECT_EQ(dest->ExcelExportOptions().GetRecordLimit(), 5000);
  EXPECT_EQ(dest->DestFileOptions().GetEncoding(), "UTF-8");
  EXPECT_EQ(container.GetDestDescription(), "/exports");

  // In "1 Table 1 Sheet" mode every item shares the container's FDestFile and does not replace it.
  // The description then names that file instead of the folder.
  container.FStoreType = "1 Table 1 Sheet";
  container.ApplyToItem(*dest, {"T2", "T2"});
  EXPECT_EQ(dest->DestFileOptions().GetDestFile(), "/exports/all.xlsx");
  EXPECT_FALSE(dest->ExcelExportOptions().GetReplaceExistFile());
  EXPECT_EQ(container.GetDestDescription(), "/exports/all.xlsx");

  container.FStoreType = "1 Table 1 File";
  container.FFileType = "";
  // With no file type the extension is empty, but the dot is still appended.
  container.ApplyToItem(*dest, {"T3", "T3"});
  EXPECT_EQ(dest->DestFileOptions().GetDestFile(), "/exports/T3.");
}

TEST_F(SinkOptions, CreateDataWriterBuildsTheConfiguredSink) {
  std::unique_ptr<TFileDestOptions> dest = NewFileDest();
  // The "#yyyy#" in the target name is expanded when PrepareConvert builds the writer. The check
  // below expects the current year in its place, inside the "sub" folder.
  const QString target = FFolder.file("sub/out_#yyyy#.xlsx");
  dest->DestFileOptions().SetDestFile(target);
  dest->ExcelExportOptions().SetSheetName("Orders");
  // A record limit of 0 still lets the single row below through.
  dest->ExcelExportOptions().SetRecordLimit(0);
  dest->AddColumn("Order No", "", "NULL", false);
  dest->AddColumn("Amount", "", "NULL", false);
  dest->PrepareConvert();

  auto* writer = dynamic_cast<TDirectExcelWriter*>(dest->DataWriter());
  ASSERT_NE(writer, nullptr);
  const QString expanded =
      FFolder.file(QStringLiteral("sub/out_%1.xlsx").arg(QDate::currentDate().year()));
  EXPECT_EQ(writer->GetFileName(), expanded);
  EXPECT_EQ(writer->GetSheetName(), "Orders");
  EXPECT_EQ(writer->GetColumns(), (QStringList{"Order No", "Amount"}));

  // The writer has to be driven in this order: InitBySourceTableStruct, BeforeWork, then SetValue
  // by column index followed by Write for each row, and AfterWork before the file is read. The
  // header row holds the destination names, not the source's id/amount.
  TTableStruct source;
  source.AddColumn("id", ftInteger);
  source.AddColumn("amount", ftFloat);
  writer->InitBySourceTableStruct(source);
  writer->BeforeWork();
  writer->SetValue(0, "7");
  writer->SetValue(1, "1.25");
  writer->Write();
  writer->AfterWork();
  EXPECT_EQ(sinktest::SheetCells(sinktest::ReadSheets(expanded), "Orders"),
            (QList<QStringList>{{"Order No", "Amount"}, {"#7", "#1.25"}}));
}

TEST_F(SinkOptions, DateFormatsComeFromTheDetectorsList) {
  std::unique_ptr<TFileDestOptions> dest = NewFileDest();
  // InitDefaults comes before DateFormatMatcher, which is checked for null right after.
  dest->InitDefaults();
  const TDateFormatMatcher* matcher = dest->DateFormatMatcher();
  ASSERT_NE(matcher, nullptr);

  const QStringList known = matcher->KnownFormats();
  ASSERT_FALSE(known.isEmpty());
  EXPECT_EQ(known.first(), "Auto Detect");
  EXPECT_EQ(known.value(1), "dd/mon/yyyy:hh24:mi:ss TZR");
  EXPECT_EQ(known.last(), "Excel DateTime");
  for (const char* format : {"yyyy-mm-dd", "yyyymmdd", "dd.mm.yyyy.", "ISODate", "yyyymm"})
    EXPECT_TRUE(known.contains(format)) << format;
  EXPECT_FALSE(known.contains("yyyy-MM-dd"));  // the notation is the detector's, not Qt's

  struct Case {
    QList<QStringList> Sample;
    QString Guess;
  };
  const Case cases[] = {
      // The last non-empty value decides.
      {{{"x", "2014-06-01"}, {"y", "2014-06-02 10:20:30"}, {"z", ""}}, "yyyy-mm-dd hh24:mi:ss"},
      {{{"x", "2014-6-1"}}, "yyyy-mm-dd"},
      {{{"x", "20140601"}}, "yyyymmdd"},
      {{{"x", "\"31.12.2020\""}}, "dd.mm.yyyy"},
      {{{"x", "2014-06-01T10:20:30.123Z"}}, "yyyy-mm-ddThh24:mi:ss.fffZ"},
      // Never proposed: year and month only, spreadsheet serials, no date at all.
      {{{"x", "201406"}}, ""},
      {{{"x", "41791"}}, ""},
      {{{"x", "41791.5"}}, ""},
      {{{"x", "not a date"}}, ""},
      {{{"x", ""}}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Sample.isEmpty() ? "no rows" : c.Sample.last().last().toStdString());
    // Column 1 is the second value of each row. A value in quotes is guessed without its quotes,
    // and a month or day without a leading zero still matches "yyyy-mm-dd".
    EXPECT_EQ(matcher->GuessDateFormat(c.Sample, 1), c.Guess);
  }
  EXPECT_EQ(matcher->GuessDateFormat({{"2014-06-01"}}, 3), "");  // no such column

  // Every destination column may keep a date format.
  dest->AddColumn("Born", "dd.mm.yyyy", "", false);
  dest->AddColumn("Any", "yyyymmdd", "", false);
  EXPECT_EQ(dest->GetDateFormats().Value("Born"), "dd.mm.yyyy");
  EXPECT_EQ(dest->GetDateFormats().Value("Any"), "yyyymmdd");
}

// Each presentation switch on its own: written "-1" only while on, removed
// when turned off in a file that had it, read back, compared, copied, and
// handed by a destination set to its item and by the options to the sink.
TEST_F(SinkOptions, PresentationSwitchesAreKeptComparedCopiedAndHandedOn) {
  using TSwitch = bool TWorkbookPresentation::*;
  // Member pointers let one loop body set, save and check each of the six switches by itself, with
  // every other switch left off.
  const std::pair<const char*, TSwitch> switches[] = {
      {"TypedCells", &TWorkbookPresentation::TypedCells},
      {"HeaderStyle", &TWorkbookPresentation::HeaderStyle},
      {"FreezeHeader", &TWorkbookPresentation::FreezeHeader},
      {"AutoFilter", &TWorkbookPresentation::AutoFilter},
      {"ColumnWidths", &TWorkbookPresentation::ColumnWidths},
      {"LongNumbersAsText", &TWorkbookPresentation::LongNumbersAsText},
  };
  for (const auto& [key, member] : switches) {
    SCOPED_TRACE(key);
    TWorkbookPresentation on;
    on.*member = true;
    TExcelExportOptions options;
    options.SetPresentation(on);
    const QString file = FFolder.file(QStringLiteral("p.uld"));
    // Every pass reuses p.uld, so the file is removed first and no key from the previous switch
    // can satisfy this pass's checks.
    QFile::remove(file);
    options.SaveToFile(file, kSection);
    EXPECT_EQ(TIniFile(file).ReadString(kSection, key, ""), "-1");
    TExcelExportOptions loaded;
    loaded.LoadFromFile(file, kSection);
    EXPECT_EQ(loaded.GetPresentation(), on);
    EXPECT_TRUE(loaded.SameAs(options));
    EXPECT_FALSE(TExcelExportOptions().SameAs(options));
    TExcelExportOptions copy;
    copy.Assign(options);
    EXPECT_EQ(copy.GetPresentation(), on);
    // Saving again into a file that already has the key, with the switch off, must delete the key
    // rather than write "0".
    options.SetPresentation({});
    options.SaveToFile(file, kSection);
    EXPECT_FALSE(TIniFile(file).ValueExists(kSection, key));

    TExcelDestSetContainOptions container;
    container.FEncoding = "ANSI";  // what an empty encoding loads as
    container.SetPresentation(on);
    container.SaveToFile(file, kSection);
    TExcelDestSetContainOptions set;
    set.LoadFromFile(file, kSection);
    EXPECT_EQ(set.GetPresentation(), on);
    EXPECT_TRUE(set.SameAs(container));
    // SameAs compares the presentation too, so clearing it alone makes the two sets differ.
    set.SetPresentation({});
    EXPECT_FALSE(set.SameAs(container));
    set.SetPresentation(on);
    std::unique_ptr<TFileDestOptions> dest = NewFileDest();
    set.ApplyToItem(*dest, {"T", "T"});
    EXPECT_EQ(dest->ExcelExportOptions().GetPresentation(), on);

    dest->DestFileOptions().SetDestFile(FFolder.file(QStringLiteral("p.xlsx")));
    // PrepareConvert builds the writer from the item's options, so the presentation the set
    // applied reaches the sink.
    dest->PrepareConvert();
    auto* writer = dynamic_cast<TDirectExcelWriter*>(dest->DataWriter());
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->GetPresentation(), on);
  }
}
