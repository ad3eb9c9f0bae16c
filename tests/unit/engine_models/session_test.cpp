// Sessions of the four convert types with their session files, and the item
// maps that configure the sets item by item.
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>

#include "app/app_settings.h"
#include "base/exception.h"
#include "base/ini_file.h"
#include "engine/factory/quendry_session_object_factory.h"
#include "engine/models/1_item_dest_set_options.h"
#include "engine/models/1_item_source_set_options.h"
#include "engine/models/convert_misc_options.h"
#include "engine/models/convert_rows_select_options.h"
#include "engine/models/convert_type_options.h"
#include "engine/models/n_item_dest_set_options.h"
#include "engine/models/n_item_source_set_options.h"
#include "engine/models/n_to_n_item_map_options.h"
#include "engine/session/convert_session.h"
#include "engine_fakes.h"
#include "log_capture.h"
#include "qt_test_support.h"

using testsupport::TMemDestOptions;
using testsupport::TMemSetChoiceOptions;
using testsupport::TMemSetContainOptions;
using testsupport::TMemSourceOptions;

namespace {

// Returns an empty array when the file cannot be opened, so a missing backup fails the byte
// comparison instead of throwing.
QByteArray ReadBytes(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

void WriteText(const QString& fileName, const QByteArray& text) {
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
}

// SetUp refills these three tables with columns "id" and "name" and two rows each, so every set
// session in this file has three items.
const QStringList kTables = {"orders", "items", "users"};

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::RegisterEngineFakes();
    for (const QString& table : kTables)
      testsupport::MemTables()[table] = {{"id", "name"}, {{"1", table + "1"}, {"2", table + "2"}}};
  }
  void TearDown() override { testsupport::ResetEngineFakes(); }

  // Fills only the parts the session's shape has: pointer dynamic_casts yield null for the other
  // shapes and skip their blocks. The reference casts throw std::bad_cast if the factory did not
  // hand out the Mem fakes. Column 1 ("name") is chosen zero-based. The error limit of 7 makes the
  // session differ from a default one, which the reopen checks rely on.
  std::unique_ptr<TConvertSession> NewSession(const QString& convertType) {
    auto session = factory.NewSession(*TConvertTypeOptions::CreateForConvertType(convertType));
    if (auto* single = dynamic_cast<T1ItemSourceSetOptions*>(&session->SourceSet())) {
      auto& source = dynamic_cast<TMemSourceOptions&>(single->SourceOptions());
      source.SetItemName("orders");
      source.SelectColumn(1, "name");
    }
    if (auto* set = dynamic_cast<TNItemSourceSetOptions*>(&session->SourceSet())) {
      auto& choice = dynamic_cast<TMemSetChoiceOptions&>(set->Choice());
      choice.SetItems(kTables);
      choice.SetSchema("dbo");
      set->SourceOptions().SetItemName(kTables.first());  // as loading a session does
    }
    if (auto* single = dynamic_cast<T1ItemDestSetOptions*>(&session->DestSet()))
      dynamic_cast<TMemDestOptions&>(single->DestOptions()).SetTarget("/out/book.xlsx");
    if (auto* set = dynamic_cast<TNItemDestSetOptions*>(&session->DestSet()))
      dynamic_cast<TMemSetContainOptions&>(set->Container()).SetFolder("/out");
    if (auto* map = dynamic_cast<TNToNItemMapOptions*>(&session->ItemMap()))
      map->SourceColumns().SetItemNames(kTables);
    session->Misc().SetErrorsToAllow(7);
    return session;
  }

  TQuendrySessionObjectFactory factory;
  testsupport::TempFolder temp;
};

// Each case gives a convert type, the extension its files use, and the item count expected after
// reopening: one for a single source, three for the kTables sets.
struct KindCase {
  const char* convertType;
  const char* extension;
  int itemCount;
};

class SessionKinds : public SessionTest, public ::testing::WithParamInterface<KindCase> {};

