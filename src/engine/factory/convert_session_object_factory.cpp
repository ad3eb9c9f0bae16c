/*
 * Maps session file extensions, item kinds and convert types to the classes that make up a convert
 * session, and builds them. The lookup tables are filled lazily: the first call to EnsureTables
 * runs the subclass's Register methods, and every lookup goes through EnsureTables first. Objects
 * for one source or destination kind come from two-level tables keyed by role, then by kind. They
 * are built either by their qualified name through TRttiUtil or through TSessionClassConstructors
 * with text arguments. Objects that depend on the session's shape pick one class for each of the
 * one-to-one, n-to-one and n-to-n shapes. Most of them raise an exception naming the operation and
 * the type's description when the type fits no shape.
 */
#include "engine/factory/convert_session_object_factory.h"

#include <QFileInfo>

#include "engine/models/1_item_dest_set_options.h"
#include "engine/models/1_item_source_set_options.h"
#include "engine/models/convert_kinds.h"
#include "engine/models/convert_type_options.h"
#include "engine/models/item_map_dest_column_options.h"
#include "engine/models/item_map_source_column_options.h"
#include "engine/models/lob_convert_options.h"
#include "engine/models/n_item_dest_set_options.h"
#include "engine/models/n_item_source_set_options.h"
#include "engine/models/n_to_1_item_map_options.h"
#include "engine/models/n_to_n_item_map_options.h"
#include "engine/run/convert_session_executor.h"
#include "engine/run/log_convert_outputer.h"
#include "engine/session/convert_session.h"
#include "logging/log.h"
#include "logging/logger.h"

namespace {

// These class names get the kind plus "_Origin" as their text argument, but only when found under
// their matching source role.
const QString kShowDataSourceUIPackage = QStringLiteral("ShowDataSourceUIPackage");
const QString kShowDataSourceController = QStringLiteral("ShowDataSourceController");

// Classes whose constructor takes the destination kind.
bool TakesDestKind(const QString& className) {
  // The list is built on the first call. For these classes CreateByKind passes the kind itself as
  // the only text argument: FileDestOptions with kind "Xml" is constructed as TFileDestOptions
  // with "Xml".
  static const QStringList names = {
      QStringLiteral("FileDestUIPackage"),    QStringLiteral("FileDestOptions"),
      QStringLiteral("FileDestController"),   QStringLiteral("FolderContainUIPackage"),
      QStringLiteral("FolderContainOptions"), QStringLiteral("FolderContainController")};
  return names.contains(className);
}

// The message reads "TConvertSessionObjectFactory." plus the operation, then " Error
// ConvertTypeOptions: " plus GetDescription(). Because it is noreturn, callers may end after it
// without a return value.
[[noreturn]] void RaiseShapeError(const char* operation, const TConvertTypeOptions& convertType) {
  throw Exception(QStringLiteral("TConvertSessionObjectFactory.") + QLatin1String(operation) +
                  QStringLiteral(" Error ConvertTypeOptions: ") + convertType.GetDescription());
}

// One class (with its constructor texts) per session shape.
struct TShapeClass {
  QString ClassName;
  QStringList Texts;
};

// PickShape tests the entries in the order OneToOne, NToOne, NToN. An entry for a shape that the
// caller has already handled is left empty and is never reached.
struct TShapeClasses {
  TShapeClass OneToOne;
  TShapeClass NToOne;
  TShapeClass NToN;
};

// The class for the convert type's shape; null when it fits none.
const TShapeClass* PickShape(const TConvertTypeOptions& convertType, const TShapeClasses& classes) {
  // The first matching test wins, so a type that answers to more than one shape is taken as the
  // earliest of them.
  if (convertType.IsOneToOne()) return &classes.OneToOne;
  if (convertType.IsNToOne()) return &classes.NToOne;
  if (convertType.IsNToN()) return &classes.NToN;
  return nullptr;
}

// Only text arguments are passed, and the class is found by its full name in
// TSessionClassConstructors.
std::unique_ptr<TObject> ConstructShape(const TShapeClass& shape) {
  TConstructorArguments arguments;
  arguments.Texts = shape.Texts;
  return TSessionClassConstructors::Construct(shape.ClassName, arguments);
}

std::unique_ptr<TObject> ConstructByShape(const char* operation,
                                          const TConvertTypeOptions& convertType,
                                          const TShapeClasses& classes) {
  const TShapeClass* shape = PickShape(convertType, classes);
  // Raises before anything is constructed, so callers of ConstructByShape never receive null for
  // an unfitting type.
  if (!shape) RaiseShapeError(operation, convertType);
  return ConstructShape(*shape);
}

// The convert type handed to a constructor (which does not own it).
TConstructorArguments ConvertTypeArgument(const TConvertTypeOptions& convertType) {
  TConstructorArguments arguments;
  // The const is cast away only to fit the Objects list of the arguments.
  arguments.Objects = {const_cast<TConvertTypeOptions*>(&convertType)};
  return arguments;
}

// The n-item classes receive this GetItemKind result, while the one-to-one classes take the whole
// source or destination type.
QString SourceItemKind(const TConvertTypeOptions& convertType) {
  return GetItemKind(convertType.GetSourceType());
}

QString DestItemKind(const TConvertTypeOptions& convertType) {
  return GetItemKind(convertType.GetDestType());
}

}  // namespace

