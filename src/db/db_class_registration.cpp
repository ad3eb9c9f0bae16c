/*
 * Registers in the by-name class registry, for five database kinds, the classes that are later
 * created by name. Each kind registers a provider under a name built from its display name, and a
 * logon option, dialect helper, dictionary and date format parser under names built from the kind
 * and a role. SQL Server registers a parser class of its own; SQLite, PostgreSQL, MySQL and ODBC
 * register the plain TDateFormatParser. RegisterDBClasses then adds the source model classes,
 * partly to the registry and partly as a session constructor.
 */
#include "db/db_class_registration.h"

#include "base/rtti_util.h"
#include "db/db_provider_factory.h"
#include "db/ms_sql_db_dictionary.h"
#include "db/ms_sql_db_helper.h"
#include "db/ms_sql_db_logon_option.h"
#include "db/mysql_db_dictionary.h"
#include "db/mysql_db_helper.h"
#include "db/mysql_db_logon_option.h"
#include "db/mysql_uni_provider.h"
#include "db/odbc_db_dictionary.h"
#include "db/odbc_db_helper.h"
#include "db/odbc_db_logon_option.h"
#include "db/odbc_uni_provider.h"
#include "db/postgresql_db_dictionary.h"
#include "db/postgresql_db_helper.h"
#include "db/postgresql_db_logon_option.h"
#include "db/postgresql_uni_provider.h"
#include "db/query_source_options.h"
#include "db/schema_choice_options.h"
#include "db/sql_server_uni_provider.h"
#include "db/sqlite_db_dictionary.h"
#include "db/sqlite_db_helper.h"
#include "db/sqlite_db_logon_option.h"
#include "db/sqlite_uni_provider.h"
#include "db/table_item_map_source_column_options.h"
#include "db/table_source_options.h"
#include "engine/factory/session_class_constructors.h"
#include "engine/io/date_format_parser.h"
#include "engine/io/db_kind_names.h"

namespace {

// Builds the registry name from the kind and the role through QualifiedClassName, so each role of
// each kind gets its own entry even when two kinds share one class.
template <class T>
void KeepKindClass(const QString& kind, const char* role) {
  // The template parameter is the class the registry will create under that name.
  TRttiUtil::KeepClass<T>(QualifiedClassName(kind, QLatin1String(role)));
}

void RegisterMsSqlDBClasses() {
  const QString kind = QStringLiteral("MsSql");
  // The provider is keyed by its display name ("SQL Server") through ProviderClassName, while the
  // other roles use the kind ("MsSql"). Both names must match what the lookups build.
  TRttiUtil::KeepClass<TSQLServerUniProvider>(ProviderClassName(QStringLiteral("SQL Server")));
  KeepKindClass<TMsSqlDBLogonOption>(kind, "DBLogonOption");
  KeepKindClass<TMsSqlDBHelper>(kind, "DBHelper");
  KeepKindClass<TMsSqlDBDictionary>(kind, "DBDictionary");
  // This is the only kind here that registers a date format parser class other than
  // TDateFormatParser.
  KeepKindClass<TMsSqlDateFormatParser>(kind, "DateFormatParser");
}

void RegisterSqliteDBClasses() {
  const QString kind = QStringLiteral("Sqlite");
  TRttiUtil::KeepClass<TSQLiteUniProvider>(ProviderClassName(QStringLiteral("SQLite")));
  KeepKindClass<TSQLiteDBLogonOption>(kind, "DBLogonOption");
  KeepKindClass<TSQLiteDBHelper>(kind, "DBHelper");
  KeepKindClass<TSQLiteDBDictionary>(kind, "DBDictionary");
  // SQLite takes the format names as they are.
  KeepKindClass<TDateFormatParser>(kind, "DateFormatParser");
}

void RegisterPostgresDBClasses() {
  const QString kind = QStringLiteral("Postgres");
  // The PostgreSQL provider goes under the display name "PostgreSQL", and its other roles under
  // the kind "Postgres".
  TRttiUtil::KeepClass<TPostgreSQLUniProvider>(ProviderClassName(QStringLiteral("PostgreSQL")));
  KeepKindClass<TPostgreSQLDBLogonOption>(kind, "DBLogonOption");
  KeepKindClass<TPostgreSQLDBHelper>(kind, "DBHelper");
  KeepKindClass<TPostgreSQLDBDictionary>(kind, "DBDictionary");
  // The server writes ISO texts; the format names stay as they are.
  KeepKindClass<TDateFormatParser>(kind, "DateFormatParser");
}

void RegisterMysqlDBClasses() {
  const QString kind = QStringLiteral("Mysql");
  TRttiUtil::KeepClass<TMySQLUniProvider>(ProviderClassName(QStringLiteral("MySQL")));
  KeepKindClass<TMySQLDBLogonOption>(kind, "DBLogonOption");
  KeepKindClass<TMySQLDBHelper>(kind, "DBHelper");
  KeepKindClass<TMySQLDBDictionary>(kind, "DBDictionary");
  // The server writes ISO texts; the format names stay as they are.
  KeepKindClass<TDateFormatParser>(kind, "DateFormatParser");
}

void RegisterOdbcDBClasses() {
  const QString kind = QStringLiteral("Odbc");
  TRttiUtil::KeepClass<TOdbcUniProvider>(ProviderClassName(QStringLiteral("ODBC")));
  KeepKindClass<TOdbcDBLogonOption>(kind, "DBLogonOption");
  KeepKindClass<TOdbcDBHelper>(kind, "DBHelper");
  KeepKindClass<TOdbcDBDictionary>(kind, "DBDictionary");
  // ODBC registers the plain parser with no comment on its format names, unlike SQLite, PostgreSQL
  // and MySQL.
  KeepKindClass<TDateFormatParser>(kind, "DateFormatParser");
}

// The source models the session object factory makes by name.
void RegisterSourceClasses() {
  // These names are literal strings, not built ones, so they must equal exactly the names the
  // session object factory looks up.
  TRttiUtil::KeepClass<TTableSourceOptions>(
      QStringLiteral("UTableSourceOptions.TTableSourceOptions"));
  TRttiUtil::KeepClass<TQuerySourceOptions>(
      QStringLiteral("UQuerySourceOptions.TQuerySourceOptions"));
  TRttiUtil::KeepClass<TSchemaChoiceOptions>(
      QStringLiteral("USchemaChoiceOptions.TSchemaChoiceOptions"));
  // This class goes through the session constructors rather than the RTTI registry. Its factory
  // ignores the constructor arguments and returns a default-constructed object.
  TSessionClassConstructors::Register(QStringLiteral("TTableItemMapSourceColumnOptions"),
                                      [](const TConstructorArguments&) -> std::unique_ptr<TObject> {
                                        return std::make_unique<TTableItemMapSourceColumnOptions>();
                                      });
}

}  // namespace

// Runs the kinds and then the sources in a fixed order, and the five Register* helpers are
// file-local, so this is the only entry point.
void RegisterDBClasses() {
  RegisterMsSqlDBClasses();
  RegisterSqliteDBClasses();
  RegisterPostgresDBClasses();
  RegisterMysqlDBClasses();
  RegisterOdbcDBClasses();
  RegisterSourceClasses();
}
