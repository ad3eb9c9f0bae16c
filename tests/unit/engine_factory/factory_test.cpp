// The session object factory: registration tables, lookup rules and their
// errors, creation by name and by constructor, the shape rules.
#include <gtest/gtest.h>

#include <QObject>

#include "base/exception.h"
#include "base/rtti_util.h"
#include "engine/factory/engine_registration.h"
#include "engine/factory/quendry_session_object_factory.h"
#include "engine/models/convert_type_options.h"
#include "engine/models/file_item_map_dest_column_options.h"
#include "engine/models/lob_convert_options.h"
#include "engine/models/n_item_dest_set_options.h"
#include "engine/models/n_item_source_set_options.h"
#include "engine/models/n_to_n_item_map_options.h"
#include "engine/run/convert_session_executor.h"
#include "engine/run/log_convert_outputer.h"
#include "engine/session/convert_session.h"
#include "engine_fakes.h"
#include "log_capture.h"
#include "qt_test_support.h"

namespace {

// Stands for a class of the wizard user interface: remembers how it was made.
class TMadeThing : public TObject {
 public:
  // Keeps both values exactly as passed, so Made can read back which registered name produced an
  // object and which arguments the factory handed to it.
  TMadeThing(QString className, TConstructorArguments arguments)
      : ClassName(std::move(className)), Arguments(std::move(arguments)) {}
  QString ClassName;
  TConstructorArguments Arguments;
};

// Derives only from TObject, so keeping it under a real class name makes the factory's cast to the
// expected base type fail.
class TWrongThing : public TObject {};

// The constructor's product remembers className itself, so one helper can stand in for any number
// of UI classes. The lambda captures the name by value because the registration outlives this
// call.
void RegisterMadeThing(const QString& className) {
  TSessionClassConstructors::Register(className, [className](const TConstructorArguments& args) {
    return std::make_unique<TMadeThing>(className, args);
  });
}

// Turns a factory product back into the TMadeThing that a registered constructor built. Throwing
// instead of returning null makes a wrong pick fail the test with a readable message rather than
// dereference null.
const TMadeThing& Made(const std::unique_ptr<TObject>& object) {
  const auto* thing = dynamic_cast<const TMadeThing*>(object.get());
  if (!thing) throw Exception("not made by a registered constructor");
  return *thing;
}

// The shape tests rely on these options to carry the source type, destination type and set shape
// derived from the type name.
std::unique_ptr<TConvertTypeOptions> Type(const char* convertType) {
  return TConvertTypeOptions::CreateForConvertType(QString::fromLatin1(convertType));
}

// Returns the message of the Exception the action throws, or the marker text when it throws
// nothing. An expected error then compares as one string, and a missing error shows up as a
// mismatch. Exceptions of other types are not caught here.
QString ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& error) {
    return error.Message();
  }
  return QStringLiteral("(no error)");
}

class FactoryTest : public ::testing::Test {
 protected:
  // Registers the engine fakes before each test and resets them after it, so every test starts
  // from the same fake classes and tables.
  void SetUp() override { testsupport::RegisterEngineFakes(); }
  void TearDown() override { testsupport::ResetEngineFakes(); }
  TQuendrySessionObjectFactory factory;
};

