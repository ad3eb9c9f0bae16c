/*
 * Builds the per-kind database objects, most of them by registered class name from the kind or
 * provider name, and binds the dictionary and script executor to the connection that the logon
 * service owns.
 */
#include "db/db_object_factory.h"

#include "base/rtti_util.h"
#include "db/db_connection.h"
#include "db/db_dictionary.h"
#include "db/db_helper.h"
#include "db/db_logon.h"
#include "db/db_logon_option.h"
#include "db/sql_executor.h"
#include "engine/io/db_kind_names.h"

TDBObjectFactory::TDBObjectFactory(const QString& kind) : FDBType(kind) {
  // The logon service comes first because the dictionary and executor are bound to its connection.
  FLogon = NewLogon(kind);
  FDictionary = NewDictionary(GetConnection());
  FSqlExecutor = NewSqlExecutor(GetConnection());
}

TDBObjectFactory::~TDBObjectFactory() {
  // Dictionary and executor are freed before the logon service that owns their connection.
  FSqlExecutor.reset();
  FDictionary.reset();
  FLogon.reset();
}

TDBConnection& TDBObjectFactory::GetConnection() const {
  return FLogon->GetConnection();
}

std::unique_ptr<TDBConnection> TDBObjectFactory::NewConnection(const QString& kind) {
  auto connection = std::make_unique<TDBConnection>();
  connection->SetProviderName(DBKindToProviderName(NormalizeDBKind(kind)));
  return connection;
}

std::unique_ptr<TDBDictionary> TDBObjectFactory::NewDictionary(TDBConnection& connection) {
  // The class is chosen by the connection's provider name, not by the kind.
  auto dictionary = TRttiUtil::CreateObjectByName<TDBDictionary>(
      QualifiedClassName(connection.GetProviderName(), QStringLiteral("DBDictionary")));
  dictionary->SetConnection(&connection);
  return dictionary;
}

std::unique_ptr<TDBHelper> TDBObjectFactory::NewDBHelper(const QString& name) {
  return TRttiUtil::CreateObjectByName<TDBHelper>(
      QualifiedClassName(name, QStringLiteral("DBHelper")));
}

std::unique_ptr<TDBLogonOption> TDBObjectFactory::NewDBLogonOption(const QString& kind) {
  return TRttiUtil::CreateObjectByName<TDBLogonOption>(
      QualifiedClassName(kind, QStringLiteral("DBLogonOption")));
}

std::unique_ptr<TDBLogon> TDBObjectFactory::NewLogon(const QString& kind) {
  return std::make_unique<TDBLogon>(kind);
}

std::unique_ptr<TSqlExecutor> TDBObjectFactory::NewSqlExecutor(TDBConnection& connection) {
  // Every kind gets a TUniSqlExecutor.
  return std::make_unique<TUniSqlExecutor>(&connection);
}
