// Every SQL Server column type of the stand-in, read by the program's query
// through the real client stack: the field type it gets and the text of its
// typical, extreme and NULL values.
#include "all_types.h"
#include "db/db_logon.h"
#include "db/db_object_factory.h"
#include "db/db_query.h"
#include "db/odbc_exact_value_reader.h"
#include "engine/io/field_type.h"
#include "mssql_test_support.h"

namespace mssqltest {
namespace {

class FieldValues : public ServerSuite {
 protected:
  void SetUp() override {
    ServerSuite::SetUp();
    ASSERT_TRUE(FFactory.GetLogon().LogonFromParams(LogonArguments(Server()).mid(1)));
  }

  // Rows of `sql` as texts, read forward-only or scrollable.
  QList<QStringList> Read(const QString& sql, bool forwardOnly, TDBQuery& query) {
    // The caller owns the query so it can still ask for FieldDataType after the rows are read; the
    // cursor kind must be set before Execute.
    query.SetConnection(&FFactory.GetConnection());
    query.SetUniDirectional(forwardOnly);
    query.SetSql(sql);
    query.Execute();
    QList<QStringList> rows;
    // Reads every field of the current row as text, then moves on until Eof, so on return the
    // query is past its last row but keeps its field list.
    for (; !query.Eof(); query.Next()) {
      QStringList row;
      for (int i = 0; i < query.FieldCount(); ++i) row << query.FieldText(i);
      rows << row;
    }
    return rows;
  }

  TDBObjectFactory FFactory{QStringLiteral("MsSql")};
};

TEST_F(FieldValues, EveryTypeGivesItsFieldTypeAndValueTexts) {
  QStringList columns;
  // Names are taken from the shared table in table order, so column i of the result matches
  // kAllTypes[i].
  for (const TColumnValues& e : AllTypesColumns()) columns << e.column;
  const auto& kAllTypes = AllTypesColumns();
  // The same checks run for both cursor kinds, and each pass uses its own query, so the texts must
  // not depend on how the rows are fetched.
  for (bool forwardOnly : {true, false}) {
    SCOPED_TRACE(forwardOnly ? "forward-only" : "scrollable");
    TDBQuery query;
    const QList<QStringList> rows =
        Read("select " + columns.join(",") + " from dbo.AllTypes order by Id", forwardOnly, query);
    ASSERT_EQ(rows.size(), 3);
    for (int i = 0; i < columns.size(); ++i) {
      const TColumnValues& e = kAllTypes[i];
      SCOPED_TRACE(e.column);
      EXPECT_EQ(FieldTypeName(query.FieldDataType(i)), FieldTypeName(e.type));
      EXPECT_EQ(rows[0][i], QString::fromUtf8(e.first));
      EXPECT_EQ(rows[1][i], QString::fromUtf8(e.second));
      // The third row holds only NULLs, and FieldText gives a NULL as empty text, the same as the
      // second row's empty strings.
      EXPECT_EQ(rows[2][i], "");
    }
  }
}

TEST_F(FieldValues, ValuesReadInAnyOrderAndNullsAreNull) {
  // Built with its connection and no SetUniDirectional call, so it uses the query's default cursor
  // kind.
  TDBQuery query(&FFactory.GetConnection());
  query.SetSql("select ColText, ColMoney, ColInt, ColTime from dbo.AllTypes order by Id");
  query.Execute();
  // The later columns first, then the earlier ones.
  EXPECT_EQ(query.FieldText(3), "23:59:59.1234567");
  EXPECT_EQ(query.FieldText(2), "2147483647");
  EXPECT_EQ(query.FieldText(1), "922337203685477.5807");
  EXPECT_EQ(query.FieldText(0), "old text");
  query.Next();
  // Two Next calls reach the third row. IsNull is needed there because FieldText alone cannot tell
  // a NULL from the second row's empty text.
  query.Next();
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(query.IsNull(i)) << i;
}

TEST_F(FieldValues, NotNullColumnsAndExpressions) {
  TDBQuery query;
  const QList<QStringList> rows = Read(
      "select ColBit, ColFloat, ColReal, ColMoney, ColSmallmoney, ColDatetime, "
      "ColSmalldatetime from dbo.NotNullTypes",
      true, query);
  ASSERT_EQ(rows.size(), 1);
  // The fractions follow each value: money and smallmoney keep four decimal places ("-0.5000"),
  // and datetime shows no fraction when it has none.
  EXPECT_EQ(rows[0], (QStringList{"True", "0.125", "2.5", "1.2345", "-0.5000",
                                  "1999-12-31 23:59:59", "2001-02-03 04:05:00"}));
  const QList<QStringList> expressions = Read(
      "select cast(0.1 as real) r, "
      "cast('2024-05-06 07:08:09.5' as datetime2(2)) t2, cast('10:11:12' as time(0)) t0",
      true, query);
  ASSERT_EQ(expressions.size(), 1);
  // A real 0.1 gives "0.1", not the longer digits of its double form. The fraction digits follow
  // the declared scale: two for datetime2(2), none for time(0).
  EXPECT_EQ(expressions[0], (QStringList{"0.1", "2024-05-06 07:08:09.50", "10:11:12"}));
}

TEST(OdbcStructTexts, TimeAndOffsetStructs) {
  // hour 23, minute 59, second 59, padding, 123456700 ns
  const QByteArray time = QByteArray::fromHex("17003b003b000000bccc5b07");
  EXPECT_EQ(detail::OdbcTime2Text(time, 7), "23:59:59.1234567");
  // The second argument is the number of fraction digits; fewer digits cut the fraction, so
  // 1234567 becomes 123 and 0 leaves none.
  EXPECT_EQ(detail::OdbcTime2Text(time, 3), "23:59:59.123");
  EXPECT_EQ(detail::OdbcTime2Text(time, 0), "23:59:59");
  // A buffer too short for the struct gives empty text.
  EXPECT_EQ(detail::OdbcTime2Text(QByteArray(3, '\0'), 7), "");
  // 2000-01-01 00:00:00, offset -00:30
  const QByteArray offset = QByteArray::fromHex("d007010001000000000000000000000000000000");
  // A copy in which only bytes 18 and 19 change, so the date and time stay as in the base struct
  // and only the offset part of the expected text differs.
  QByteArray minus30 = offset;
  minus30[18] = char(0xE2);
  minus30[19] = char(0xFF);
  EXPECT_EQ(detail::OdbcTimeStampOffsetText(minus30, 7), "2000-01-01 00:00:00 -00:30");
  // 50,000,000 ns at two fraction digits gives ".05".
  EXPECT_EQ(detail::OdbcTimeStampText(2024, 2, 29, 1, 2, 3, 50000000, 2), "2024-02-29 01:02:03.05");
}

}  // namespace
}  // namespace mssqltest
