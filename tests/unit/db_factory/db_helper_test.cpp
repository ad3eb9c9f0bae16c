/*
 * Tests the SQL text builders of TMsSqlDBHelper and TSQLiteDBHelper: name quoting and qualifying,
 * top-N queries, keep-alive and parameter texts, and upserts. It also tests the kind-name
 * functions, which map free-form names to one kind, a kind to a provider name, and a name and
 * suffix to a qualified class name.
 */
#include <gtest/gtest.h>

#include "base/exception.h"
#include "db/ms_sql_db_helper.h"
#include "db/sqlite_db_helper.h"
#include "engine/io/db_kind_names.h"

namespace {

TEST(MsSqlDBHelper, QuotesNamesSoNoneCanBreakOut) {
  TMsSqlDBHelper h;
  // A name already bracketed, with every inner ']' doubled, is kept. Otherwise each ']' is doubled
  // and the whole is wrapped, so "[a]b]" with a single inner ']' is quoted again as "[[a]]b]]]".
  const std::pair<const char*, const char*> cases[] = {
      {"my table", "[my table]"}, {"[dbo]", "[dbo]"},
      {"a]b", "[a]]b]"},          {"[a]]b]", "[a]]b]"},
      {"[a]b]", "[[a]]b]]]"},     {"t];drop table x--", "[t]];drop table x--]"},
      {"x[y", "[x[y]"},           {"", "[]"}};
  for (const auto& [name, quoted] : cases) EXPECT_EQ(h.QuoteName(name), quoted) << name;
  // Blanks are trimmed, and a blank schema leaves only the quoted table.
  EXPECT_EQ(h.QualifyName(" ", " orders "), "[orders]");
  EXPECT_EQ(h.QualifyName(" dbo ", "my table"), "[dbo].[my table]");
  EXPECT_EQ(h.QuoteNameList({"Id", "Name"}), "[Id],[Name]");
  EXPECT_EQ(h.EscapeString("it's 'x'"), "it''s ''x''");
}

TEST(MsSqlDBHelper, DialectTexts) {
  TMsSqlDBHelper h;
  EXPECT_EQ(h.GetTopNSql("select * from [dbo].[t]", 10), "select top 10 * from [dbo].[t]");
  EXPECT_EQ(h.GetTopNSql("select [Id],[Name] from [dbo].[t]", 10),
            "select top 10 [Id],[Name] from [dbo].[t]");
  EXPECT_EQ(h.GetKeepAliveSql(), "select getdate()");
  EXPECT_EQ(h.GetBlobTypesText(), "IMAGE, VARBINARY(MAX)");
  EXPECT_EQ(h.GetClobTypesText(), "[N]TEXT, [N]VARCHAR(MAX)");
  EXPECT_EQ(h.GetParamExpr("p"), ":p");
  // Passing a type wraps the parameter in convert(type, :p).
  EXPECT_EQ(h.GetParamExpr("p", "datetime"), "convert(datetime,:p)");
  EXPECT_FALSE(h.NeedsStringToDateFunction());
  EXPECT_EQ(h.GetStringToDateFunction(), "");
  // The key's value is found at the key's position in the column list (Id gives "1"). The update
  // sets every column, the key included. Lines are joined with CR LF and indented with tabs.
  EXPECT_EQ(h.GetUpsertSql("dbo", "t", {"1", "'a'"}, {"Id", "Name"}, "Id"),
            "if not exists (select 1 from [dbo].[t] where [Id]=1)\r\n"
            "\tinsert into [dbo].[t] ([Id],[Name]) values (1,'a')\r\n"
            "else\r\n"
            "\tupdate [dbo].[t] set [Id]=1,[Name]='a' where [Id]=1");
}

TEST(SqliteDBHelper, DialectTexts) {
  TSQLiteDBHelper h;
  EXPECT_EQ(h.QuoteName("my \"t\""), "\"my \"\"t\"\"\"");
  // An already double-quoted name is kept; other names get their inner quotes doubled. Top-N
  // becomes a trailing limit clause.
  EXPECT_EQ(h.QuoteName("\"done\""), "\"done\"");
  EXPECT_EQ(h.QualifyName("", "orders"), "\"orders\"");
  EXPECT_EQ(h.GetTopNSql("select * from \"t\"", 10), "select * from \"t\" limit 10");
  EXPECT_EQ(h.GetKeepAliveSql(), "");
  EXPECT_EQ(h.GetUpsertSql("", "t", {"1", "'a'"}, {"Id", "Name"}, "Id"),
            "insert into \"t\" (\"Id\",\"Name\") values (1,'a') on conflict (\"Id\") do update "
            "set \"Id\"=1,\"Name\"='a'");
}

TEST(DBKindNames, NormaliseAndQualify) {
  // Kinds are recognised inside longer text and in any case: "my mysql db" gives "Mysql" and "dbf
  // files" gives "DBF".
  const std::pair<const char*, const char*> kinds[] = {
      {"MsSql", "MsSql"},       {"SQL Server", "MsSql"}, {"PostgreSQL", "Postgres"},
      {"my mysql db", "Mysql"}, {"SQLite", "Sqlite"},    {"sqlite", "Sqlite"},
      {"dbf files", "DBF"},     {"Oracle", "Oracle"}};
  for (const auto& [name, kind] : kinds) EXPECT_EQ(NormalizeDBKind(name), kind) << name;
  EXPECT_EQ(DBKindToProviderName("MsSql"), "SQL Server");
  EXPECT_EQ(DBKindToProviderName("Sqlite"), "SQLite");
  EXPECT_EQ(DBKindToProviderName("Oracle"), "Oracle");
  // Both a provider name and a kind are accepted, and both yield
  // "U<Kind><suffix>.T<Kind><suffix>".
  EXPECT_EQ(QualifiedClassName("SQL Server", "DBHelper"), "UMsSqlDBHelper.TMsSqlDBHelper");
  EXPECT_EQ(QualifiedClassName("Sqlite", "LogonForm"), "USqliteLogonForm.TSqliteLogonForm");
}

}  // namespace
