/*
 * Describes the MariaDB flavour of the server tests. TMariaDbKind starts a throw-away MariaDB
 * server, fills it with a fixture, and lists column types with sample values for the tests to
 * check. StartServer and MakeFixture are protected, for the TServerKind base to call. MariaDbKind
 * hands out one shared instance. MakeFixture creates the login account and three databases, then
 * runs kShopScript and the all-types script in the shop database.
 */
#include "db/mysql_db_logon_option.h"
#include "my_test_server.h"
#include "server_kinds.h"

namespace testsupport {

namespace {

// Every table name is qualified by its database, so the script still fills history when run in
// shop. The quoted table doubles its backtick and has a reserved word as a column name, and one
// history table has a space in its name, so the tests meet identifiers that need quoting.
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

// Backslashes are doubled because they escape in MariaDB strings, and quotes are doubled as well:
// a\b'c becomes 'a\\b''c'.
QString Literal(QString text) {
  text.replace("\\", "\\\\");
  text.replace("'", "''");
  return "'" + text + "'";
}

// MariaDB: the shop is the database "shop", next to "history" and "archive";
// the server's time zone is +02:00. The fixture is made without strict SQL
// modes, so zero dates can be stored.
class TMariaDbKind : public TServerKind {
 public:
  // The last entry is the backtick the scripts quote identifiers with. "Odd `Name`" is the
  // unquoted name of the table kShopScript creates.
  TMariaDbKind()
      : TServerKind(
            {"MariaDB", "Mysql", "mysql", "mysql", "Us'er\\ Pw 4f7k", "shop", "Odd `Name`", '`'}) {}

  std::unique_ptr<TServerDBLogonOption> NewLogonOption() const override {
    return std::make_unique<TMySQLDBLogonOption>();
  }

  // Kills each connection of the test user found in the process list, one statement per id. The
  // root session that runs the query is left alone.
  void EndUserSessions(const TThrowAwayServer& server) const override {
    for (const QString& id : server.Column(
             "select id from information_schema.processlist where user = '" + User() + "'"))
      server.Exec("kill connection " + id);
  }

