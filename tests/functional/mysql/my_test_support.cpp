/*
 * Builds the MariaDB fixture that the suite's tests share, and the logon values that reach it.
 * SetUpTestSuite registers the DB classes, starts a throw-away server, creates the test user,
 * creates three databases with full grants, and then runs the shop script and the all_types
 * script. Any failure while building is stored as a skip reason, and SetUp turns that reason into
 * a skip for every test. LogonArguments, LogonParams and WriteSourceDB give the same logon in
 * three forms: command-line arguments, parameters without the dbtype, and a saved option file.
 */
#include "my_test_support.h"

#include "all_types.h"
#include "db/db_class_registration.h"
#include "db/db_logon.h"
#include "db/db_object_factory.h"
#include "db/mysql_db_logon_option.h"

namespace mytest {

namespace {

// Builds one create statement and three inserts from AllTypesColumns: rows 1 and 2 take each
// column's first and second literal, and row 3 sets only id, so every other column keeps its
// default.
QString AllTypesScript() {
  QString create = QStringLiteral("create table shop.all_types (id integer primary key");
  QString first = QStringLiteral("insert into shop.all_types values (1");
  QString second = QStringLiteral("insert into shop.all_types values (2");
  for (const TColumnValues& column : AllTypesColumns()) {
    // For example, a column c declared as int adds ", c int" to the create statement, and each
    // insert gets its literal at the same position.
    create += QStringLiteral(", ") + column.column + QLatin1Char(' ') + column.declaration;
    first += QStringLiteral(", ") + QString::fromUtf8(column.firstLiteral);
    second += QStringLiteral(", ") + QString::fromUtf8(column.secondLiteral);
  }
  // Zero dates are refused by the default (strict) modes.
  return "set session sql_mode = '';\n" + create + ") default charset utf8mb4;\n" + first + ");\n" +
         second + ");\n" + "insert into shop.all_types (id) values (3);\n";
}

// The table name `Odd ``Name``` doubles the backquotes inside a quoted identifier, and its column
// `select` is a reserved word; history holds one table name with a space and one without.
const char* kShopScript = R"sql(
create table shop.customers (
  id integer auto_increment primary key,
  name varchar(50) not null,
  email varchar(100) unique,
  city varchar(40) default 'Wien'
) default charset utf8mb4;
create index customers_city_name on shop.customers (city, name);
insert into shop.customers (name, email, city) values
  ('Anna', 'anna@example.org', 'Wien'), ('Bruno', null, 'Graz'), ('Chloé', 'chloe@example.org', 'Linz');
create view shop.customer_cities as select city, count(*) as customers from shop.customers group by city;
create table shop.`Odd ``Name``` (`Mixed Case` integer, `select` text) default charset utf8mb4;
insert into shop.`Odd ``Name``` values (1, 'reserved word');
create table history.`Orders 2023` (id integer primary key, customer varchar(50) not null,
  amount decimal(12,2), placed_on date) default charset utf8mb4;
create table history.orders2024 (id integer primary key, customer varchar(50) not null,
  amount decimal(12,2), placed_on date) default charset utf8mb4;
insert into history.`Orders 2023` values (1, 'Anna', 10.5, '2023-03-01'), (2, 'Bruno', null, '2023-12-31');
insert into history.orders2024 values (7, 'Chloé', -0.25, null);
)sql";

// Backslashes are doubled because MariaDB treats them as escapes in string literals, and quotes
// are doubled; for example a'b\c becomes 'a''b\\c'.
QString Literal(QString text) {
  text.replace("\\", "\\\\");
  text.replace("'", "''");
  return "'" + text + "'";
}

}  // namespace

// dbtype has to stay at index 0 and the server at index 1, because the timeout test replaces
// element 1.
QStringList LogonArguments(int port, const QString& password, const QString& database) {
  return {"dbtype=mysql",
          "mysql_server=127.0.0.1",
          "mysql_port=" + QString::number(port),
          "mysql_database=" + database,
          "mysql_username=" + kUser,
          "mysql_password=" + password};
}

// The dbtype entry is dropped because a factory is already made for its kind and takes only the
// kind's own parameters.
QStringList LogonParams(int port, const QString& password) {
  return LogonArguments(port, password).mid(1);
}

void WriteSourceDB(const QString& file, int port, const QString& password) {
  TMySQLDBLogonOption settings;
  settings.FServer = QStringLiteral("127.0.0.1");
  settings.FPort = QString::number(port);
  settings.FDatabase = kDatabase;
  settings.FUsername = kUser;
  settings.FPassword = password;
  // The password is marked as saved only when one is given.
  settings.FSavePassword = !password.isEmpty();
  settings.SaveToFile(file, QStringLiteral("SourceDB"));
}

void ServerSuite::SetUpTestSuite() {
  RegisterDBClasses();
  FFolder = std::make_unique<TempFolder>();
  FServer = std::make_unique<TMyTestServer>();
  // Start returns an empty text on success, otherwise the reason the suite is skipped.
  FSkipReason = FServer->Start();
  if (!FSkipReason.isEmpty()) return;
  try {
    FServer->Exec("create user '" + kUser + "'@'%' identified by " + Literal(kPassword));
    for (const char* database : {"shop", "history", "archive"}) {
      FServer->Exec(QStringLiteral("create database ") + database + " default charset utf8mb4");
      FServer->Exec(QStringLiteral("grant all on ") + database + ".* to '" + kUser + "'@'%'");
    }
    // Both scripts run with kDatabase as the current database, and their names are qualified with
    // shop. or history. where they differ.
    FServer->Exec(QString::fromUtf8(kShopScript), kDatabase);
    FServer->Exec(AllTypesScript(), kDatabase);
  } catch (const std::exception& e) {
    // A failed statement leaves the server running but skips every test with the server's message.
    FSkipReason = QStringLiteral("the fixture cannot be made: ") + QString::fromUtf8(e.what());
  }
}

void ServerSuite::TearDownTestSuite() {
  FServer.reset();
  FFolder.reset();
}

void ServerSuite::SetUp() {
  if (!FSkipReason.isEmpty()) GTEST_SKIP() << FSkipReason.toStdString();
}

// The caller owns the returned factory, which is already logged on with the suite's default
// password.
std::unique_ptr<TDBObjectFactory> ServerSuite::LoggedOnFactory() {
  auto factory = std::make_unique<TDBObjectFactory>(QStringLiteral("Mysql"));
  factory->GetLogon().LogonFromParams(LogonParams(Port()));
  return factory;
}

}  // namespace mytest
