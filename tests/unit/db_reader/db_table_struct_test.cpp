#include <gtest/gtest.h>

#include "../db_fixture/sqlite_fixture.h"
#include "db/db_logon.h"
#include "db/db_object_factory.h"
#include "db/db_table_struct.h"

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
  EXPECT_EQ(s.GetFieldTypeNames(), QStringList({"price=ftBCD", "born=ftDateTime", "photo=ftBlob"}));

  s.FillFromSql("create temp table x as select 1 as a; select a, 'b' as b from x");
  EXPECT_EQ(s.GetColumnNames(), QStringList({"a", "b"}));
  EXPECT_EQ(s.GetFieldType("a"), ftLargeint);
  EXPECT_EQ(s.GetFieldType("b"), ftWideString);
}

}  // namespace