  // Built once, on first use. Each entry gives a column name, its SQL type, a field type, and two
  // SQL literals, each followed by its text form. For example, bit(12) b'101010101010' is listed
  // as 2730 (2048+512+128+32+8+2), bit(1) as True or False, and set 'c,a' as a,c, because a set
  // keeps its members in declared order.
  const std::vector<TColumnValues>& AllTypesColumns() const override {
    static const std::vector<TColumnValues> columns = {
        {"col_tinyint", "tinyint", ftSmallint, "-128", "-128", "127", "127"},
        {"col_smallint_u", "smallint unsigned", ftInteger, "65535", "65535", "0", "0"},
        {"col_int", "int", ftInteger, "2147483647", "2147483647", "-2147483648", "-2147483648"},
        {"col_int_u", "int unsigned", ftLargeint, "4294967295", "4294967295", "0", "0"},
        {"col_bigint", "bigint", ftLargeint, "9223372036854775807", "9223372036854775807",
         "-9223372036854775808", "-9223372036854775808"},
        {"col_bigint_u", "bigint unsigned", ftLargeint, "18446744073709551615",
         "18446744073709551615", "0", "0"},
        {"col_decimal", "decimal(30,10)", ftBCD, "12345678901234567890.0123456789",
         "12345678901234567890.0123456789", "-0.0000000001", "-0.0000000001"},
        {"col_money", "decimal(12,2)", ftBCD, "10.5", "10.50", "-12.5", "-12.50"},
        {"col_float", "float", ftFloat, "0.1", "0.1", "-1.5e-30", "-1.5e-30"},
        {"col_double", "double", ftFloat, "1.5e300", "1.5e+300", "-2.5", "-2.5"},
        {"col_bit1", "bit(1)", ftBoolean, "b'1'", "True", "b'0'", "False"},
        {"col_bit12", "bit(12)", ftLargeint, "b'101010101010'", "2730", "b'0'", "0"},
        {"col_year", "year", ftSmallint, "2024", "2024", "1901", "1901"},
        {"col_char", "char(5)", ftFixedWideChar, "'ab'", "ab", "''", ""},
        {"col_varchar", "varchar(20)", ftWideString, "'Grüße'", "Grüße", "''", ""},
        {"col_text", "text", ftWideMemo, "'Žluťoučký кот ✓ 😀'", "Žluťoučký кот ✓ 😀", "''", ""},
        {"col_bin_collation", "varchar(10) collate utf8mb4_bin", ftWideString, "'𝄞x😀'", "𝄞x😀",
         "'A'", "A"},
        {"col_binary", "binary(4)", ftBytes, "x'DEADBEEF'", "DEADBEEF", "x'00'", "00000000"},
        {"col_varbinary", "varbinary(10)", ftVarBytes, "x'00ff'", "00FF", "''", ""},
        {"col_blob", "blob", ftBlob, "x'deadbeef00ff'", "DEADBEEF00FF", "''", ""},
        {"col_date", "date", ftDate, "'2024-02-29'", "2024-02-29", "'0000-00-00'", "0000-00-00"},
        {"col_time", "time", ftTime, "'838:59:59'", "838:59:59", "'-00:00:01'", "-00:00:01"},
        {"col_time6", "time(6)", ftTime, "'23:59:59.123456'", "23:59:59.123456", "'00:00:00'",
         "00:00:00.000000"},
        {"col_datetime", "datetime", ftDateTime, "'2024-02-29 13:14:15'", "2024-02-29 13:14:15",
         "'0000-00-00 00:00:00'", "0000-00-00 00:00:00"},
        {"col_datetime6", "datetime(6)", ftTimeStamp, "'2024-02-29 13:14:15.123456'",
         "2024-02-29 13:14:15.123456", "'1000-01-01 00:00:00'", "1000-01-01 00:00:00.000000"},
        {"col_timestamp", "timestamp(3) null", ftDateTime, "'2024-07-01 12:00:00.5'",
         "2024-07-01 12:00:00.500", "'2038-01-19 05:14:07.999'", "2038-01-19 05:14:07.999"},
        {"col_json", "json", ftWideMemo, "'{\"b\":null, \"a\":[1,2]}'", "{\"b\":null, \"a\":[1,2]}",
         "'[]'", "[]"},
        {"col_enum", "enum('small','large')", ftWideString, "'large'", "large", "'small'", "small"},
        {"col_set", "set('a','b','c')", ftWideString, "'c,a'", "a,c", "''", ""},
    };

    return columns;
  }

 protected:
  // When the server cannot run, the base gets nullptr with reason filled in.
  std::unique_ptr<TThrowAwayServer> StartServer(QString& reason) const override {
    auto server = std::make_unique<mytest::TMyTestServer>();
    reason = server->Start();
    return reason.isEmpty() ? std::move(server) : nullptr;
  }

  void MakeFixture(const TThrowAwayServer& server) const override {
    // The account may connect from any host ('%'). The password goes through Literal so that a
    // quote or backslash in it stays intact.
    server.Exec("create user '" + User() + "'@'%' identified by " + Literal(Password()));
    // Each database gets utf8mb4 and full rights for the user, so the user can create and read
    // tables in all three.
    for (const char* database : {"shop", "history", "archive"}) {
      server.Exec(QStringLiteral("create database ") + database + " default charset utf8mb4");
      server.Exec(QStringLiteral("grant all on ") + database + ".* to '" + User() + "'@'%'");
    }
    server.Exec(QString::fromUtf8(kShopScript), Database());
    // Zero dates are refused by the default (strict) modes.
    server.Exec("set session sql_mode = '';\n" + AllTypesScript(" default charset utf8mb4"),
                Database());
  }
};

}  // namespace

// A function-local static, built once on the first call; later calls return the same object.
const TServerKind& MariaDbKind() {
  static const TMariaDbKind kind;
  return kind;
}

}  // namespace testsupport