TConvertSessionObjectFactory::TConvertSessionObjectFactory() = default;

TConvertSessionObjectFactory::~TConvertSessionObjectFactory() = default;

void TConvertSessionObjectFactory::EnsureTables() const {
  // Every lookup and registration passes through here; the flag limits the filling of the tables
  // to the first call.
  if (FTablesFilled) return;
  // The tables are filled once by the subclass's registrations; lookups are
  // logically const.
  auto* self = const_cast<TConvertSessionObjectFactory*>(this);
  // The flag is set before the registrations run. A registration that calls RegisterSourceClass or
  // RegisterDestClass comes back here, and with the flag already set that call returns at once
  // instead of starting the registrations again.
  self->FTablesFilled = true;
  self->RegisterExtensions();
  self->RegisterFileSettings();
  self->RegisterForms();
  self->RegisterClasses();
}

// For "OutputDlg" this gives "UOutputDlg.TOutputDlg", the unit-qualified name handed to the RTTI
// helpers.
QString TConvertSessionObjectFactory::QualifiedClassName(const QString& className) {
  return QStringLiteral("U") + className + QStringLiteral(".T") + className;
}

// --- session files --------------------------------------------------------

bool TConvertSessionObjectFactory::IsSessionFile(const QString& fileName) const {
  EnsureTables();
  // suffix() is the text after the last dot, without the dot: "a.b.xyz" gives "xyz", which is
  // tested as ".xyz". A name with no suffix is never a session file, and the test keeps the
  // suffix's case.
  const QString suffix = QFileInfo(fileName).suffix();
  if (suffix.isEmpty()) return false;
  return FExtensions.contains(QLatin1Char('.') + suffix);
}

std::unique_ptr<TTaskSession> TConvertSessionObjectFactory::OpenSession(const QString& fileName) {
  return OpenConvertSession(fileName);
}

std::unique_ptr<TConvertSession> TConvertSessionObjectFactory::OpenConvertSession(
    const QString& fileName, bool sampling) {
  std::unique_ptr<TConvertTypeOptions> convertType =
      TConvertTypeOptions::CreateFromSessionFile(fileName);
  // A file whose convert type cannot be read from it falls back to the type registered for its
  // extension, looked up with the leading dot.
  if (!convertType)
    convertType = TConvertTypeOptions::CreateForConvertType(
        GetConvertTypeOfExt(QLatin1Char('.') + QFileInfo(fileName).suffix()));
  // The legacy destinations "SelectFile" and "SelectFileSet" are replaced by the kind from
  // GetLegacyDestType, with "Set" appended in the set case, before the session is built. The
  // session's classes are therefore made for the concrete kind.
  if (convertType->GetDestType() == QStringLiteral("SelectFile"))
    convertType->SetDestType(GetLegacyDestType(fileName));
  else if (convertType->GetDestType() == QStringLiteral("SelectFileSet"))
    convertType->SetDestType(GetLegacyDestType(fileName) + QStringLiteral("Set"));
  std::unique_ptr<TConvertSession> session = NewSession(*convertType);
  // Sampling is set before loading, so it is in place while the file loads.
  session->SetSampling(sampling);
  session->LoadFromFile(fileName);
  // Loading read the old kind back; the session was made for the new one.
  session->ConvertTypeOptions().SetDestType(convertType->GetDestType());
  return session;
}