// A fresh session counts as changed. Saving it to a new file clears that flag and writes no
// backup, as there is nothing to back up. The reopened session reads from the "Unload" section and
// equals the saved one.
TEST_P(SessionKinds, SaveReopenCompare) {
  const QString convertType = QString::fromLatin1(GetParam().convertType);
  const QString file = temp.file("s") + QString::fromLatin1(GetParam().extension);
  auto session = NewSession(convertType);
  EXPECT_TRUE(session->IsChanged());
  session->SaveToFile(file);
  EXPECT_FALSE(QFile::exists(file + ".bak"));
  EXPECT_TRUE(factory.IsSessionFile(file));

  auto opened = factory.OpenConvertSession(file);
  EXPECT_EQ(opened->ConvertTypeOptions().GetConvertType(), convertType);
  EXPECT_EQ(opened->GetFileName(), file);
  EXPECT_EQ(opened->GetSection(), "Unload");
  EXPECT_EQ(opened->ItemCount(), GetParam().itemCount);
  EXPECT_TRUE(opened->SameAs(*session));
  EXPECT_FALSE(opened->IsChanged());
  EXPECT_FALSE(session->IsChanged());
  EXPECT_EQ(opened->Misc().GetErrorsToAllow(), 7);

  // Any model change marks the session changed again and breaks SameAs.
  opened->RowsSelect().SetSkipRows(3);
  EXPECT_TRUE(opened->IsChanged());
  EXPECT_FALSE(opened->SameAs(*session));

  // Reopened by extension alone when the file names no convert type.
  TIniFile ini(file);
  // With all three type keys gone, the factory falls back on the extension, which must map back to
  // the same convert type and item count in each case.
  for (const char* key : {"ConvertType", "SourceType", "DestType"}) ini.DeleteKey("Unload", key);
  ini.UpdateFile();
  auto byExtension = factory.OpenConvertSession(file);
  EXPECT_EQ(byExtension->ConvertTypeOptions().GetConvertType(), convertType);
  EXPECT_EQ(byExtension->ItemCount(), GetParam().itemCount);
}

INSTANTIATE_TEST_SUITE_P(Cases, SessionKinds,
                         ::testing::Values(KindCase{"TableToExcel", ".uld", 1},
                                           KindCase{"QueryToExcel", ".ulq", 1},
                                           KindCase{"TableSetToExcel", ".uls", 3},
                                           KindCase{"TableSetToExcelSet", ".ula", 3}));

// Each model appends its keys in turn (type, source, destination, rows select, misc) to one
// [Unload] section with CRLF ends. Columns=2 is the one-based form of the selected column 1.
// MemSheet=Data and the empty or zero values are defaults of keys never set. A dump makes no
// backup.
TEST_F(SessionTest, ModelsWriteTheirKeysInOrderIntoOneSection) {
  auto session = NewSession("TableToExcel");
  session->DumpToFile(temp.file("d.uld"));
  EXPECT_EQ(ReadBytes(temp.file("d.uld")), QByteArray("[Unload]\r\n"
                                                      "ConvertType=TableToExcel\r\n"
                                                      "SourceType=Table\r\n"
                                                      "DestType=Excel\r\n"
                                                      "SourceStoreType=\r\n"
                                                      "Columns=2\r\n"
                                                      "SelectedColumnNames=name\r\n"
                                                      "MapColumns=0\r\n"
                                                      "MemTable=orders\r\n"
                                                      "MemTarget=/out/book.xlsx\r\n"
                                                      "MemSheet=Data\r\n"
                                                      "LoadRowsType=\r\n"
                                                      "LoadRows=0\r\n"
                                                      "SkipRows=0\r\n"
                                                      "ErrorsToAllow=7\r\n"
                                                      "LogFile=\r\n"));
  EXPECT_FALSE(QFile::exists(temp.file("d.uld.bak")));
}

// Overwriting an existing file first copies its exact bytes to ".bak", then updates only the keys
// the models own. The leading comment, the unknown "Extra" key and the whole [SourceDB] section
// survive, and existing keys keep their place. The reopened file matches its session, so it is not
// marked changed.
TEST_F(SessionTest, SavingOverAFileKeepsForeignLinesAndBacksUp) {
  const QString file = temp.file("daily.uld");
  const QByteArray old =
      "; comment\r\n[Unload]\r\nConvertType=TableToExcel\r\nExtra=kept\r\nErrorsToAllow=1\r\n"
      "[SourceDB]\r\nServer=db1\r\n";
  WriteText(file, old);
  auto session = NewSession("TableToExcel");
  session->SaveToFile(file);
  EXPECT_EQ(ReadBytes(file + ".bak"), old);
  const TIniFile saved(file);
  EXPECT_EQ(saved.ReadString("Unload", "Extra", ""), "kept");
  EXPECT_EQ(saved.ReadString("Unload", "ErrorsToAllow", ""), "7");
  EXPECT_EQ(saved.ReadString("SourceDB", "Server", ""), "db1");
  EXPECT_TRUE(saved.Text().startsWith("; comment\r\n[Unload]\r\nConvertType=TableToExcel\r\n"));
  EXPECT_FALSE(factory.OpenConvertSession(file)->IsChanged());
}

// A TableToExcel file renamed to the query extension still opens as TableToExcel, and its default
// extension follows that type, not the file name.
TEST_F(SessionTest, TypeKeysInsideWinOverTheExtension) {
  auto session = NewSession("TableToExcel");
  session->SaveToFile(temp.file("t.uld"));
  QFile::rename(temp.file("t.uld"), temp.file("t.ulq"));
  auto opened = factory.OpenConvertSession(temp.file("t.ulq"));
  EXPECT_EQ(opened->ConvertTypeOptions().GetConvertType(), "TableToExcel");
  EXPECT_EQ(opened->GetDefaultExt(), "uld");
}

