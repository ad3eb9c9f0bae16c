// SQLite rows read with the sqlite3 C API, on the query's thread and on a
// thread of their own, against the texts the Qt driver's values give.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QSqlQuery>
#include <QSqlRecord>

#include "../db_fixture/sqlite_fixture.h"
#include "db/db_error.h"
#include "db/db_provider.h"
#include "db/db_query.h"
#include "db/field_value_text.h"
#include "db/sqlite_row_cursor.h"

namespace {

// Every declared type the provider tells apart, and one without a type.
const char* kColumns[] = {"integer",     "bigint",   "smallint",      "boolean",   "real",
                          "double",      "float",    "decimal(10,2)", "numeric",   "money",
                          "date",        "datetime", "timestamp",     "time",      "text",
                          "varchar(20)", "clob",     "blob",          "binary(4)", ""};

// Each value goes into every column, so column affinities convert it as they do.
const char* kValues[] = {
    "null", "0", "1", "-1", "9223372036854775807", "-9223372036854775807 - 1", "0.1", "1.0 / 3",
    "2.0 / 3 * 1e-300", "1e300", "-0.0", "123456789012345.6", "3.0", "'abc'", "''", "'12.5'",
    "'1e5'", "'True'", "'2014-06-02 10:20:30'", "'2020-01-31 23:59:59.125'",
    "julianday('2014-06-02 10:20:30')", "cast(strftime('%s', '2014-06-02 10:20:30') as integer)",
    "x''", "x'00FF10'",
    // Texts beyond the basic plane, and stored bytes that are not valid UTF-8.
    "'\xF0\x9F\x98\x80 \xF0\x9D\x84\x9E \xC3\xBC \xE6\x97\xA5'", "cast(x'C3' as text)",
    "cast(x'80' as text)", "cast(x'F8888080A0' as text)", "cast(x'EDA080' as text)",
    "cast(x'EFBFBE' as text)", "cast(x'61006200' as text)", "'a' || char(13, 10) || 'b'",
    "cast(x'F4908080' as text)", "cast(x'C0AF' as text)"};

QString CasesSql() {
  QString sql = "create table cases (";
  for (size_t i = 0; i < std::size(kColumns); ++i)
    sql += QStringLiteral("%1c%2 %3").arg(i ? ", " : "").arg(i).arg(kColumns[i]);
  sql += ");\n";
  for (const char* value : kValues) {
    sql += "insert into cases values (";
    for (size_t i = 0; i < std::size(kColumns); ++i)
      sql += (i ? ", " : "") + QString::fromUtf8(value);
    sql += ");\n";
  }
  return sql;
}

// The rows as the Qt driver's values give them, with the provider's types.
QList<QStringList> DriverTexts(TDBConnection& connection, const QString& sql,
                               QString* error = nullptr) {
  QSqlQuery query(connection.GetSqlDatabase());
  query.setForwardOnly(true);
  query.setNumericalPrecisionPolicy(QSql::HighPrecision);
  EXPECT_TRUE(query.exec(sql));
  QList<QStringList> rows;
  std::vector<TFieldType> types;
  while (query.next()) {
    if (types.empty())
      for (int i = 0; i < query.record().count(); ++i)
        types.push_back(connection.GetProvider().GetFieldType(query, i));
    QStringList row;
    for (int i = 0; i < int(types.size()); ++i) {
      QString text;
      FieldValueText(query.value(i), types[size_t(i)], text);
      row << text;
    }
    rows << row;
  }
  if (error) *error = connection.GetProvider().ErrorText(query.lastError());
  return rows;
}

// The rows through TDBQuery, optionally reading ahead from the first row;
// the failure that ended them, if any.
QList<QStringList> QueryTexts(TDBConnection& connection, const QString& sql, bool readAhead,
                              QString* error = nullptr) {
  TDBQuery query(&connection);
  query.SetSql(sql);
  query.Execute();
  if (readAhead) {
    EXPECT_TRUE(query.StartReadAhead());
  }
  QList<QStringList> rows;
  QString text;
  try {
    while (!query.Eof()) {
      QStringList row;
      for (int i = 0; i < query.FieldCount(); ++i) {
        query.GetFieldText(i, text);
        row << text;
      }
      rows << row;
      query.Next();
    }
  } catch (const EDBError& failure) {
    if (error) *error = failure.Message();
    EXPECT_TRUE(query.Eof());
  }
  return rows;
}

class SqliteNativeRows : public ::testing::Test {
 protected:
  dbtest::TestDatabase db_{CasesSql()};
  std::unique_ptr<TDBConnection> connection_ = db_.Connect();
};

TEST_F(SqliteNativeRows, TextsAndValuesAreTheDriversForEveryTypeAndStorageClass) {
  const QString sql = "select *, c19 || '' as as_text, c19 + 0 as as_number from cases";
  const QList<QStringList> expected = DriverTexts(*connection_, sql);
  ASSERT_EQ(expected.size(), qsizetype(std::size(kValues)));
  for (const bool readAhead : {false, true}) {
    const QList<QStringList> rows = QueryTexts(*connection_, sql, readAhead);
    ASSERT_EQ(rows.size(), expected.size());
    for (qsizetype r = 0; r < rows.size(); ++r)
      EXPECT_EQ(rows[r], expected[r]) << "value " << kValues[r] << ", read ahead " << readAhead;
  }
  // Spot checks of what the driver gives, so the comparison is not empty.
  EXPECT_EQ(expected[4][0], "9223372036854775807");
  EXPECT_EQ(expected[2][3], "True");
  EXPECT_EQ(expected[7][4], "0.3333333333333333");
  EXPECT_EQ(expected[23][17], "00FF10");
  EXPECT_EQ(expected[24][14],
            QString::fromUtf8("\xF0\x9F\x98\x80 \xF0\x9D\x84\x9E \xC3\xBC \xE6\x97\xA5"));

  // The values themselves, for the other users of a query (the data viewer).
  QSqlQuery driver(connection_->GetSqlDatabase());
  driver.setForwardOnly(true);
  ASSERT_TRUE(driver.exec(sql));
  TDBQuery query(connection_.get());
  query.SetSql(sql);
  query.Execute();
  while (driver.next()) {
    ASSERT_FALSE(query.Eof());
    for (int i = 0; i < query.FieldCount(); ++i) {
      const QVariant value = query.FieldValue(i);
      EXPECT_EQ(value.metaType(), driver.value(i).metaType()) << "row " << query.RecNo();
      EXPECT_EQ(value, driver.value(i)) << "row " << query.RecNo() << ", column " << i;
      EXPECT_EQ(query.IsNull(i), driver.isNull(i));
    }
    query.Next();
  }
  EXPECT_TRUE(query.Eof());
}

TEST(SqliteUtf8, DecodesAsSqliteDoes) {
  // SQLite's own UTF-16 text of each byte string is the reference.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  for (const std::string& bytes :
       {std::string("plain ascii text that is long enough for the fast path"),
        std::string("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x90\x8D\x88"), std::string("\xFF\xFE\xC0"),
        std::string("\xE0\x80\x80 \xF7\xBF\xBF\xBF \xFD\xBF\xBF\xBF\xBF\xBF"),
        std::string("abcdefgh\xC3"), std::string("\x80\x80\x80\x80\x80\x80\x80\x80\x80")}) {
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "select ?", -1, &statement, nullptr), SQLITE_OK);
    sqlite3_bind_text(statement, 1, bytes.data(), int(bytes.size()), SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    const auto* utf16 = static_cast<const char16_t*>(sqlite3_column_text16(statement, 0));
    const std::u16string expected(utf16, size_t(sqlite3_column_bytes16(statement, 0)) / 2);
    sqlite3_finalize(statement);
    std::u16string decoded = u"kept:";
    AppendSqliteUtf8(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), decoded);
    EXPECT_EQ(decoded, u"kept:" + expected) << bytes;
  }
  sqlite3_close(db);
}