// The same executor serves every session, and the name is not used.
std::unique_ptr<TSessionExecutor> TConvertSessionObjectFactory::NewExecutor(const QString&) {
  return std::make_unique<TConvertSessionExecutor>();
}

std::unique_ptr<TOutputer> TConvertSessionObjectFactory::NewLogOutputer(
    const QString&, const QString& logFileName) {
  auto outputer = std::make_unique<TLogConvertOutputer>();
  outputer->SetLogFile(logFileName);
  return outputer;
}

// --- registration and lookup ------------------------------------------------

void TConvertSessionObjectFactory::RegisterSourceClass(const QString& kind, const QString& role,
                                                       const QString& className) {
  EnsureTables();
  // Registering a kind again under the same role replaces its class, and a role's table is created
  // on its first registration.
  FSourceClasses[role].insert(kind, className);
}

void TConvertSessionObjectFactory::RegisterDestClass(const QString& kind, const QString& role,
                                                     const QString& className) {
  EnsureTables();
  FDestClasses[role].insert(kind, className);
}

QString TConvertSessionObjectFactory::LookupClass(const TClassTable& table, const QString& kind,
                                                  const QString& role, const char* operation,
                                                  const char* typeWord) const {
  EnsureTables();
  const QString where = QStringLiteral("TConvertSessionObjectFactory.") + QLatin1String(operation);
  const QString what = QStringLiteral(" Error ") + QLatin1String(typeWord) +
                       QStringLiteral("/ClassType: ") + kind + QLatin1Char('/') + role;
  // A role that was never registered raises "TryGetValue False". A kind missing under a registered
  // role yields an empty name and raises "Result Empty".
  auto roleClasses = table.constFind(role);
  if (roleClasses == table.constEnd())
    throw Exception(where + QStringLiteral(" TryGetValue False") + what);
  // Csv and Tsv share the Txt entries: kind "Tsv" with role "SourceOptions" returns the class
  // registered for "Txt", while the error text still names "Tsv".
  const bool textKind = kind == QStringLiteral("Csv") || kind == QStringLiteral("Tsv");
  const QString className = roleClasses->value(textKind ? QStringLiteral("Txt") : kind);
  if (className.isEmpty()) throw Exception(where + QStringLiteral(" Result Empty") + what);
  return className;
}

QString TConvertSessionObjectFactory::GetSourceTypeClass(const QString& kind,
                                                         const QString& role) const {
  return LookupClass(FSourceClasses, kind, role, "GetSourceTypeClass", "SourceType");
}

QString TConvertSessionObjectFactory::GetDestTypeClass(const QString& kind,
                                                       const QString& role) const {
  return LookupClass(FDestClasses, kind, role, "GetDestTypeClass", "DestType");
}

TSessionFileSetting TConvertSessionObjectFactory::GetFileSetting(const QString& convertType) const {
  EnsureTables();
  // An unregistered convert type yields a default-constructed setting, not an error.
  return FFileSettings.value(convertType);
}

QString TConvertSessionObjectFactory::GetConvertTypeOfExt(const QString& extension) const {
  EnsureTables();
  // Keys are lowercased both when added and when looked up, so ".ABC" finds ".abc". An unknown
  // extension gives an empty string.
  return FExtToConvertType.value(extension.toLower());
}

QStringList TConvertSessionObjectFactory::GetExtensions() const {
  EnsureTables();
  return FExtensions;
}

QString TConvertSessionObjectFactory::GetFormClass(const QString& name) const {
  EnsureTables();
  return FForms.value(name);
}

bool TConvertSessionObjectFactory::IsFileKind(const QString& kind) {
  // The test is case-sensitive, so "csv" is not a file kind.
  static const QStringList kinds = {"Txt", "Csv", "Tsv", "Ini", "Excel", "Xml", "Json", "Rdf"};
  return kinds.contains(kind);
}

