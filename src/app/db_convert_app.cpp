/*
 * Holds the database side of a conversion run. InitObjects first settles the source and
 * destination database kinds, then builds their database object factories and two convert object
 * factories through the registered database part, and publishes non-owning pointers to them in the
 * global stores. RunCommandLine hands the same pointers to the command-line processor, and
 * SwitchSourceDBType later replaces only the source factory. The destination database factory is
 * either owned here or an alias of the source factory, and the shared checks in SwitchSourceDBType
 * and FreeObjects rely on that. FreeObjects clears the stores before it frees anything.
 */
#include "app/db_convert_app.h"

#include <cstdio>

#include "app/db_type_abbreviation.h"
#include "base/exception.h"
#include "base/ini_file.h"
#include "db/db_convert_global_store.h"
#include "db/db_global_store.h"
#include "db/logon_option.h"
#include "engine/io/db_kind_names.h"
#include "logging/log.h"
#include "logging/logger.h"

namespace {

// Line separator of the multi-line info texts built below.
const QString kCrLf = QStringLiteral("\r\n");

// Empty when there is no factory or no database part; otherwise whatever version text the part
// reports for the factory.
QString OpenServerVersion(TDBObjectFactory* factory) {
  IDBFramePart* db = TAppParts::DBPart();
  return factory && db ? db->GetOpenServerVersion(*factory) : QString();
}

// The early return on an empty version also guards the dereferences below: a non-empty version
// means that both the factory and the database part exist.
QString DBInfo(TDBObjectFactory* factory) {
  const QString version = OpenServerVersion(factory);
  if (version.isEmpty()) return QString();
  return QStringLiteral("DB Type: ") + TAppParts::DBPart()->GetDBType(*factory) + kCrLf +
         QStringLiteral("Version: ") + version;
}

}  // namespace

TDBConvertApp::TDBConvertApp() = default;

TDBConvertApp::~TDBConvertApp() {
  FreeObjects();
}

TDBConvertApp& TDBConvertApp::GetInstance() {
  // The cast yields null both when no application object exists and when it is of another class,
  // so both cases raise the same message.
  auto* app = dynamic_cast<TDBConvertApp*>(FInstance);
  if (!app) throw Exception(QStringLiteral("TDBConvertApp not create."));
  return *app;
}

void TDBConvertApp::InitSourceDBType() {
  // The kind of a run: the dbtype argument, else the "DBType" key of the
  // session file's [SourceDB] section, else SQL Server.
  const QStringList arguments = ProcessArguments();
  QString kind = ParamValue(arguments, QStringLiteral("dbtype")).trimmed();
  const QString session = ParamValue(arguments, QStringLiteral("session")).trimmed();
  if (kind.isEmpty() && !session.isEmpty())
    kind = TIniFile(session).ReadString(QStringLiteral("SourceDB"), QStringLiteral("DBType"),
                                        QString());
  // An empty kind falls back to "MsSql", the expansion of "Sql", without normalizing; any given
  // kind goes through NormalizeDBKind.
  FSourceDBType =
      kind.isEmpty() ? ExpandDBTypeAbbreviation(QStringLiteral("Sql")) : NormalizeDBKind(kind);
  // A kind without classes would fail later with the name of a missing class.
  const QStringList known = KnownDBKinds();
  // Neither the default kind nor any kind checked without a database part is tested here; an
  // unknown explicit kind such as "dbtype=xyz" sets exit code 2 and then raises a message listing
  // the known kinds in lower case.
  if (!kind.isEmpty() && TAppParts::DBPart() && !known.contains(FSourceDBType)) {
    SetExitCode(2);
    throw Exception(QStringLiteral("unknown database type: ") + kind + QStringLiteral(" (known: ") +
                    known.join(QStringLiteral(", ")).toLower() + QLatin1Char(')'));
  }
}

void TDBConvertApp::InitDestDBType() {
  FDestDBType = ExpandDBTypeAbbreviation(QStringLiteral("Sql"));
}

