/*
 * Checks TDBTableStruct, which learns the columns either of a table, through a logged-on factory,
 * or of a query text. The factory must be set before FillStruct. The selected columns start as all
 * columns and decide which columns GetFieldTypeNames lists. Describing a query runs it read-only,
 * so a text that would write fails and leaves no table behind.
 */
#include <gtest/gtest.h>

#include "../db_fixture/sqlite_fixture.h"
#include "db/db_logon.h"
#include "db/db_object_factory.h"
#include "db/db_table_struct.h"
#include "qt_test_support.h"

namespace {

TEST(DBTableStruct, LearnsTheColumnsOfATable) {
  dbtest::TestDatabase db(QString::fromUtf8(dbtest::kTypesSql));
  TDBObjectFactory factory("Sqlite");
  ASSERT_TRUE(factory.GetLogon().LogonFromParams({"database=" + db.Path()}));
  TDBTableStruct s;
  s.SetFactory(&factory);
  EXPECT_EQ(s.GetDBType(), "Sqlite");
  s.SetTableName("kinds");
  s.FillStruct();
  EXPECT_EQ(s.GetColumnNames(),
            QStringList({"id", "name", "price", "ratio", "born", "day", "flag", "photo", "note"}));
  EXPECT_EQ(s.GetSelectedColumns(), s.GetColumnNames());
  EXPECT_EQ(s.GetDBFieldType("price"), "decimal(10,2)");
  s.SetSelectedColumns({"price", "born", "photo"});
  // Only the selected columns are listed, in the order they were set, each with the name of its
  // field type.
  EXPECT_EQ(s.GetFieldTypeNames(), QStringList({"price=ftBCD", "born=ftDateTime", "photo=ftBlob"}));

  s.FillFromSql("select 1 as a, 'b' as b");
  EXPECT_EQ(s.GetColumnNames(), QStringList({"a", "b"}));
  // The literal 1 is typed ftLargeint and 'b' is typed ftWideString.
  EXPECT_EQ(s.GetFieldType("a"), ftLargeint);
  EXPECT_EQ(s.GetFieldType("b"), ftWideString);
  // Describing a text only reads: one that would write fails and changes nothing.
  EXPECT_TRUE(testsupport::FailureOf([&] {
                s.FillFromSql("create table x as select 1 as a");
              }).contains("attempt to write a readonly database"));
  s.SetTableName("x");
  // Table x was never created, so FillStruct throws.
  EXPECT_THROW(s.FillStruct(), Exception);
}

}  // namespace
