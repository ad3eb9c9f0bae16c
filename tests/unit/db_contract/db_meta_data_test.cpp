/*
 * Checks that TDBMetaData reads a SQLite schema. The kind and restrictions set on the object
 * decide what Open lists, and the Column helper reads one field from every row. The table named
 * it's checks that a quote inside a name is handled.
 */
#include <gtest/gtest.h>

#include "../db_fixture/sqlite_fixture.h"
#include "db/db_meta_data.h"

namespace {

// Opens with whatever kind and restrictions are set at the time, and closes at the end so the next
// call reopens with the next settings.
QStringList Column(TDBMetaData& meta, const QString& name) {
  QStringList values;
  for (meta.Open(); !meta.Eof(); meta.Next()) values << meta.FieldByName(name);
  meta.Close();
  return values;
}

TEST(SqliteMetaData, ListsTablesViewsColumnsAndIndexes) {
  dbtest::TestDatabase db(
      "create table \"it's\" (id integer primary key, code text not null default 'x', n int);"
      "create unique index ux_code on \"it's\"(code);"
      "create index ix_pair on \"it's\"(n, code);"
      "create table b(a); create view v as select a from b;");
  auto connection = db.Connect();
  TDBMetaData meta(connection.get());

  meta.SetMetaDataKind("Tables");
  meta.SetRestriction("TABLE_TYPE", "TABLE");
  EXPECT_EQ(Column(meta, "TABLE_NAME"), QStringList({"b", "it's"}));
  meta.SetRestriction("TABLE_TYPE", "VIEW");
  EXPECT_EQ(Column(meta, "TABLE_NAME"), QStringList({"v"}));

  // Without this the TABLE_TYPE restriction would still apply to the column listing.
  meta.ClearRestrictions();
  meta.SetMetaDataKind("Columns");
  meta.SetRestriction("TABLE_NAME", "it's");
  EXPECT_EQ(Column(meta, "COLUMN_NAME"), QStringList({"id", "code", "n"}));
  EXPECT_EQ(Column(meta, "NULLABLE"), QStringList({"1", "0", "1"}));
  EXPECT_EQ(Column(meta, "DEFAULT_VALUE"), QStringList({"", "'x'", ""}));

  // The TABLE_NAME restriction set above still applies. Indexes come back sorted by name, so
  // ix_pair comes before ux_code.
  meta.SetMetaDataKind("Indexes");
  EXPECT_EQ(Column(meta, "INDEX_NAME"), QStringList({"ix_pair", "ux_code"}));
  EXPECT_EQ(Column(meta, "UNIQUE"), QStringList({"0", "1"}));

  meta.SetMetaDataKind("IndexColumns");
  // The two columns of ix_pair come first, in their index order, then the single column of
  // ux_code.
  EXPECT_EQ(Column(meta, "COLUMN_NAME"), QStringList({"n", "code", "code"}));
}

}  // namespace