void TDBConvertApp::InitObjects() {
  // The kinds are settled before any factory is made from them, so an exception from
  // InitSourceDBType leaves no factories behind.
  InitSourceDBType();
  InitDestDBType();
  IDBFramePart* db = TAppParts::DBPart();
  // Without a database part every factory stays null, and so do the global stores.
  if (!db) {
    TLog::GetLogger().Debug(
        QStringLiteral("No database part plugged in: no database or convert object factories"));
    return;
  }
  if (!FSourceDBType.isEmpty()) FSourceDBObjectFactory = db->NewDBObjectFactory(FSourceDBType);
  // When shared, the destination pointer aliases the source factory and FOwnedDestDBObjectFactory
  // stays empty, so the factory is freed only once; an empty destination kind (TQuendry) leaves
  // the destination null unless shared.
  if (SameDBForSourceAndDest()) {
    FDestDBObjectFactory = FSourceDBObjectFactory.get();
  } else if (!FDestDBType.isEmpty()) {
    FOwnedDestDBObjectFactory = db->NewDBObjectFactory(FDestDBType);
    FDestDBObjectFactory = FOwnedDestDBObjectFactory.get();
  }
  // Both convert factories are always created, but each is bound only to a database factory that
  // exists.
  FSourceConvertObjectFactory = db->NewDBConvertObjectFactory();
  FDestConvertObjectFactory = db->NewDBConvertObjectFactory();
  if (FSourceDBObjectFactory)
    db->BindToConnection(*FSourceConvertObjectFactory, *FSourceDBObjectFactory);
  if (FDestDBObjectFactory) db->BindToConnection(*FDestConvertObjectFactory, *FDestDBObjectFactory);
  // The stores receive raw, non-owning pointers, so FreeObjects must clear them before the
  // factories are freed.
  TDBGlobalStore::SourceDBObjectFactory = FSourceDBObjectFactory.get();
  TDBGlobalStore::DestDBObjectFactory = FDestDBObjectFactory;
  TDBConvertGlobalStore::SourceConvertObjectFactory = FSourceConvertObjectFactory.get();
  TDBConvertGlobalStore::DestConvertObjectFactory = FDestConvertObjectFactory.get();
}

void TDBConvertApp::SwitchSourceDBType(const QString& kind) {
  const QString normalized = NormalizeDBKind(kind);
  // Nothing happens only when the kind matches and a factory already exists; a run that has no
  // source factory yet still builds one.
  if (normalized == FSourceDBType && FSourceDBObjectFactory) return;
  IDBFramePart* db = TAppParts::DBPart();
  if (!db) throw Exception(QStringLiteral("No database part plugged in: can not use ") + kind);
  // The new factory is made before any member changes, so a failure here leaves the current
  // factory, kind and bindings in place.
  TOwned<TDBObjectFactory> factory = db->NewDBObjectFactory(normalized);
  TLog::GetLogger().Debug(QStringLiteral("Source database kind: ") + normalized);
  // Sharing has to be detected before the swap, because afterwards the source no longer points at
  // the factory the destination aliases.
  const bool shared = FDestDBObjectFactory == FSourceDBObjectFactory.get();
  // After the swap `factory` holds the former source factory, which stays alive until the bindings
  // and stores below point at the new one.
  std::swap(FSourceDBObjectFactory, factory);
  FSourceDBType = normalized;
  if (shared) FDestDBObjectFactory = FSourceDBObjectFactory.get();
  if (FSourceConvertObjectFactory)
    db->BindToConnection(*FSourceConvertObjectFactory, *FSourceDBObjectFactory);
  if (shared && FDestConvertObjectFactory)
    db->BindToConnection(*FDestConvertObjectFactory, *FSourceDBObjectFactory);
  TDBGlobalStore::SourceDBObjectFactory = FSourceDBObjectFactory.get();
  if (shared) TDBGlobalStore::DestDBObjectFactory = FDestDBObjectFactory;
  factory.reset();  // the former factory, after nothing refers to it any more
}

