/*
 * Fills the generic factory's registration tables for the program's four convert types and answers
 * the requests the generic factory leaves to it. The Register* overrides run once, on first use of
 * the tables. Item-map column, field-map and large-object requests skip the tables: those taking a
 * kind check it by exact text, each builds one fixed class, mostly through
 * TSessionClassConstructors, and any other kind raises Exception.
 */
#include "engine/factory/quendry_session_object_factory.h"

#include "engine/models/file_item_map_dest_column_options.h"
#include "engine/models/item_map_source_column_options.h"
#include "engine/models/lob_convert_options.h"

namespace {

// One table row; Text turns its narrow literals into QString when the row is registered.
struct TClassEntry {
  const char* Role;
  const char* Kind;
  const char* ClassName;
};

// The "_Origin" rows name the plain table and query classes; the "Table" and "Query" rows put
// ShowDataSource classes in front, which are constructed with kind + "_Origin" and so lead back to
// those rows.
constexpr TClassEntry kSourceClasses[] = {
    {"SourceUIPackage", "Table_Origin", "TableSourceUIPackage"},
    {"SourceOptions", "Table_Origin", "TableSourceOptions"},
    {"SourceController", "Table_Origin", "TableSourceController"},
    {"SourceUIPackage", "Query_Origin", "QuerySourceUIPackage"},
    {"SourceOptions", "Query_Origin", "QuerySourceOptions"},
    {"SourceController", "Query_Origin", "QuerySourceController"},
    {"SourceUIPackage", "Table", "ShowDataSourceUIPackage"},
    {"SourceOptions", "Table", "TableSourceOptions"},
    {"SourceController", "Table", "ShowDataSourceController"},
    {"SourceUIPackage", "Query", "ShowDataSourceUIPackage"},
    {"SourceOptions", "Query", "QuerySourceOptions"},
    {"SourceController", "Query", "ShowDataSourceController"},
};

// The "Excel" Dest* rows name FileDest classes, which are constructed with the destination kind
// "Excel".
constexpr TClassEntry kDestClasses[] = {
    {"SourceSetChoiceUIPackage", "Table", "SchemaChoiceUIPackage"},
    {"SourceSetChoiceOptions", "Table", "SchemaChoiceOptions"},
    {"SourceSetChoiceController", "Table", "SchemaChoiceController"},
    {"DestUIPackage", "Excel", "FileDestUIPackage"},
    {"DestOptions", "Excel", "FileDestOptions"},
    {"DestController", "Excel", "FileDestController"},
    {"FileExportUIPackage", "Excel", "ExcelExportUIPackage"},
    {"FileExportOptions", "Excel", "ExcelExportOptions"},
    {"FileExportController", "Excel", "ExcelExportController"},
    {"DestSetContainUIPackage", "Excel", "ExcelDestSetContainUIPackage"},
    {"DestSetContainOptions", "Excel", "ExcelDestSetContainOptions"},
    {"DestSetContainController", "Excel", "ExcelDestSetContainController"},
};

QString Text(const char* text) {
  return QString::fromLatin1(text);
}

}  // namespace

// Extensions are stored lowercased for lookup, so an extension ".ULD" still maps to "TableToExcel"
// through GetConvertTypeOfExt, though IsSessionFile compares them exactly.
void TQuendrySessionObjectFactory::RegisterExtensions() {
  AddExtension(QStringLiteral(".uld"), QStringLiteral("TableToExcel"));
  AddExtension(QStringLiteral(".ulq"), QStringLiteral("QueryToExcel"));
  AddExtension(QStringLiteral(".uls"), QStringLiteral("TableSetToExcel"));
  AddExtension(QStringLiteral(".ula"), QStringLiteral("TableSetToExcelSet"));
}

// All four settings share the section "Unload", and each one's extension text matches the
// registered extension without its dot, e.g. "uld" for ".uld".
void TQuendrySessionObjectFactory::RegisterFileSettings() {
  const QString section = QStringLiteral("Unload");
  AddFileSetting(
      QStringLiteral("TableToExcel"),
      {QStringLiteral("TableSessions"), QStringLiteral("Export From Table Session(*.uld)|*.uld"),
       QStringLiteral("uld"), section});
  AddFileSetting(
      QStringLiteral("QueryToExcel"),
      {QStringLiteral("QuerySessions"), QStringLiteral("Export From Query Session(*.ulq)|*.ulq"),
       QStringLiteral("ulq"), section});
  AddFileSetting(QStringLiteral("TableSetToExcel"),
                 {QStringLiteral("SimilarTablesSessions"),
                  QStringLiteral("Export Similar Tables Session(*.uls)|*.uls"),
                  QStringLiteral("uls"), section});
  AddFileSetting(
      QStringLiteral("TableSetToExcelSet"),
      {QStringLiteral("AllSessions"), QStringLiteral("Batch Unload Session(*.ula)|*.ula"),
       QStringLiteral("ula"), section});
}

// Of the twelve destination rows, only the three "SourceSetChoice" ones for "Table" pass the test
// below and are registered twice.
void TQuendrySessionObjectFactory::RegisterClasses() {
  for (const TClassEntry& entry : kSourceClasses)
    RegisterSourceClass(Text(entry.Kind), Text(entry.Role), Text(entry.ClassName));
  for (const TClassEntry& entry : kDestClasses) {
    const QString role = Text(entry.Role);
    RegisterDestClass(Text(entry.Kind), role, Text(entry.ClassName));
    // The set-choice rows sit among the destination rows, but the source sets
    // look them up with the source kind on the source side, so they are kept
    // on both sides.
    if (role.startsWith(QStringLiteral("SourceSetChoice")))
      RegisterSourceClass(Text(entry.Kind), role, Text(entry.ClassName));
  }
}

