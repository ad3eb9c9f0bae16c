#include "pg_test_support.h"

#include "all_types.h"
#include "db/db_class_registration.h"
#include "db/db_logon.h"
#include "db/db_object_factory.h"
#include "db/postgresql_db_logon_option.h"

namespace pgtest {

namespace {

// Appends each column's declaration and literals in the same order, so values line up with their
// columns. Row 3 sets only id, leaving every other column NULL. The literals go in as SQL text, so
// each must already be a valid literal.
QString AllTypesScript() {
  QString create = QStringLiteral("create table public.all_types (id integer primary key");
  QString first = QStringLiteral("insert into public.all_types values (1");
  QString second = QStringLiteral("insert into public.all_types values (2");
  for (const TColumnValues& column : AllTypesColumns()) {
    create += QStringLiteral(", ") + column.column + QLatin1Char(' ') + column.declaration;
    // fromUtf8 because some literals hold non-ASCII text.
    first += QStringLiteral(", ") + QString::fromUtf8(column.firstLiteral);
    second += QStringLiteral(", ") + QString::fromUtf8(column.secondLiteral);
  }
  return create + ");\n" + first + ");\n" + second + ");\n" +
         "insert into public.all_types (id) values (3);\n";
}

// Owned by the login role; the history tables share one structure.
const char* kShopScript = R"sql(
set role tarvelo_user;
create table public.customers (
  id integer generated always as identity primary key,
  name varchar(50) not null,
  email varchar(100) unique,
  city text default 'Wien'
);
create index customers_city_name on public.customers (city, name) include (email);
insert into public.customers (name, email, city) values
  ('Anna', 'anna@example.org', 'Wien'), ('Bruno', null, 'Graz'), ('Chloé', 'chloe@example.org', 'Linz');
create view public.customer_cities as select city, count(*) as customers from public.customers group by city;
create table public."Odd ""Name""" ("Mixed Case" integer, "select" text);
insert into public."Odd ""Name""" values (1, 'reserved word');
create schema history;
create table history."Orders 2023" (id integer primary key, customer varchar(50) not null,
  amount numeric(12,2), placed_on date);
create table history.orders2024 (id integer primary key, customer varchar(50) not null,
  amount numeric(12,2), placed_on date);
insert into history."Orders 2023" values (1, 'Anna', 10.5, '2023-03-01'), (2, 'Bruno', null, '2023-12-31');
insert into history.orders2024 values (7, 'Chloé', -0.25, null);
)sql";

}  // namespace

// dbtype comes first so that LogonParams can strip it with mid(1), and pg_password comes last,
// which PasswordFromTheEnvironment relies on when it drops the last item.
QStringList LogonArguments(int port, const QString& password, const QString& database) {
  return {"dbtype=postgres",         "pg_server=127.0.0.1",  "pg_port=" + QString::number(port),
          "pg_database=" + database, "pg_username=" + kUser, "pg_password=" + password};
}

QStringList LogonParams(int port, const QString& password) {
  // Drops dbtype=postgres, leaving only the pg_ parameters for LogonFromParams.
  return LogonArguments(port, password).mid(1);
}

void WriteSourceDB(const QString& file, int port, const QString& password) {
  TPostgreSQLDBLogonOption settings;
  settings.FServer = QStringLiteral("127.0.0.1");
  settings.FPort = QString::number(port);
  settings.FDatabase = kDatabase;
  settings.FUsername = kUser;
  settings.FPassword = password;
  // The password is saved only when one is given.
  settings.FSavePassword = !password.isEmpty();
  settings.SaveToFile(file, QStringLiteral("SourceDB"));
}

void ServerSuite::SetUpTestSuite() {
  RegisterDBClasses();
  FFolder = std::make_unique<TempFolder>();
  FServer = std::make_unique<TPgTestServer>();
  // A non-empty result means no server can run here, and every test of the suite then skips.
  FSkipReason = FServer->Start(kTimeZone);
  if (!FSkipReason.isEmpty()) return;
  try {
    QString password = kPassword;
    // Single quotes are doubled because the password is spliced into a SQL string literal.
    password.replace("'", "''");
    FServer->Exec("create role " + kUser + " login password '" + password + "'");
    // The databases are owned by the login role, so the scripts run after "set role" may create
    // schemas and tables in them.
    FServer->Exec("create database " + kDatabase + " owner " + kUser);
    FServer->Exec("create database archive owner " + kUser);
    FServer->Exec(QString::fromUtf8(kShopScript), kDatabase);
    // Run under the login role, like the shop script, so all_types has the same owner as the shop
    // tables.
    FServer->Exec("set role " + kUser + ";\n" + AllTypesScript(), kDatabase);
  } catch (const std::exception& e) {
    FSkipReason = QStringLiteral("the fixture cannot be made: ") + QString::fromUtf8(e.what());
  }
}

void ServerSuite::TearDownTestSuite() {
  FServer.reset();
  FFolder.reset();
}

void ServerSuite::SetUp() {
  // GTEST_SKIP returns only from this SetUp, so subclasses must check IsSkipped before doing their
  // own work.
  if (!FSkipReason.isEmpty()) GTEST_SKIP() << FSkipReason.toStdString();
}

std::unique_ptr<TDBObjectFactory> ServerSuite::LoggedOnFactory() {
  // Logs on with the same parameters as the command line, minus dbtype; the factory is given its
  // kind by name instead.
  auto factory = std::make_unique<TDBObjectFactory>(QStringLiteral("Postgres"));
  factory->GetLogon().LogonFromParams(LogonParams(Port()));
  return factory;
}

}  // namespace pgtest
