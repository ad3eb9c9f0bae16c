/*
 * Checks TDBQuery and TDBConnection against SQLite: values read as text, field types taken from
 * declared column types, record counting with and without a server count, bound parameters, and
 * errors that carry the driver's message. Each fixture test gets a fresh database built from
 * kTypesSql and its own connection. The connection tests build their own databases.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "../db_fixture/sqlite_fixture.h"
#include "db/db_error.h"
#include "db/db_query.h"
#include "db/db_script.h"

namespace {

// Returns the text of every field of the current row, in field order.
QStringList RowTexts(const TDBQuery& query) {
  QStringList texts;
  for (int i = 0; i < query.FieldCount(); ++i) texts << query.FieldText(i);
  return texts;
}

class SqliteQuery : public ::testing::Test {
 protected:
  dbtest::TestDatabase db_{QString::fromUtf8(dbtest::kTypesSql)};
  std::unique_ptr<TDBConnection> connection_ = db_.Connect();
};

// Row 2 shows that NULL reads as empty text and can only be told apart by IsNull. The flag reads
// as True or False, and the blob reads as hex digits.
TEST_F(SqliteQuery, ReadsEveryKindOfValueAsText) {
  TDBQuery query(connection_.get());
  query.SetSql("select * from kinds order by id");
  query.Execute();
  ASSERT_TRUE(query.IsActive());
  EXPECT_EQ(query.FieldNames(),
            QStringList({"id", "name", "price", "ratio", "born", "day", "flag", "photo", "note"}));
  EXPECT_EQ(RowTexts(query),
            QStringList({"1", QString::fromUtf8("Grüße 日本"), "12.5", "1.5", "2014-06-02 10:20:30",
                         "2014-06-01", "True", "0AFF", "a;b"}));
  query.Next();
  EXPECT_EQ(RowTexts(query), QStringList({"2", "", "", "", "", "", "False", "", ""}));
  EXPECT_TRUE(query.IsNull(1));
  query.Next();
  EXPECT_EQ(RowTexts(query), QStringList({"3", "it's", "-3", "2.25", "2020-01-31 23:59:59.125",
                                          "2020-02-29", "", "00", ""}));
  query.Next();
  EXPECT_TRUE(query.Eof());
}

// count(*) has no declared type and still comes back as ftLargeint.
TEST_F(SqliteQuery, FieldTypesFollowTheDeclaredColumnTypes) {
  TDBQuery query(connection_.get());
  query.SetSql(
      "select id, name, price, ratio, born, day, flag, photo, note, count(*) as n "
      "from kinds");
  query.Execute();
  std::vector<TFieldType> types;
  for (int i = 0; i < query.FieldCount(); ++i) types.push_back(query.FieldDataType(i));
  EXPECT_EQ(types, (std::vector<TFieldType>{ftLargeint, ftWideString, ftBCD, ftFloat, ftDateTime,
                                            ftDate, ftBoolean, ftBlob, ftWideString, ftLargeint}));
}

// With SetQueryRecCount(true) the total is known at once. Without it, RecordCount is the number of
// rows read so far: 1 after Execute, 3 after two Next calls, and 0 once the query is closed.
TEST_F(SqliteQuery, WalksForwardAndCountsOnTheServerOrAsRead) {
  TDBQuery counted(connection_.get());
  counted.SetQueryRecCount(true);
  counted.SetSql("select id from kinds order by id");
  counted.Execute();
  EXPECT_EQ(counted.RecordCount(), 3);  // before the rows are read
  EXPECT_EQ(counted.RecNo(), 1);

  TDBQuery asRead(connection_.get());
  asRead.SetSql("select id from kinds order by id");
  asRead.Execute();
  EXPECT_EQ(asRead.RecordCount(), 1);
  asRead.Next();
  asRead.Next();
  EXPECT_EQ(asRead.RecNo(), 3);
  EXPECT_EQ(asRead.RecordCount(), 3);
  asRead.Next();
  EXPECT_TRUE(asRead.Eof());
  asRead.Close();
  EXPECT_EQ(asRead.RecordCount(), 0);
}

// Only rows 1 and 3 have a price under 20 (12.5 and -3). Row 2's NULL price fails the comparison,
// so the count is 2, even though the statement starts with WITH and ends in a semicolon.
TEST_F(SqliteQuery, CountsACommonTableExpression) {
  TDBQuery query(connection_.get());
  query.SetQueryRecCount(true);
  query.SetSql(
      "with cheap_ids as (select id from kinds where price < 20) "
      "select id from cheap_ids order by id;");
  query.Execute();
  EXPECT_EQ(query.RecordCount(), 2);
  EXPECT_EQ(query.FieldText(0), "1");
}

// A statement that returns no rows leaves the query inactive and at Eof instead of failing.
TEST_F(SqliteQuery, AStatementWithoutRowsLeavesNoResultAndAFailureCarriesTheDriverText) {
  TDBQuery query(connection_.get());
  query.SetSql("update kinds set note = 'x' where id = 2");
  query.Execute();
  EXPECT_FALSE(query.IsActive());
  EXPECT_TRUE(query.Eof());

  query.SetSql("select nope from kinds");
  try {
    query.Execute();
    FAIL() << "no error";
  } catch (const EDBError& error) {
    EXPECT_TRUE(error.Message().contains("no such column: nope")) << error.Message().toStdString();
  }
}

// The value is bound, so the quote in it's needs no escaping. Name lookup ignores case, and an
// unknown name throws EDBError.
TEST_F(SqliteQuery, BindsParametersAsValues) {
  TDBQuery query(connection_.get());
  query.SetSql("select id from kinds where name = ?");
  query.AddParam(QString("it's"));
  query.Execute();
  EXPECT_EQ(query.FieldText(0), "3");
  EXPECT_EQ(query.FieldTextByName("ID"), "3");
  EXPECT_THROW(query.FieldTextByName("missing"), EDBError);
}

// A failed Connect leaves the connection closed and creates no file at the path.
TEST(SqliteConnection, AMissingFileFailsWithTheDriverTextAndIsNotCreated) {
  dbtest::TestDatabase db;
  TDBConnection connection;
  connection.SetProviderName("SQLite");
  connection.SetDatabase(db.Folder().file("absent.sqlite"));
  try {
    connection.Connect();
    FAIL() << "connected";
  } catch (const EDBError& error) {
    EXPECT_TRUE(error.Message().contains("unable to open database file"))
        << error.Message().toStdString();
  }
  EXPECT_FALSE(connection.IsConnected());
  EXPECT_FALSE(QFileInfo::exists(db.Folder().file("absent.sqlite")));
}

// The path holds #, ? and %, which must reach the driver as part of the file name.
TEST(SqliteConnection, OpensAFileWhosePathNeedsEscapingInAUri) {
  dbtest::TestDatabase db;
  const QString path = db.Folder().file("odd #name? 100%.sqlite");
  dbtest::RunSqlite(path, "create table t(a); insert into t values (7);");
  TDBConnection connection;
  connection.SetProviderName("SQLite");
  connection.SetDatabase(path);
  connection.Connect();
  TDBQuery query(&connection);
  query.SetSql("select a from t");
  query.Execute();
  EXPECT_EQ(query.FieldText(0), "7");
  connection.Disconnect();
  EXPECT_FALSE(connection.IsConnected());
}

// The class name is built from the provider name with its blank removed: "Nosuch DB" gives
// NosuchDBUniProvider.TNosuchDBUniProvider.
TEST(DBConnection, AnUnknownProviderNameIsRefusedByName) {
  dbtest::TestDatabase db;
  TDBConnection connection;
  connection.SetProviderName("Nosuch DB");
  try {
    connection.Connect();
    FAIL() << "connected";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), "Can not find class type: NosuchDBUniProvider.TNosuchDBUniProvider");
  }
}

}  // namespace
