#include "db/db_class_registration.h"

#include "app/rtti_util.h"
#include "db/db_provider_factory.h"
#include "db/sql_server_uni_provider.h"
#include "db/sqlite_uni_provider.h"

namespace {

template <class T>
void KeepProvider(const QString& providerName) {
  TRttiUtil::KeepClass<T>(ProviderClassName(providerName));
}

void RegisterMsSqlDBClasses() {
  KeepProvider<TSQLServerUniProvider>(QStringLiteral("SQL Server"));
}

void RegisterSqliteDBClasses() {
  KeepProvider<TSQLiteUniProvider>(QStringLiteral("SQLite"));
}

}  // namespace

void RegisterDBClasses() {
  RegisterMsSqlDBClasses();
  RegisterSqliteDBClasses();
}