// Each of the four unload kinds maps to a list name, a dialog filter, a default extension and the
// Unload section. The dotted extension maps back to the kind.
TEST_F(FactoryTest, FileKindsAndExtensions) {
  const struct {
    const char* type;
    const char* list;
    const char* filter;
    const char* ext;
  } kinds[] = {{"TableToExcel", "TableSessions", "Export From Table Session(*.uld)|*.uld", "uld"},
               {"QueryToExcel", "QuerySessions", "Export From Query Session(*.ulq)|*.ulq", "ulq"},
               {"TableSetToExcel", "SimilarTablesSessions",
                "Export Similar Tables Session(*.uls)|*.uls", "uls"},
               {"TableSetToExcelSet", "AllSessions", "Batch Unload Session(*.ula)|*.ula", "ula"}};
  for (const auto& kind : kinds) {
    const TSessionFileSetting setting = factory.GetFileSetting(kind.type);
    EXPECT_EQ(setting.ListName, kind.list);
    EXPECT_EQ(setting.Filter, kind.filter);
    EXPECT_EQ(setting.DefaultExt, kind.ext);
    EXPECT_EQ(setting.Section, "Unload");
    // The reverse lookup takes the extension with its leading dot, so .uld gives TableToExcel.
    EXPECT_EQ(factory.GetConvertTypeOfExt(QStringLiteral(".") + kind.ext), kind.type);
  }
  // An unknown convert type gives an empty setting rather than an error.
  EXPECT_EQ(factory.GetFileSetting("Other").ListName, "");
  // Extensions come back dotted, in the same order as the kinds above.
  EXPECT_EQ(factory.GetExtensions(), (QStringList{".uld", ".ulq", ".uls", ".ula"}));
  EXPECT_TRUE(factory.IsSessionFile("/x/a.uld"));
  // IsSessionFile compares the extension with case, but GetConvertTypeOfExt ignores case, so .ULD
  // still maps to TableToExcel.
  EXPECT_FALSE(factory.IsSessionFile("/x/a.ULD"));
  EXPECT_EQ(factory.GetConvertTypeOfExt(".ULD"), "TableToExcel");
  // A bare name equal to an extension without its dot is not a session file.
  EXPECT_FALSE(factory.IsSessionFile("/x/uld"));
  EXPECT_TRUE(TConvertSessionObjectFactory::IsFileKind("Excel"));
  EXPECT_FALSE(TConvertSessionObjectFactory::IsFileKind("Table"));
}