QString TConvertSessionObjectFactory::GetItemsWord(const QString& setKind) {
  // The global scope operator reaches the free function of the same name; without it, this static
  // member would call itself.
  return ::GetItemsWord(setKind);
}

void TConvertSessionObjectFactory::AddExtension(const QString& extension,
                                                const QString& convertType) {
  // The kind map is keyed by the lowercased extension, so ".ABC" and ".abc" share one entry. The
  // extension list keeps each extension as written and skips exact duplicates.
  FExtToConvertType.insert(extension.toLower(), convertType);
  if (!FExtensions.contains(extension)) FExtensions.append(extension);
}

void TConvertSessionObjectFactory::AddFileSetting(const QString& convertType,
                                                  const TSessionFileSetting& setting) {
  FFileSettings.insert(convertType, setting);
}

void TConvertSessionObjectFactory::AddForm(const QString& name, const QString& className) {
  FForms.insert(name, className);
}

// --- creation by kind ---------------------------------------------------------

std::unique_ptr<TObject> TConvertSessionObjectFactory::CreateByKind(const QString& className,
                                                                    const QString& role,
                                                                    const QString& kind) {
  // A show-data class gets "_Origin" only in its own role: ShowDataSourceController under
  // SourceController with kind "Excel" is built as TShowDataSourceController with "Excel_Origin".
  const bool showsData =
      (className == kShowDataSourceUIPackage && role == QStringLiteral("SourceUIPackage")) ||
      (className == kShowDataSourceController && role == QStringLiteral("SourceController"));
  if (showsData || TakesDestKind(className)) {
    TConstructorArguments arguments;
    arguments.Texts = {showsData ? kind + QStringLiteral("_Origin") : kind};
    return TSessionClassConstructors::Construct(QStringLiteral("T") + className, arguments);
  }
  // Every other class is created by its qualified name with no arguments.
  return TRttiUtil::CreateObjectByName(QualifiedClassName(className));
}

template <class T>
std::unique_ptr<T> TConvertSessionObjectFactory::CreateSourceObject(const QString& kind,
                                                                    const QString& role) {
  // The role picks the table and the kind picks the class. Csv and Tsv resolve to Txt's class, but
  // CreateByKind still receives the kind asked for.
  return CheckedCast<T>(CreateByKind(GetSourceTypeClass(kind, role), role, kind));
}

template <class T>
std::unique_ptr<T> TConvertSessionObjectFactory::CreateDestObject(const QString& kind,
                                                                  const QString& role) {
  return CheckedCast<T>(CreateByKind(GetDestTypeClass(kind, role), role, kind));
}

// Each New* method below passes a fixed role name; that role must be registered for the kind, or
// LookupClass raises.
std::unique_ptr<TObject> TConvertSessionObjectFactory::NewSourceUIPackage(const QString& kind) {
  return CreateSourceObject<TObject>(kind, QStringLiteral("SourceUIPackage"));
}

