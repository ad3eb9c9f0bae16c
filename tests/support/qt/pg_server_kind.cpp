/*
 * Describes the PostgreSQL flavour of the server tests, in the same shape as the MariaDB one.
 * TPostgresKind starts a throw-away PostgreSQL server in the America/Los_Angeles time zone, builds
 * the fixture, and lists column types with their sample values. PostgresKind hands out one shared
 * instance. The fixture's objects are made under the login role, so the test user owns them.
 */
#include "db/postgresql_db_logon_option.h"
#include "pg_test_server.h"
#include "server_kinds.h"

namespace testsupport {

namespace {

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

// PostgreSQL: the shop is the schema "public" of the database "shop"; the
// server's time zone is America/Los_Angeles (offsets of timestamptz values).
class TPostgresKind : public TServerKind {
 public:
  // The double quote quotes identifiers here. "Odd \"Name\"" is the table name the script writes
  // with doubled quotes.
  TPostgresKind()
      : TServerKind({"PostgreSQL", "Postgres", "postgres", "pg", "Us'er Pw 4f7k", "public",
                     "Odd \"Name\"", '"'}) {}

  std::unique_ptr<TServerDBLogonOption> NewLogonOption() const override {
    return std::make_unique<TPostgreSQLDBLogonOption>();
  }

  // Ends only those sessions of the test user that carry the application name given in the query,
  // so other sessions of that user keep running.
  void EndUserSessions(const TThrowAwayServer& server) const override {
    server.Exec("select pg_terminate_backend(pid) from pg_stat_activity where usename = '" +
                User() + "' and application_name = 'Tarvelo'");
  }

  // Built once, on first use. A timestamptz at UTC noon in summer is listed as 05:00 at -07:00,
  // because the server zone is on daylight time then. char(5) pads 'ab' to five characters. jsonb
  // reorders keys and respaces them, while json keeps the text as written. The bytea literal uses
  // the hex form, and uuid is listed upper-case in braces.
  const std::vector<TColumnValues>& AllTypesColumns() const override {
    static const std::vector<TColumnValues> columns = {
        {"col_smallint", "smallint", ftSmallint, "-32768", "-32768", "32767", "32767"},
        {"col_integer", "integer", ftInteger, "2147483647", "2147483647", "-2147483648",
         "-2147483648"},
        {"col_bigint", "bigint", ftLargeint, "9223372036854775807", "9223372036854775807",
         "-9223372036854775808", "-9223372036854775808"},
        {"col_numeric", "numeric(30,10)", ftBCD, "12345678901234567890.0123456789",
         "12345678901234567890.0123456789", "-0.0000000001", "-0.0000000001"},
        {"col_numeric_free", "numeric", ftBCD, "3.141592653589", "3.141592653589", "-12.50",
         "-12.50"},
        {"col_real", "real", ftFloat, "0.1", "0.1", "-1.5e-30", "-1.5e-30"},
        {"col_double", "double precision", ftFloat, "1.5e300", "1.5e+300", "-2.5", "-2.5"},
        {"col_boolean", "boolean", ftBoolean, "true", "True", "false", "False"},
        {"col_char", "char(5)", ftFixedWideChar, "'ab'", "ab   ", "''", "     "},
        {"col_varchar", "varchar(20)", ftWideString, "'Grüße'", "Grüße", "''", ""},
        {"col_text", "text", ftWideMemo, "'Žluťoučký кот ✓'", "Žluťoučký кот ✓", "''", ""},
        {"col_bytea", "bytea", ftBlob, "'\\xdeadbeef00ff'::bytea", "DEADBEEF00FF", "''::bytea", ""},
        {"col_date", "date", ftDate, "'2024-02-29'", "2024-02-29", "'0044-03-15 BC'",
         "0044-03-15 BC"},
        {"col_time", "time", ftTime, "'23:59:59.123456'", "23:59:59.123456", "'00:00:00'",
         "00:00:00"},
        {"col_timetz", "timetz", ftTime, "'13:14:15.25+05:30'", "13:14:15.25 +05:30",
         "'00:00:00-08'", "00:00:00 -08:00"},
        {"col_timestamp", "timestamp", ftTimeStamp, "'2024-02-29 13:14:15.123456'",
         "2024-02-29 13:14:15.123456", "'infinity'", "infinity"},
        {"col_timestamp3", "timestamp(3)", ftDateTime, "'2024-02-29 13:14:15.5'",
         "2024-02-29 13:14:15.5", "'2000-01-01 00:00:00'", "2000-01-01 00:00:00"},
        {"col_timestamptz", "timestamptz", ftTimeStampOffset, "'2024-02-29 13:14:15.123456-08'",
         "2024-02-29 13:14:15.123456 -08:00", "'2024-07-01 12:00:00+00'",
         "2024-07-01 05:00:00 -07:00"},
        {"col_interval", "interval", ftWideString, "'1 year 2 mons 3 days 04:05:06.5'",
         "1 year 2 mons 3 days 04:05:06.5", "'0'", "00:00:00"},
        {"col_uuid", "uuid", ftGuid, "'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11'",
         "{A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11}", "'00000000-0000-0000-0000-000000000000'",
         "{00000000-0000-0000-0000-000000000000}"},
        {"col_json", "json", ftWideMemo, "'{\"b\":null, \"a\":[1,2]}'", "{\"b\":null, \"a\":[1,2]}",
         "'{}'", "{}"},
        {"col_jsonb", "jsonb", ftWideMemo, "'{\"b\":null, \"a\":[1,2]}'",
         "{\"a\": [1, 2], \"b\": null}", "'[]'", "[]"},
        {"col_int_array", "integer[]", ftWideString, "'{1,2,NULL}'", "{1,2,NULL}", "'{}'", "{}"},
        {"col_text_array", "text[]", ftWideString, "array['a b','c']", "{\"a b\",c}", "'{}'", "{}"},
    };

    return columns;
  }

 protected:
  // The zone name passed to Start sets the offsets shown for timestamptz values. When the server
  // cannot run, nullptr goes back with the reason filled in.
  std::unique_ptr<TThrowAwayServer> StartServer(QString& reason) const override {
    auto server = std::make_unique<pgtest::TPgTestServer>();
    reason = server->Start(QStringLiteral("America/Los_Angeles"));
    return reason.isEmpty() ? std::move(server) : nullptr;
  }

  void MakeFixture(const TThrowAwayServer& server) const override {
    QString password = Password();
    // Only single quotes are doubled. In standard PostgreSQL strings a backslash is an ordinary
    // character, so doubling it as Literal does would change the password.
    password.replace("'", "''");
    server.Exec("create role " + User() + " login password '" + password + "'");
    // As owner of shop and archive, the user can create schemas and tables in them without further
    // grants.
    server.Exec("create database " + Database() + " owner " + User());
    server.Exec("create database archive owner " + User());
    server.Exec(QString::fromUtf8(kShopScript), Database());
    // set role is placed in front so the all-types tables belong to the user too, like those of
    // kShopScript.
    server.Exec("set role " + User() + ";\n" + AllTypesScript(), Database());
  }
};

}  // namespace

// Built once on the first call; each call returns the same object.
const TServerKind& PostgresKind() {
  static const TPostgresKind kind;
  return kind;
}

}  // namespace testsupport