void TDBConvertApp::FreeObjects() {
  // Each store is cleared only if it still points at this object's factory, so a pointer set
  // elsewhere is left alone; the stores are cleared before the resets so they never hold a freed
  // pointer.
  if (TDBGlobalStore::SourceDBObjectFactory == FSourceDBObjectFactory.get())
    TDBGlobalStore::SourceDBObjectFactory = nullptr;
  if (TDBGlobalStore::DestDBObjectFactory == FDestDBObjectFactory)
    TDBGlobalStore::DestDBObjectFactory = nullptr;
  if (TDBConvertGlobalStore::SourceConvertObjectFactory == FSourceConvertObjectFactory.get())
    TDBConvertGlobalStore::SourceConvertObjectFactory = nullptr;
  if (TDBConvertGlobalStore::DestConvertObjectFactory == FDestConvertObjectFactory.get())
    TDBConvertGlobalStore::DestConvertObjectFactory = nullptr;
  FSourceDBObjectFactory.reset();
  // The destination pointer is only an alias, so nulling it frees nothing. A repeated call, such
  // as the one the destructor makes, finds only null pointers here.
  FDestDBObjectFactory = nullptr;
  FOwnedDestDBObjectFactory.reset();
  FSourceConvertObjectFactory.reset();
  FDestConvertObjectFactory.reset();
}

TDBLogonOption* TDBConvertApp::GetSourceLogonOption() {
  IDBFramePart* db = TAppParts::DBPart();
  // Null without a source factory or without a database part; the destination follows the same
  // rule.
  return FSourceDBObjectFactory && db ? db->GetLogonOption(*FSourceDBObjectFactory) : nullptr;
}

TDBLogonOption* TDBConvertApp::GetDestLogonOption() {
  IDBFramePart* db = TAppParts::DBPart();
  return FDestDBObjectFactory && db ? db->GetLogonOption(*FDestDBObjectFactory) : nullptr;
}

bool TDBConvertApp::RunCommandLine() {
  // Null when no command-line processor creator is registered.
  std::unique_ptr<ICmdLineProcessor> processor = TAppParts::NewCmdLineProcessor();
  if (!processor) {
    const QString message = QStringLiteral(
        "No command-line processor is plugged in; the arguments were not processed.");
    TLog::GetLogger().Error(message);
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return false;
  }
  // The processor gets non-owning pointers, and the destination database factory among them may be
  // null.
  processor->SetSourceDBObjectFactory(FSourceDBObjectFactory.get());
  processor->SetDestDBObjectFactory(FDestDBObjectFactory);
  processor->SetSourceConvertObjectFactory(FSourceConvertObjectFactory.get());
  processor->SetDestConvertObjectFactory(FDestConvertObjectFactory.get());
  processor->SetSessionObjectFactory(SessionObjectFactory());
  const bool result = processor->Execute();
  // The processor is freed here, while the factories it was given still exist.
  processor.reset();
  return result;
}

QString TDBConvertApp::GetSystemInfo() const {
  // Each version line is appended only when that factory's version is non-empty; with a shared
  // factory both lines carry the same version.
  QString text = TConvertApp::GetSystemInfo();
  const QString source = OpenServerVersion(FSourceDBObjectFactory.get());
  if (!source.isEmpty()) text += kCrLf + QStringLiteral("Source DB Version: ") + source;
  const QString dest = OpenServerVersion(FDestDBObjectFactory);
  if (!dest.isEmpty()) text += kCrLf + QStringLiteral("Dest DB Version: ") + dest;
  return text;
}

QString TDBConvertApp::GetSourceDBInfo() const {
  return DBInfo(FSourceDBObjectFactory.get());
}

QString TDBConvertApp::GetDestDBInfo() const {
  return DBInfo(FDestDBObjectFactory);
}