// DestType=SelectFile with FileType=Excel opens as destination kind "Excel", and the destination
// keys are then read under that kind.
TEST_F(SessionTest, LegacyDestinationKindsAreReplaced) {
  WriteText(temp.file("old.uld"),
            "[Unload]\nConvertType=TableToExcel\nSourceType=Table\nDestType=SelectFile\n"
            "FileType=Excel\nMemTable=orders\nMemTarget=/o.xls\n");
  auto opened = factory.OpenConvertSession(temp.file("old.uld"));
  EXPECT_EQ(opened->ConvertTypeOptions().GetDestType(), "Excel");
  EXPECT_EQ(dynamic_cast<TMemDestOptions&>(opened->DestSet().DestOptions()).Target(), "/o.xls");
}

// With no type keys and an extension the factory does not know, opening throws, and the message
// names the lookup that came back empty. FAIL catches a missing throw, and any other exception
// type escapes and fails the test too.
TEST_F(SessionTest, NoConvertTypeAtAllIsRefused) {
  WriteText(temp.file("x.txt"), "[Unload]\nMemTable=orders\n");
  try {
    factory.OpenConvertSession(temp.file("x.txt"));
    FAIL() << "no exception";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(),
              "TConvertSessionObjectFactory.GetSourceTypeClass Result Empty Error "
              "SourceType/ClassType: /SourceOptions");
  }
}

// Twelve saves leave the ten newest, newest first, so r0 and r1 drop out. Opening a listed file
// moves it to the front without growing the list. The list for this convert type lives in the
// user's native settings under "SimilarTablesSessions", in QSettings array form with a "size" key
// and one-based entries, so this test touches that real store.
TEST_F(SessionTest, RecentListKeepsTenMostRecentFirst) {
  auto session = NewSession("TableSetToExcel");
  QStringList names;
  for (int i = 0; i < 12; ++i) {
    names.append(temp.file(QStringLiteral("r%1.uls").arg(i)));
    session->SaveToFile(names.last());
  }
  QStringList expected;
  for (int i = 11; i >= 2; --i) expected.append(names.at(i));
  EXPECT_EQ(session->RecentList().Items(), expected);
  auto opened = factory.OpenConvertSession(names.at(5));
  EXPECT_EQ(opened->RecentList().ListName(), "SimilarTablesSessions");
  EXPECT_EQ(opened->RecentList().Items().first(), names.at(5));
  EXPECT_EQ(opened->RecentList().Items().size(), 10);

  QSettings settings(QSettings::NativeFormat, QSettings::UserScope, TAppSettings::kOrganization,
                     TAppSettings::kApplication);
  EXPECT_EQ(settings.value("SimilarTablesSessions/size").toInt(), 10);
  EXPECT_EQ(settings.value("SimilarTablesSessions/1/File").toString(), names.at(5));
}

// A session straight from the factory is blank. Once source and target are filled it is not.
// Unsaved, its description names source and target; after a save it is the file name.
TEST_F(SessionTest, BlankAndDescribedSessions) {
  auto blank = factory.NewSession(*TConvertTypeOptions::CreateForConvertType("TableToExcel"));
  EXPECT_TRUE(blank->IsBlank());
  auto session = NewSession("TableToExcel");
  EXPECT_FALSE(session->IsBlank());
  EXPECT_EQ(session->GetDescription(), "From : Mem: orders\r\nTo : Mem: /out/book.xlsx");
  session->SaveToFile(temp.file("b.uld"));
  EXPECT_EQ(session->GetDescription(), temp.file("b.uld"));
}

