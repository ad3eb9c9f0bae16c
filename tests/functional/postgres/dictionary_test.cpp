// The dictionary and dialect of the PostgreSQL kind against the real server.
#include "db/db_dictionary.h"
#include "db/db_helper.h"
#include "db/db_object_factory.h"
#include "db/uni_db_dictionary.h"
#include "engine/io/name_value_list.h"
#include "pg_test_support.h"

namespace pgtest {
namespace {

// Gives each test its own logged-on product factory, made after the base SetUp so that a skipped
// suite never tries to log on.
class Dictionary : public ServerSuite {
 protected:
  void SetUp() override {
    ServerSuite::SetUp();
    // GTEST_SKIP in the base SetUp only returns from that function, so this check is what stops
    // the logon when there is no server.
    if (IsSkipped()) return;
    FFactory = LoggedOnFactory();
  }
  TDBDictionary& Dict() { return FFactory->GetDictionary(); }
  std::unique_ptr<TDBObjectFactory> FFactory;
};

TEST_F(Dictionary, SchemasTablesAndViews) {
  // The expected list is sorted and holds only the fixture's schemas, so the server's own schemas
  // are filtered out.
  EXPECT_EQ(Dict().GetSchemas(), (QStringList{"history", "public"}));
  EXPECT_EQ(Dict().GetDefaultSchema(), "public");
  EXPECT_TRUE(Dict().SupportsSchemas());
  // Names come back unquoted, with the embedded double quotes kept as the catalog holds them.
  EXPECT_EQ(Dict().GetTableNames("public"),
            (QStringList{"Odd \"Name\"", "all_types", "customers"}));
  // Views are listed apart from tables: customer_cities does not appear among the table names.
  EXPECT_EQ(Dict().GetViewNames("public"), QStringList{"customer_cities"});
  EXPECT_EQ(Dict().GetTableNames("history"), (QStringList{"Orders 2023", "orders2024"}));
  // An unknown schema gives an empty list, not a failure.
  EXPECT_TRUE(Dict().GetTableNames("nowhere").isEmpty());
  // A schema name is a value, never SQL.
  EXPECT_TRUE(Dict().GetTableNames("public' or '1'='1").isEmpty());
  // A dynamic_cast to a reference throws std::bad_cast if the dictionary is not a
  // TUniDBDictionary, which fails the test.
  auto& uni = dynamic_cast<TUniDBDictionary&>(Dict());
  const QStringList databases = uni.GetDatabaseNames();
  EXPECT_TRUE(databases.contains("shop") && databases.contains("archive")) << databases.join(",");
  // Template databases are left out of the list.
  EXPECT_FALSE(databases.contains("template0"));
}

TEST_F(Dictionary, ColumnTypesAreTheServersTypeTexts) {
  // Types are the server's formatted type texts, so modifiers such as (30,10) are kept and char
  // and varchar appear under their full names.
  const TNameValueList types = Dict().GetDBFieldTypes("public", "all_types");
  EXPECT_EQ(types.Value("id"), "integer");
  EXPECT_EQ(types.Value("col_numeric"), "numeric(30,10)");
  EXPECT_EQ(types.Value("col_numeric_free"), "numeric");
  EXPECT_EQ(types.Value("col_char"), "character(5)");
  EXPECT_EQ(types.Value("col_varchar"), "character varying(20)");
  EXPECT_EQ(types.Value("col_timestamp3"), "timestamp(3) without time zone");
  EXPECT_EQ(types.Value("col_timestamptz"), "timestamp with time zone");
  EXPECT_EQ(types.Value("col_int_array"), "integer[]");
  // A table name with embedded quotes is passed unquoted and is still found, with its mixed-case
  // column name kept as is.
  EXPECT_EQ(Dict().GetDBFieldTypes("public", "Odd \"Name\"").Value("Mixed Case"), "integer");
}

TEST_F(Dictionary, TableInfoOfKeysIndexesAndIdentity) {
  const auto info = Dict().GetTableInfo("public", "customers");
  EXPECT_EQ(info->FColumns, (QStringList{"id", "name", "email", "city"}));
  EXPECT_EQ(info->FColumnTypes.Value("name"), "character varying(50)");
  // Flags are texts, "-1" for true and "0" for false: name is not null, while email may be null.
  EXPECT_EQ(info->FNullable.Value("name"), "0");
  EXPECT_EQ(info->FNullable.Value("email"), "-1");
  // Defaults are the server's expression texts, including the cast the server adds.
  EXPECT_EQ(info->FDefaults.Value("city"), "'Wien'::text");
  EXPECT_EQ(info->FPrimaryKeys.Value("id"), "-1");
  // Set only for id, which the fixture declares as generated always as identity.
  EXPECT_EQ(info->FIdentityColumns.Value("id"), "-1");
  EXPECT_FALSE(info->FIdentityColumns.Contains("name"));
  // The primary key is not an index of the lists; INCLUDE columns are left out.
  EXPECT_FALSE(info->FIndexKinds.Contains("customers_pkey"));
  // Key columns are joined with commas in the index's key order.
  EXPECT_EQ(info->FIndexColumns.Value("customers_city_name"), "city,name");
  EXPECT_EQ(info->FIndexKinds.Value("customers_city_name"), "NON_UNIQUE");
  EXPECT_EQ(info->FIndexKinds.Value("customers_email_key"), "UNIQUE");
  // Single-column unique indexes, the primary key among them.
  EXPECT_EQ(Dict().GetUniqueColumns("public", "customers"), (QStringList{"email", "id"}));
}

// Every name is double-quoted, and embedded double quotes are doubled.
TEST_F(Dictionary, DialectQuotesNamesWithDoubleQuotes) {
  const TDBHelper& helper = Dict().GetDBHelper();
  EXPECT_EQ(Dict().GetQualifiedName("public", "Odd \"Name\""), "\"public\".\"Odd \"\"Name\"\"\"");
  // An empty schema leaves the name unqualified.
  EXPECT_EQ(Dict().GetSelectAllSql("", "t"), "select * from \"t\"");
  EXPECT_EQ(helper.QuoteNameList({"a", "Mixed Case"}), "\"a\",\"Mixed Case\"");
  // Top-N is done by appending a limit clause.
  EXPECT_EQ(helper.GetTopNSql("select * from \"t\"", 10), "select * from \"t\" limit 10");
  EXPECT_EQ(helper.GetKeepAliveSql(), "select 1");
  // The update part sets every column, the conflict key included, to the same values as the
  // insert.
  EXPECT_EQ(helper.GetUpsertSql("s", "t", {"1", "'x'"}, {"id", "name"}, "id"),
            "insert into \"s\".\"t\" (\"id\",\"name\") values (1,'x') on conflict (\"id\") do "
            "update set \"id\"=1,\"name\"='x'");
}

}  // namespace
}  // namespace pgtest