// IsSessionFile rejects a.ULD, yet opening it still takes the convert type from the extension
// regardless of case. The file names no ConvertType, so TableToExcel can only come from the
// extension.
TEST_F(FactoryTest, UpperCaseExtensionStillOpensByExtension) {
  testsupport::MemTables()["t"] = {{"a"}, {{"1"}}};
  testsupport::TempFolder temp;
  QFile file(temp.file("a.ULD"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The Unload section holds only the MemTable key, which points the fake source at table t
  // registered above.
  file.write("[Unload]\nMemTable=t\n");
  file.close();
  auto session = factory.OpenConvertSession(temp.file("a.ULD"));
  EXPECT_EQ(session->ConvertTypeOptions().GetConvertType(), "TableToExcel");
}

// Class lookups go by item type and role. After Txt is registered, Csv and Tsv resolve to the Txt
// class. Registering an existing type and role again replaces its class.
TEST_F(FactoryTest, ClassLookupRulesAndErrors) {
  EXPECT_EQ(factory.GetSourceTypeClass("Table", "SourceOptions"), "TableSourceOptions");
  EXPECT_EQ(factory.GetSourceTypeClass("Query", "SourceController"), "ShowDataSourceController");
  EXPECT_EQ(factory.GetSourceTypeClass("Table", "SourceSetChoiceOptions"), "SchemaChoiceOptions");
  EXPECT_EQ(factory.GetDestTypeClass("Excel", "FileExportOptions"), "ExcelExportOptions");
  factory.RegisterSourceClass("Txt", "SourceOptions", "TxtSourceOptions");
  EXPECT_EQ(factory.GetSourceTypeClass("Csv", "SourceOptions"), "TxtSourceOptions");
  EXPECT_EQ(factory.GetSourceTypeClass("Tsv", "SourceOptions"), "TxtSourceOptions");
  factory.RegisterDestClass("Excel", "DestOptions", "OtherDestOptions");
  EXPECT_EQ(factory.GetDestTypeClass("Excel", "DestOptions"), "OtherDestOptions");

  // A known type with an unknown role reports TryGetValue False. A role that yields no class for
  // the type reports Result Empty: Json has no DestOptions class, and Csv borrows Txt's
  // SourceOptions but has no SourceController.
  EXPECT_EQ(ErrorOf([&] { factory.GetDestTypeClass("Excel", "NoRole"); }),
            "TConvertSessionObjectFactory.GetDestTypeClass TryGetValue False Error "
            "DestType/ClassType: Excel/NoRole");
  EXPECT_EQ(ErrorOf([&] { factory.GetDestTypeClass("Json", "DestOptions"); }),
            "TConvertSessionObjectFactory.GetDestTypeClass Result Empty Error "
            "DestType/ClassType: Json/DestOptions");
  EXPECT_EQ(ErrorOf([&] { factory.GetSourceTypeClass("Csv", "SourceController"); }),
            "TConvertSessionObjectFactory.GetSourceTypeClass Result Empty Error "
            "SourceType/ClassType: Csv/SourceController");
}

// Creation by name resolves the qualified class name, constructs it and casts it to the expected
// base; Table yields the fake source options.
TEST_F(FactoryTest, CreationByNameChecksTheClass) {
  auto source = factory.NewSourceOptions("Table");
  EXPECT_NE(dynamic_cast<testsupport::TMemSourceOptions*>(source.get()), nullptr);

  // Keeping TWrongThing under the query source options name makes the cast fail. The message names
  // both types and the real class.
  TRttiUtil::KeepClass<TWrongThing>("UQuerySourceOptions.TQuerySourceOptions");
  EXPECT_EQ(ErrorOf([&] { factory.NewSourceOptions("Query"); }),
            "Cast Error: TObject to TSourceOptions, Real type: TWrongThing");

  // Once the name is forgotten, the factory reports it missing both in the thrown Exception and in
  // the error log.
  TRttiUtil::ForgetClass("UQuerySourceOptions.TQuerySourceOptions");
  testsupport::TLogCapture log;
  EXPECT_EQ(ErrorOf([&] { factory.NewSourceOptions("Query"); }),
            "Can not find class type: UQuerySourceOptions.TQuerySourceOptions");
  EXPECT_TRUE(
      log.Errors().contains("Can not find class type: UQuerySourceOptions.TQuerySourceOptions"));
}

// Source kinds receive the item type with an _Origin suffix as their constructor text, while the
// Excel destination receives the plain type.
TEST_F(FactoryTest, KindsWithAConstructorArgument) {
  for (const char* name : {"TShowDataSourceUIPackage", "TShowDataSourceController",
                           "TFileDestUIPackage", "TFileDestController"})
    RegisterMadeThing(QString::fromLatin1(name));
  const auto package = factory.NewSourceUIPackage("Query");
  EXPECT_EQ(Made(package).ClassName, "TShowDataSourceUIPackage");
  EXPECT_EQ(Made(package).Arguments.Texts, QStringList{"Query_Origin"});
  EXPECT_EQ(Made(factory.NewSourceController("Table")).Arguments.Texts,
            QStringList{"Table_Origin"});
  EXPECT_EQ(Made(factory.NewDestController("Excel")).Arguments.Texts, QStringList{"Excel"});

  // Destination options come from the engine fakes, not from RegisterMadeThing, so the result is
  // checked as TMemDestOptions.
  auto dest = factory.NewDestOptions("Excel");
  auto* memDest = dynamic_cast<testsupport::TMemDestOptions*>(dest.get());
  ASSERT_NE(memDest, nullptr);
  EXPECT_EQ(memDest->Kind(), "Excel");
  EXPECT_EQ(memDest->Sheet(), "Data");  // InitDefaults ran

  // Passing the already suffixed Table_Origin selects the class kept here by qualified name, whose
  // product reports the name "by name".
  TRttiUtil::KeepClass("UTableSourceUIPackage.TTableSourceUIPackage", [] {
    return std::make_unique<TMadeThing>("by name", TConstructorArguments{});
  });
  EXPECT_EQ(Made(factory.NewSourceUIPackage("Table_Origin")).ClassName, "by name");
}

// Registers every UI part class as a TMadeThing, so each call below reveals which class the
// convert type's shape picked.
TEST_F(FactoryTest, ShapesPickTheirClasses) {
  for (const char* name : {"T1ItemSourceSetController",
                           "TNItemSourceSetController",
                           "T1ItemDestSetController",
                           "TNItemDestSetController",
                           "TNItemSourceSetUIPackage",
                           "TNItemDestSetUIPackage",
                           "TConvertExecuteUIPackage",
                           "TNItemConvertExecuteUIPackage",
                           "TConvertSessionExecuteController",
                           "TNItemConvertSessionExecuteController",
                           "TNullItemMapUIPackage",
                           "TItemMapUIPackage",
                           "TNullItemMapController",
                           "TNToNItemMapController",
                           "T1To1Wizard",
                           "TNTo1Wizard",
                           "TNToNWizard",
                           "TConvertUIPackage",
                           "TBatchConvertUIPackage",
                           "TPartUIPackage",
                           "TNullPreviewController",
                           "TFieldMapUIPackage",
                           "TFileColumnMapController",
                           "TShowDataSourceUIPackage",
                           "TFileDestUIPackage"})
    RegisterMadeThing(QString::fromLatin1(name));

  // Three shapes: one table to one file, a table set to one file (N to 1) and a table set to a
  // file set (N to N).
  const auto one = Type("TableToExcel");
  const auto nToOne = Type("TableSetToExcel");
  const auto nToN = Type("TableSetToExcelSet");
  const auto sourceSet = [&](const TConvertTypeOptions& t) {
    return factory.NewSourceSetController(t);
  };
  // The source set controller gets the source type, and set shapes add their set type as a second
  // text; the single shape passes only Table.
  EXPECT_EQ(Made(sourceSet(*one)).ClassName, "T1ItemSourceSetController");
  EXPECT_EQ(Made(sourceSet(*one)).Arguments.Texts, QStringList{"Table"});
  EXPECT_EQ(Made(sourceSet(*nToOne)).Arguments.Texts, (QStringList{"Table", "SetTypeNTo1"}));
  EXPECT_EQ(Made(sourceSet(*nToN)).Arguments.Texts, (QStringList{"Table", "SetTypeNToN"}));
  // N to 1 still uses the one-item destination set controller, since it writes one file. The N to
  // N controller gets Excel as its only text.
  EXPECT_EQ(Made(factory.NewDestSetController(*nToOne)).ClassName, "T1ItemDestSetController");
  EXPECT_EQ(Made(factory.NewDestSetController(*nToN)).Arguments.Texts, QStringList{"Excel"});
  // Single sources and single destinations use the item's own area package, while set sides use
  // the N-item set packages.
  EXPECT_EQ(Made(factory.NewSourceAreaUIPackage(*one)).ClassName, "TShowDataSourceUIPackage");
  EXPECT_EQ(Made(factory.NewSourceAreaUIPackage(*nToN)).ClassName, "TNItemSourceSetUIPackage");
  EXPECT_EQ(Made(factory.NewDestAreaUIPackage(*nToOne)).ClassName, "TFileDestUIPackage");
  EXPECT_EQ(Made(factory.NewDestAreaUIPackage(*nToN)).ClassName, "TNItemDestSetUIPackage");
  // N to 1 executes through the N-item package, maps items with the null map and runs the N to 1
  // wizard. N to N maps item to item and uses the batch convert package.
  EXPECT_EQ(Made(factory.NewExecuteUIPackage(*nToOne)).ClassName, "TNItemConvertExecuteUIPackage");
  EXPECT_EQ(Made(factory.NewExcuteController(*one)).ClassName, "TConvertSessionExecuteController");
  EXPECT_EQ(Made(factory.NewItemMapUIPackage(*nToOne)).ClassName, "TNullItemMapUIPackage");
  EXPECT_EQ(Made(factory.NewItemMapController(*nToN)).ClassName, "TNToNItemMapController");
  EXPECT_EQ(Made(factory.NewWizard(*nToOne)).ClassName, "TNTo1Wizard");
  EXPECT_EQ(Made(factory.NewConvertUIPackage(*nToN)).ClassName, "TBatchConvertUIPackage");
  EXPECT_EQ(Made(factory.NewPreviewUIPackage(*one)).ClassName, "TPartUIPackage");
  EXPECT_EQ(Made(factory.NewPreviewController(*one)).ClassName, "TNullPreviewController");
  EXPECT_EQ(Made(factory.NewFieldMapUIPackage(*one)).ClassName, "TFieldMapUIPackage");
  EXPECT_EQ(Made(factory.NewFieldMapController(*one)).ClassName, "TFileColumnMapController");

  // A plain source with a set destination fits no shape.
  const auto none = Type("TableToExcelSet");
  // Each refused call throws its own operation name followed by this text, which lists the type's
  // parts; SourceStoreType is empty here.
  const QString description =
      " Error ConvertTypeOptions: ConvertType: TableToExcelSet, SourceType: Table, DestType: "
      "ExcelSet, SourceStoreType: ";
  const std::pair<const char*, std::function<void()>> refused[] = {
      {"NewSourceAreaUIPackage", [&] { factory.NewSourceAreaUIPackage(*none); }},
      {"NewDestAreaUIPackage", [&] { factory.NewDestAreaUIPackage(*none); }},
      {"NewSourceSetOptions", [&] { factory.NewSourceSetOptions(*none); }},
      {"NewDestSetOptions", [&] { factory.NewDestSetOptions(*none); }},
      {"NewSourceSetController", [&] { factory.NewSourceSetController(*none); }},
      {"NewDestSetController", [&] { factory.NewDestSetController(*none); }},
      {"NewExecuteUIPackage", [&] { factory.NewExecuteUIPackage(*none); }},
      {"NewExcuteController", [&] { factory.NewExcuteController(*none); }},
      {"NewItemMapUIPackage", [&] { factory.NewItemMapUIPackage(*none); }},
      {"NewItemMapOptions", [&] { factory.NewItemMapOptions(*none); }},
      {"NewSourceSetOptions", [&] { factory.NewSession(*none); }}};
  // NewSession is paired with NewSourceSetOptions because the error it throws names that part, not
  // NewSession.
  for (const auto& [operation, action] : refused)
    EXPECT_EQ(ErrorOf(action),
              QStringLiteral("TConvertSessionObjectFactory.") + operation + description);
  // Unlike the calls above, these do not throw for an unfitting shape. The item map controller is
  // null, the wizard falls back to N to N and logs the type at debug level, and the convert
  // package falls back to the plain one.
  EXPECT_EQ(factory.NewItemMapController(*none), nullptr);
  testsupport::TLogCapture log;
  EXPECT_EQ(Made(factory.NewWizard(*none)).ClassName, "TNToNWizard");
  EXPECT_TRUE(
      log.Debug().contains("NewWizard, ConvertTypeOptions, ConvertType: TableToExcelSet, "
                           "SourceType: Table, DestType: ExcelSet, SourceStoreType: "));
  EXPECT_EQ(Made(factory.NewConvertUIPackage(*none)).ClassName, "TConvertUIPackage");
}

// An .ula file whose ConvertType is TableSetToExcelSet opens as a full N to N session. MemItems
// names one table here, so ItemCount is 1.
TEST_F(FactoryTest, OpeningAnAllTablesSessionMakesAnNToNSession) {
  testsupport::MemTables()["a"] = {{"x"}, {{"1"}}};
  testsupport::TempFolder temp;
  QFile file(temp.file("report.ula"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[Unload]\nConvertType=TableSetToExcelSet\nMemItems=a\n");
  file.close();
  // OpenSession returns the base task session, and the cast checks that it is a convert session.
  std::unique_ptr<TTaskSession> opened = factory.OpenSession(temp.file("report.ula"));
  auto* session = dynamic_cast<TConvertSession*>(opened.get());
  ASSERT_NE(session, nullptr);
  auto* sourceSet = dynamic_cast<TNItemSourceSetOptions*>(&session->SourceSet());
  ASSERT_NE(sourceSet, nullptr);
  EXPECT_EQ(sourceSet->GetSourceType(), "Table");
  EXPECT_EQ(sourceSet->GetSetType(), "SetTypeNToN");
  // The set type is passed on to the source options inside the set as well.
  EXPECT_EQ(sourceSet->SourceOptions().GetSetType(), "SetTypeNToN");
  EXPECT_NE(dynamic_cast<TNItemDestSetOptions*>(&session->DestSet()), nullptr);
  auto* map = dynamic_cast<TNToNItemMapOptions*>(&session->ItemMap());
  ASSERT_NE(map, nullptr);
  EXPECT_NE(dynamic_cast<TFileItemMapDestColumnOptions*>(&map->DestColumns()), nullptr);
  EXPECT_EQ(session->ItemCount(), 1);
}

// For these types the program's factory has no source or destination column options and no source
// column controller, and each error names the type.
TEST_F(FactoryTest, ProgramSpecificObjects) {
  EXPECT_EQ(ErrorOf([&] { factory.NewItemMapSourceColumnOptions("Table"); }),
            "TQuendrySessionObjectFactory.NewItemMapSourceColumnOptions Error SourceType: Table");
  EXPECT_EQ(ErrorOf([&] { factory.NewItemMapDestColumnOptions("Excel"); }),
            "TQuendrySessionObjectFactory.NewItemMapDestColumnOptions Error DestType: Excel");
  EXPECT_EQ(
      ErrorOf([&] { factory.NewItemMapSourceColumnController("Table"); }),
      "TQuendrySessionObjectFactory.NewItemMapSourceColumnController Error SourceType: Table");
  RegisterMadeThing("TFileItemMapDestColumnController");
  // The destination column controller is built with two true flags, and LOB options export CLOBs
  // by default.
  EXPECT_EQ(Made(factory.NewItemMapDestColumnController()).Arguments.Flags,
            (QList<bool>{true, true}));
  auto lob = factory.NewLobConvertOptions();
  EXPECT_TRUE(lob->GetExportClob());

  // The executor and log outputer are built for a session file name, and the outputer keeps the
  // log path it was given.
  auto executor = factory.NewExecutor("x.uld");
  EXPECT_NE(dynamic_cast<TConvertSessionExecutor*>(executor.get()), nullptr);
  auto outputer = factory.NewLogOutputer("x.uld", "/tmp/x.log");
  ASSERT_NE(dynamic_cast<TLogConvertOutputer*>(outputer.get()), nullptr);
  EXPECT_EQ(outputer->LogFile(), "/tmp/x.log");
}

TEST_F(FactoryTest, DialogsAreFormsMadeByName) {
  QStringList made;
  for (const char* name :
       {"OutputAllDlg", "OutputDlg", "PreviewSummaryDlg", "SimpleSummaryDlg", "OpenTableDlg",
        "OpenQueryDlg", "SelectSourceDBSchemaDlg", "SaveExcelDlg", "SaveExcelSetEnhanceDlg"}) {
    const QString className = QString::fromLatin1(name);
    // Each constructor appends its name to made before creating a QObject parented to owner, so
    // made shows which classes ran and in what order.
    TRttiUtil::KeepComponentClass(TConvertSessionObjectFactory::QualifiedClassName(className),
                                  [className, &made](QObject* owner) {
                                    made.append(className);
                                    return new QObject(owner);
                                  });
  }
  QObject owner;
  // The pairs run in the same order as the class names above, so made must match that list
  // exactly.
  const std::pair<const char*, const char*> dialogs[] = {
      {"TableSet", "Convert"},   {"Table", "Convert"}, {"Table", "Summary"},
      {"Query", "Summary"},      {"Table", "Source"},  {"Query", "Source"},
      {"TableSet", "SourceSet"}, {"Excel", "Dest"},    {"ExcelSet", "DestSet"}};
  for (const auto& [itemKind, dialogKind] : dialogs)
    EXPECT_EQ(factory.NewDialog(itemKind, dialogKind, &owner)->parent(), &owner);
  EXPECT_EQ(made, (QStringList{"OutputAllDlg", "OutputDlg", "PreviewSummaryDlg", "SimpleSummaryDlg",
                               "OpenTableDlg", "OpenQueryDlg", "SelectSourceDBSchemaDlg",
                               "SaveExcelDlg", "SaveExcelSetEnhanceDlg"}));
  // A pair with no dialog throws, naming the item and dialog kinds.
  EXPECT_EQ(ErrorOf([&] { factory.NewDialog("Query", "SourceSet", &owner); }),
            "Error ItemType/DlgType: Query/SourceSet");
}

// The engine part hands out the program's own factory typed as the base factory.
TEST(EngineRegistration, SessionPartMakesTheProgramsFactory) {
  std::shared_ptr<ISessionFramePart> part = NewEngineSessionPart();
  ASSERT_NE(part, nullptr);
  TOwned<TConvertSessionObjectFactory> factory = part->NewQuendrySessionObjectFactory();
  EXPECT_NE(dynamic_cast<TQuendrySessionObjectFactory*>(factory.get()), nullptr);
}

}  // namespace