// Unchecked items count neither in ItemCount nor in the indexes ConfigOne takes, so ConfigOne(1)
// reaches "items", which sits at map index 2 after the insert. A name equal to "To Be Created" in
// any case is replaced by the upper-cased source name, in both target and map. A given name stays
// as is in the map, while the target built under the folder turns "/" into "_".
TEST_F(SessionTest, NToNItemsTakeTheProposedNameForToBeCreated) {
  auto session = NewSession("TableSetToExcelSet");
  auto& map = dynamic_cast<TNToNItemMapOptions&>(session->ItemMap());
  map.Items()[0].DestName = "To Be Created";
  map.Items()[1].DestName = "tO bE cReAtEd";
  map.Items()[2].DestName = "kept/name";
  map.Items().insert(1, {false, "skipped", ""});
  auto& dest = dynamic_cast<TMemDestOptions&>(session->DestSet().DestOptions());
  auto& source = session->SourceSet().SourceOptions();

  ASSERT_EQ(session->ItemCount(), 3);
  session->ConfigOne(0);
  EXPECT_EQ(source.GetItemName(), "orders");
  EXPECT_EQ(dest.Target(), "/out/ORDERS");
  EXPECT_EQ(dest.Sheet(), "orders");
  EXPECT_TRUE(dest.GetColumnsFromSource());
  EXPECT_EQ(map.Items()[0].DestName, "ORDERS");
  session->ConfigOne(1);
  EXPECT_EQ(source.GetItemName(), "items");
  EXPECT_EQ(dest.Target(), "/out/ITEMS");
  session->ConfigOne(2);
  EXPECT_EQ(source.GetItemName(), "users");
  EXPECT_EQ(dest.Target(), "/out/kept_name");
  EXPECT_EQ(map.Items()[3].DestName, "kept/name");
  EXPECT_EQ(session->GetItemSourceName(), "users");
  EXPECT_TRUE(session->ConvertItem().IsMultiItem());
  // An index past the three checked items throws, with the rejected index in the message.
  try {
    session->ConfigOne(3);
    FAIL() << "no exception";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), "TNToNItemMapOptions.GetOriginIndex(3)");
  }
}

// In N-to-N, ConfigOne drops the column selection unless MapColumns is on. Once it is on, the
// selection survives into the next item.
TEST_F(SessionTest, NToNSourcesKeepColumnsOnlyWhenMapped) {
  auto session = NewSession("TableSetToExcelSet");
  auto& source = session->SourceSet().SourceOptions();
  source.SelectColumn(1, "name");
  session->ConfigOne(0);
  EXPECT_TRUE(source.GetSelectedIndexes().isEmpty());
  source.SetMapColumns(true);
  source.SelectColumn(1, "name");
  session->ConfigOne(1);
  EXPECT_EQ(source.GetSelectedIndexes(), QList<int>{1});

  // A file without "MapColumns=" leaves the N-to-N source options unread.
  WriteText(temp.file("n.ula"),
            "[Unload]\nConvertType=TableSetToExcelSet\nSourceType=TableSet\nDestType=ExcelSet\n"
            "MemItems=orders|users\nColumns=2\nMemFolder=/x\n");
  // Without MapColumns the opened N-to-N source has an empty selection despite Columns=2. Its item
  // name is still the first listed item, and both listed items count.
  auto opened = factory.OpenConvertSession(temp.file("n.ula"));
  EXPECT_TRUE(opened->SourceSet().SourceOptions().GetSelectedIndexes().isEmpty());
  EXPECT_EQ(opened->SourceSet().SourceOptions().GetItemName(), "orders");
  EXPECT_EQ(opened->ItemCount(), 2);
  // The N-to-one file reads the same Columns=2 as index 1 without needing MapColumns.
  WriteText(temp.file("m.uls"),
            "[Unload]\nConvertType=TableSetToExcel\nSourceType=TableSet\nDestType=Excel\n"
            "MemItems=orders|users\nColumns=2\n");
  EXPECT_EQ(factory.OpenConvertSession(temp.file("m.uls"))
                ->SourceSet()
                .SourceOptions()
                .GetSelectedIndexes(),
            QList<int>{1});
}

// In N-to-one every item appends to the single destination. The first and last flags mark item 0
// and item 2 only, so the output is begun and ended once.
TEST_F(SessionTest, NToOneMarksFirstAndLastItems) {
  auto session = NewSession("TableSetToExcel");
  auto& dest = session->DestSet().DestOptions();
  const struct {
    int index;
    bool first, last;
  } expected[] = {{0, true, false}, {1, false, false}, {2, false, true}};
  for (const auto& e : expected) {
    session->ConfigOne(e.index);
    EXPECT_TRUE(dest.GetAppendMode());
    EXPECT_EQ(dest.GetFirstItem(), e.first);
    EXPECT_EQ(dest.GetLastItem(), e.last);
    EXPECT_EQ(session->SourceSet().SourceOptions().GetItemName(), kTables.at(e.index));
  }
}

// ConfigOne logs one debug line per model, six in all. The first is the type description with
// source and destination filled in, and the fifth comes from the rows select model.
TEST_F(SessionTest, ConfigOneLogsEveryModelDescription) {
  auto session = NewSession("TableToExcel");
  testsupport::TLogCapture log;
  session->ConfigOne(0);
  const QStringList debug = log.Debug();
  ASSERT_EQ(debug.size(), 6);
  EXPECT_EQ(debug.at(0),
            "ConvertType: TableToExcel, SourceType: Table, DestType: Excel, SourceStoreType: ");
  EXPECT_EQ(debug.at(4), "DataConvertModel class TConvertRowsSelectOptions");
  EXPECT_FALSE(session->ConvertItem().IsMultiItem());
}

}  // namespace