TEST_F(SqliteNativeRows, AFailurePartWayEndsTheRowsWhereTheDriverEndsThem) {
  // Rows beyond one batch of the reading thread, then abs() of the smallest
  // integer fails.
  const QString sql =
      "with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) "
      "select i, case when i < 15000 then 'row ' || i "
      "else abs(-9223372036854775807 - 1) end as v from n";
  QString expectedError;
  const QList<QStringList> expected = DriverTexts(*connection_, sql, &expectedError);
  ASSERT_EQ(expected.size(), 14999);
  ASSERT_TRUE(expectedError.contains("integer overflow")) << expectedError.toStdString();
  for (const bool readAhead : {false, true}) {
    QString error;
    EXPECT_EQ(QueryTexts(*connection_, sql, readAhead, &error), expected);
    EXPECT_EQ(error, expectedError);
  }
  // The connection reads on afterwards.
  EXPECT_EQ(QueryTexts(*connection_, "select count(*) from cases", true),
            QList<QStringList>{{QString::number(std::size(kValues))}});
}

TEST_F(SqliteNativeRows, ReadsWhatTheSessionSeesAndStopsMidway) {
  // A temporary table and a transaction not yet committed belong to the
  // connection: the reading thread uses that connection, so it sees them.
  TDBQuery script(connection_.get());
  for (const char* sql :
       {"create temp table big as with recursive n(i) as (select 1 union all select i + 1 "
        "from n where i < 50000) select i, 'text ' || i as t from n",
        "begin", "insert into big values (50001, 'uncommitted')"}) {
    script.SetSql(sql);
    script.Execute();
  }
  QList<QStringList> rows = QueryTexts(*connection_, "select * from big order by i", true);
  ASSERT_EQ(rows.size(), 50001);
  EXPECT_EQ(rows.last(), (QStringList{"50001", "uncommitted"}));

  // Another query of the connection runs while the thread reads; both come
  // out whole (they take turns at the driver).
  TDBQuery reading(connection_.get());
  reading.SetSql("select i from big order by i");
  reading.Execute();
  ASSERT_TRUE(reading.StartReadAhead());
  int expected = 1;
  for (; expected <= 30000 && !reading.Eof(); ++expected, reading.Next())
    ASSERT_EQ(reading.FieldText(0), QString::number(expected));
  EXPECT_EQ(QueryTexts(*connection_, "select count(*), max(t) from big", false),
            (QList<QStringList>{{"50001", "uncommitted"}}));
  for (; !reading.Eof(); ++expected, reading.Next())
    ASSERT_EQ(reading.FieldText(0), QString::number(expected));
  EXPECT_EQ(expected, 50002);

  // Closed after a few rows, while the thread is ahead of the reader.
  TDBQuery query(connection_.get());
  query.SetSql("select * from big order by i");
  query.Execute();
  ASSERT_TRUE(query.StartReadAhead());
  for (int i = 0; i < 3; ++i) query.Next();
  EXPECT_EQ(query.FieldText(1), "text 4");
  query.Close();
  EXPECT_FALSE(query.IsActive());

  // Closed while the next row takes long to find: the step is interrupted.
  query.SetSql(
      "with recursive n(i) as (select 1 union all select i + 1 from n where i < 4000000000) "
      "select i from n where i = 1 or i = 4000000000");
  query.Execute();
  ASSERT_TRUE(query.StartReadAhead());
  EXPECT_EQ(query.FieldText(0), "1");
  query.Close();

  // The connection goes on: the transaction is still open and is committed.
  script.SetSql("commit");
  script.Execute();
  EXPECT_EQ(QueryTexts(*connection_, "select count(*) from big", true),
            QList<QStringList>{{"50001"}});
}

}  // namespace