// Matches dialog kind and item kind together, so a pair such as ("Source", "TableSet") or any
// "Convert" or "Summary" request falls through to the generic dialogs.
QObject* TQuendrySessionObjectFactory::NewDialog(const QString& itemKind, const QString& dialogKind,
                                                 QObject* owner) {
  QString className;
  if (dialogKind == QStringLiteral("Source") && itemKind == QStringLiteral("Table"))
    className = QStringLiteral("OpenTableDlg");
  else if (dialogKind == QStringLiteral("Source") && itemKind == QStringLiteral("Query"))
    className = QStringLiteral("OpenQueryDlg");
  else if (dialogKind == QStringLiteral("SourceSet") && itemKind == QStringLiteral("TableSet"))
    className = QStringLiteral("SelectSourceDBSchemaDlg");
  else if (dialogKind == QStringLiteral("Dest") && itemKind == QStringLiteral("Excel"))
    className = QStringLiteral("SaveExcelDlg");
  else if (dialogKind == QStringLiteral("DestSet") && itemKind == QStringLiteral("ExcelSet"))
    className = QStringLiteral("SaveExcelSetEnhanceDlg");
  else
    return TConvertSessionObjectFactory::NewDialog(itemKind, dialogKind, owner);
  // The short name becomes "U" + name + ".T" + name, e.g. "SaveExcelDlg" gives
  // "USaveExcelDlg.TSaveExcelDlg", and the form is created by name with the given owner.
  return TRttiUtil::CreateComponentByName(QualifiedClassName(className), owner);
}

// Only the exact text "TableSet" is accepted, and Construct checks the made object's type; any
// other kind, e.g. "Query", raises an Exception ending in "Error SourceType: Query".
std::unique_ptr<TItemMapSourceColumnOptions>
TQuendrySessionObjectFactory::NewItemMapSourceColumnOptions(const QString& sourceKind) {
  if (sourceKind == QStringLiteral("TableSet"))
    return Construct<TItemMapSourceColumnOptions>(
        QStringLiteral("TTableItemMapSourceColumnOptions"));
  throw Exception(
      QStringLiteral(
          "TQuendrySessionObjectFactory.NewItemMapSourceColumnOptions Error SourceType: ") +
      sourceKind);
}

// Built directly, with no registry lookup, since its class is visible here; any kind but
// "ExcelSet" raises.
std::unique_ptr<TItemMapDestColumnOptions>
TQuendrySessionObjectFactory::NewItemMapDestColumnOptions(const QString& destKind) {
  if (destKind == QStringLiteral("ExcelSet"))
    return std::make_unique<TFileItemMapDestColumnOptions>();
  throw Exception(
      QStringLiteral("TQuendrySessionObjectFactory.NewItemMapDestColumnOptions Error DestType: ") +
      destKind);
}

// Unlike the options above, the result comes back as a plain TObject with no type check; an
// unregistered class name raises in Construct.
std::unique_ptr<TObject> TQuendrySessionObjectFactory::NewItemMapSourceColumnController(
    const QString& sourceKind) {
  if (sourceKind == QStringLiteral("TableSet"))
    return TSessionClassConstructors::Construct(
        QStringLiteral("TTableItemMapSourceColumnController"));
  throw Exception(
      QStringLiteral(
          "TQuendrySessionObjectFactory.NewItemMapSourceColumnController Error SourceType: ") +
      sourceKind);
}

std::unique_ptr<TObject> TQuendrySessionObjectFactory::NewItemMapDestColumnController() {
  TConstructorArguments arguments;
  arguments.Flags = {true, true};  // hide "Destination Item" and "Fields"
  return TSessionClassConstructors::Construct(QStringLiteral("TFileItemMapDestColumnController"),
                                              arguments);
}

// The class name must match the registered one apart from letter case, since the registry keys are
// lowercased.
std::unique_ptr<TObject> TQuendrySessionObjectFactory::NewItemMapFieldsConfigColumnController() {
  return TSessionClassConstructors::Construct(
      QStringLiteral("TNullItemMapFiledsConfigColumnController"));
}

// The convert type is ignored: every convert type gets the same column map controller.
std::unique_ptr<TObject> TQuendrySessionObjectFactory::NewFieldMapController(
    const TConvertTypeOptions&) {
  return TSessionClassConstructors::Construct(QStringLiteral("TFileColumnMapController"));
}

// The options are made directly, while the two matching pages below come from the registry and
// raise if their classes were never registered.
std::unique_ptr<TLobConvertOptions> TQuendrySessionObjectFactory::NewLobConvertOptions() {
  return std::make_unique<TLobConvertOptions>();
}

std::unique_ptr<TObject> TQuendrySessionObjectFactory::NewLobUIPackage() {
  return TSessionClassConstructors::Construct(QStringLiteral("TLobUnloadSimpleUIPackage"));
}

std::unique_ptr<TObject> TQuendrySessionObjectFactory::NewLobController() {
  return TSessionClassConstructors::Construct(QStringLiteral("TLobUnloadSimpleController"));
}