std::unique_ptr<TSourceOptions> TConvertSessionObjectFactory::NewSourceOptions(
    const QString& kind) {
  return CreateSourceObject<TSourceOptions>(kind, QStringLiteral("SourceOptions"));
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewSourceController(const QString& kind) {
  return CreateSourceObject<TObject>(kind, QStringLiteral("SourceController"));
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewSourceSetChoiceUIPackage(
    const QString& kind) {
  return CreateSourceObject<TObject>(kind, QStringLiteral("SourceSetChoiceUIPackage"));
}

std::unique_ptr<TSourceSetChoiceOptions> TConvertSessionObjectFactory::NewSourceSetChoiceOptions(
    const QString& kind) {
  return CreateSourceObject<TSourceSetChoiceOptions>(kind,
                                                     QStringLiteral("SourceSetChoiceOptions"));
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewSourceSetChoiceController(
    const QString& kind) {
  return CreateSourceObject<TObject>(kind, QStringLiteral("SourceSetChoiceController"));
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewDestUIPackage(const QString& kind) {
  return CreateDestObject<TObject>(kind, QStringLiteral("DestUIPackage"));
}

std::unique_ptr<TDestOptions> TConvertSessionObjectFactory::NewDestOptions(const QString& kind) {
  std::unique_ptr<TDestOptions> options =
      CreateDestObject<TDestOptions>(kind, QStringLiteral("DestOptions"));
  // Destination options are the only ones given their defaults here; the other New*Options methods
  // return the object as constructed.
  options->InitDefaults();
  return options;
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewDestController(const QString& kind) {
  return CreateDestObject<TObject>(kind, QStringLiteral("DestController"));
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewFileExportUIPackage(const QString& kind) {
  return CreateDestObject<TObject>(kind, QStringLiteral("FileExportUIPackage"));
}

std::unique_ptr<TDataConvertModel> TConvertSessionObjectFactory::NewFileExportOptions(
    const QString& kind) {
  return CreateDestObject<TDataConvertModel>(kind, QStringLiteral("FileExportOptions"));
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewFileExportController(
    const QString& kind) {
  return CreateDestObject<TObject>(kind, QStringLiteral("FileExportController"));
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewDestSetContainUIPackage(
    const QString& kind) {
  return CreateDestObject<TObject>(kind, QStringLiteral("DestSetContainUIPackage"));
}

std::unique_ptr<TDestSetContainOptions> TConvertSessionObjectFactory::NewDestSetContainOptions(
    const QString& kind) {
  return CreateDestObject<TDestSetContainOptions>(kind, QStringLiteral("DestSetContainOptions"));
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewDestSetContainController(
    const QString& kind) {
  return CreateDestObject<TObject>(kind, QStringLiteral("DestSetContainController"));
}

// --- creation by convert type -------------------------------------------------

std::unique_ptr<TConvertSession> TConvertSessionObjectFactory::NewSession(
    const TConvertTypeOptions& convertType) {
  // The session receives a clone of the convert type, together with the file setting registered
  // under the type's name.
  auto session = std::make_unique<TConvertSession>(*this, convertType.Clone());
  session->SetFileSetting(GetFileSetting(convertType.GetConvertType()));
  return session;
}

std::unique_ptr<TSourceSetOptions> TConvertSessionObjectFactory::NewSourceSetOptions(
    const TConvertTypeOptions& convertType) {
  // One-to-one source sets take the whole source type. The n-item sets take the item kind plus the
  // set type that tells n-to-one from n-to-n.
  if (convertType.IsOneToOne())
    return std::make_unique<T1ItemSourceSetOptions>(*this, convertType.GetSourceType());
  if (convertType.IsNToOne())
    return std::make_unique<TNItemSourceSetOptions>(*this, SourceItemKind(convertType),
                                                    TNItemSourceSetOptions::kSetTypeNTo1);
  if (convertType.IsNToN())
    return std::make_unique<TNItemSourceSetOptions>(*this, SourceItemKind(convertType),
                                                    TNItemSourceSetOptions::kSetTypeNToN);
  RaiseShapeError("NewSourceSetOptions", convertType);
}

std::unique_ptr<TDestSetOptions> TConvertSessionObjectFactory::NewDestSetOptions(
    const TConvertTypeOptions& convertType) {
  // N-to-one shares the one-to-one single-item destination set, which is built from the whole
  // destination type.
  if (convertType.IsOneToOne() || convertType.IsNToOne())
    return std::make_unique<T1ItemDestSetOptions>(*this, convertType.GetDestType());
  if (convertType.IsNToN())
    return std::make_unique<TNItemDestSetOptions>(*this, DestItemKind(convertType));
  RaiseShapeError("NewDestSetOptions", convertType);
}

std::unique_ptr<TItemMapOptions> TConvertSessionObjectFactory::NewItemMapOptions(
    const TConvertTypeOptions& convertType) {
  // Only the n-to-n map receives the factory and the convert type.
  if (convertType.IsOneToOne()) return std::make_unique<T1To1ItemMapOptions>();
  if (convertType.IsNToOne()) return std::make_unique<TNTo1ItemMapOptions>();
  if (convertType.IsNToN()) return std::make_unique<TNToNItemMapOptions>(*this, convertType);
  RaiseShapeError("NewItemMapOptions", convertType);
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewConvertUIPackage(
    const TConvertTypeOptions& convertType) {
  // There is no shape check here: any type that is not n-to-n, including one of no shape, gets the
  // plain package.
  const QString className = convertType.IsNToN() ? QStringLiteral("TBatchConvertUIPackage")
                                                 : QStringLiteral("TConvertUIPackage");
  return TSessionClassConstructors::Construct(className, ConvertTypeArgument(convertType));
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewViewConfiguration(
    TConvertSession& session, TObject& uiPackage) {
  TConstructorArguments arguments;
  arguments.Objects = {&session, &uiPackage};
  return TSessionClassConstructors::Construct(QStringLiteral("TConvertSessionViewConfiguration"),
                                              arguments);
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewWizard(
    const TConvertTypeOptions& convertType) {
  TLog::GetLogger().Debug(QStringLiteral("NewWizard, ConvertTypeOptions, ") +
                          convertType.GetDescription());
  // The default is the n-to-n wizard, so a type that matches no shape also gets it rather than an
  // error.
  QString className = QStringLiteral("TNToNWizard");
  if (convertType.IsOneToOne())
    className = QStringLiteral("T1To1Wizard");
  else if (convertType.IsNToOne())
    className = QStringLiteral("TNTo1Wizard");
  // The wizard keeps the convert type; the caller keeps it alive.
  return TSessionClassConstructors::Construct(className, ConvertTypeArgument(convertType));
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewSourceAreaUIPackage(
    const TConvertTypeOptions& convertType) {
  if (convertType.IsOneToOne()) return NewSourceUIPackage(convertType.GetSourceType());
  const QString itemKind = SourceItemKind(convertType);
  // One-to-one returned above, so its entry is empty. The two n shapes share one class and differ
  // only in the set type.
  return ConstructByShape("NewSourceAreaUIPackage", convertType,
                          {{},
                           {QStringLiteral("TNItemSourceSetUIPackage"),
                            {itemKind, TNItemSourceSetOptions::kSetTypeNTo1}},
                           {QStringLiteral("TNItemSourceSetUIPackage"),
                            {itemKind, TNItemSourceSetOptions::kSetTypeNToN}}});
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewDestAreaUIPackage(
    const TConvertTypeOptions& convertType) {
  if (convertType.IsOneToOne() || convertType.IsNToOne())
    return NewDestUIPackage(convertType.GetDestType());
  // Both single-destination shapes returned above, so only the n-to-n entry is filled.
  return ConstructByShape(
      "NewDestAreaUIPackage", convertType,
      {{}, {}, {QStringLiteral("TNItemDestSetUIPackage"), {DestItemKind(convertType)}}});
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewSourceSetController(
    const TConvertTypeOptions& convertType) {
  const QString itemKind = SourceItemKind(convertType);
  return ConstructByShape(
      "NewSourceSetController", convertType,
      {{QStringLiteral("T1ItemSourceSetController"), {convertType.GetSourceType()}},
       {QStringLiteral("TNItemSourceSetController"),
        {itemKind, TNItemSourceSetOptions::kSetTypeNTo1}},
       {QStringLiteral("TNItemSourceSetController"),
        {itemKind, TNItemSourceSetOptions::kSetTypeNToN}}});
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewDestSetController(
    const TConvertTypeOptions& convertType) {
  // One-to-one and n-to-one share the same controller and the same destination type argument.
  const TShapeClass single{QStringLiteral("T1ItemDestSetController"), {convertType.GetDestType()}};
  return ConstructByShape(
      "NewDestSetController", convertType,
      {single, single, {QStringLiteral("TNItemDestSetController"), {DestItemKind(convertType)}}});
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewExecuteUIPackage(
    const TConvertTypeOptions& convertType) {
  // Both n shapes share one execute package, and none of the three takes arguments.
  return ConstructByShape("NewExecuteUIPackage", convertType,
                          {{QStringLiteral("TConvertExecuteUIPackage"), {}},
                           {QStringLiteral("TNItemConvertExecuteUIPackage"), {}},
                           {QStringLiteral("TNItemConvertExecuteUIPackage"), {}}});
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewExcuteController(
    const TConvertTypeOptions& convertType) {
  return ConstructByShape("NewExcuteController", convertType,
                          {{QStringLiteral("TConvertSessionExecuteController"), {}},
                           {QStringLiteral("TNItemConvertSessionExecuteController"), {}},
                           {QStringLiteral("TNItemConvertSessionExecuteController"), {}}});
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewItemMapUIPackage(
    const TConvertTypeOptions& convertType) {
  return ConstructByShape("NewItemMapUIPackage", convertType,
                          {{QStringLiteral("TNullItemMapUIPackage"), {}},
                           {QStringLiteral("TNullItemMapUIPackage"), {}},
                           {QStringLiteral("TItemMapUIPackage"), {}}});
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewItemMapController(
    const TConvertTypeOptions& convertType) {
  // Unlike the other shape lookups, a type that fits no shape gives null here instead of an
  // exception.
  const TShapeClasses classes{{QStringLiteral("TNullItemMapController"), {}},
                              {QStringLiteral("TNullItemMapController"), {}},
                              {QStringLiteral("TNToNItemMapController"), {}}};
  const TShapeClass* shape = PickShape(convertType, classes);
  return shape ? ConstructShape(*shape) : nullptr;
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewPreviewUIPackage(
    const TConvertTypeOptions& convertType) {
  // Only a destination of exactly "Table" gets the grid preview classes; every other destination
  // gets placeholder classes.
  const bool table = convertType.GetDestType() == QStringLiteral("Table");
  return TSessionClassConstructors::Construct(table ? QStringLiteral("TGridPreviewUIPackage")
                                                    : QStringLiteral("TPartUIPackage"));
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewPreviewController(
    const TConvertTypeOptions& convertType) {
  const bool table = convertType.GetDestType() == QStringLiteral("Table");
  return TSessionClassConstructors::Construct(table ? QStringLiteral("TGridPreviewController")
                                                    : QStringLiteral("TNullPreviewController"));
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewFieldMapUIPackage(
    const TConvertTypeOptions& convertType) {
  const QString& dest = convertType.GetDestType();
  // The set destinations MongoCollectionSet and TableSet get a TPartUIPackage; every other
  // destination gets TFieldMapUIPackage.
  const bool noFieldMap =
      dest == QStringLiteral("MongoCollectionSet") || dest == QStringLiteral("TableSet");
  return TSessionClassConstructors::Construct(noFieldMap ? QStringLiteral("TPartUIPackage")
                                                         : QStringLiteral("TFieldMapUIPackage"));
}

QObject* TConvertSessionObjectFactory::NewDialog(const QString& itemKind, const QString& dialogKind,
                                                 QObject* owner) {
  QString className;
  // Convert dialogs depend on whether the item kind is a set kind, and Summary dialogs on whether
  // it is "Table". Any other dialog kind raises, with both kinds in the message.
  if (dialogKind == QStringLiteral("Convert"))
    className = IsSetKind(itemKind) ? QStringLiteral("OutputAllDlg") : QStringLiteral("OutputDlg");
  else if (dialogKind == QStringLiteral("Summary"))
    className = itemKind == QStringLiteral("Table") ? QStringLiteral("PreviewSummaryDlg")
                                                    : QStringLiteral("SimpleSummaryDlg");
  else
    throw Exception(QStringLiteral("Error ItemType/DlgType: ") + itemKind + QLatin1Char('/') +
                    dialogKind);
  // The dialog is created as a component belonging to owner, by its qualified name.
  return TRttiUtil::CreateComponentByName(QualifiedClassName(className), owner);
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::NewFieldMapController(
    const TConvertTypeOptions& convertType) {
  const QString& dest = convertType.GetDestType();
  // Only the two destinations for which NewFieldMapUIPackage returns a TPartUIPackage get a
  // controller; every other destination raises.
  if (dest == QStringLiteral("MongoCollectionSet") || dest == QStringLiteral("TableSet"))
    return TSessionClassConstructors::Construct(QStringLiteral("TNullFieldMapController"));
  throw Exception(
      QStringLiteral(
          "TConvertSessionObjectFactory.NewFieldMapController Error ConvertTypeOptions: ") +
      convertType.GetDescription());
}