TEST(SqliteAffinity, FollowsSqlitesRules) {
  using A = TSQLiteAffinity;
  const std::pair<const char*, A> cases[] = {
      {"INTEGER", A::Integer},
      {"bigint", A::Integer},
      {"floating point", A::Integer},
      {"varchar(20)", A::Text},
      {"nchar", A::Text},
      {"CLOB", A::Text},
      {"", A::Blob},
      {nullptr, A::Blob},
      {"blob", A::Blob},
      {"double precision", A::Real},
      {"float", A::Real},
      {"real", A::Real},
      {"NUM", A::Numeric},
      {"decimal(10,2)", A::Numeric},
      {"DATETIME", A::Numeric},
      {"boolean", A::Numeric},
      {"string", A::Numeric},
      {"money", A::Numeric},
  };
  for (const auto& [declared, affinity] : cases)
    EXPECT_EQ(SqliteAffinity(declared), affinity) << (declared ? declared : "(none)");
}

TEST(SqliteValueClasses, StorageClassDecidesWhereTheDeclaredTypeDoesNot) {
  dbtest::TestDatabase db{
      "create table v (i integer, x text, r real, n num, d decimal(10,2), b boolean, u, "
      "dt datetime);"
      "insert into v values (1, 1, 1, 1, 1, 1, 1, 1);"
      "insert into v values (1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5);"
      "insert into v values ('a', 'a', 'a', 'a', 'a', 'a', 'a', '2024-02-29');"
      "insert into v values (x'01', x'01', x'01', x'01', x'01', x'01', x'01', x'01');"
      "insert into v values (null, null, null, null, null, null, null, null);"};
  const std::unique_ptr<TDBConnection> connection = db.Connect();
  using C = TValueClass;
  const C T = C::ByType;
  const QList<QList<C>> expected = {
      // Integer, text and real affinity settle the type; a boolean's 0 and 1
      // are read by its type.
      {T, T, T, C::Number, C::Number, T, C::Number, C::Number},
      {T, T, T, C::Number, C::Number, C::Number, C::Number, C::Number},
      {T, T, T, C::Text, C::Text, C::Text, C::Text, C::Text},
      {T, T, T, C::Text, C::Text, C::Text, C::Text, C::Text},
      QList<C>(8, C::Null)};
  for (const bool readAhead : {false, true}) {
    SCOPED_TRACE(readAhead ? "read ahead" : "on the query's thread");
    TDBQuery query(connection.get());
    query.SetSql("select * from v order by rowid");
    query.Execute();
    if (readAhead) {
      EXPECT_TRUE(query.StartReadAhead());
    }
    for (const QList<C>& row : expected) {
      ASSERT_FALSE(query.Eof());
      for (int i = 0; i < query.FieldCount(); ++i)
        EXPECT_EQ(query.ValueClass(i), row[i]) << "row " << query.RecNo() << ", column " << i;
      query.Next();
    }
    EXPECT_TRUE(query.Eof());
  }
}
