// Every SQL Server column type of the shop fixture, read through the real client
// stack (QODBC, unixODBC, FreeTDS) from the TDS test server: forward-only reads
// (plain result sets) and scrollable reads (server cursors), with rows holding
// NULLs sent both as ROW and as NBCROW tokens.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include "tds_client_support.h"
#include "tds_test_server.h"

namespace {

using testsupport::TdsTestServer;

struct ReadMode {
  const char* name;
  bool forward_only;
  const char* null_encoding;
};

void PrintTo(const ReadMode& mode, std::ostream* os) {
  *os << mode.name;
}

// A value as text, so one table can hold what every type must read back as.
QString Text(const QVariant& v) {
  switch (v.metaType().id()) {
    case QMetaType::QByteArray:
      return "0x" + QString::fromLatin1(v.toByteArray().toHex());
    case QMetaType::QDate:
      return v.toDate().toString("yyyy-MM-dd");
    case QMetaType::QDateTime:
      return v.toDateTime().toString("yyyy-MM-dd HH:mm:ss.zzz");
    default:
      return v.toString();
  }
}

struct Expected {
  const char* column;
  int meta_type;
  const char* first;   // row 1: typical and maximal values
  const char* second;  // row 2: minimal values and empty strings
};

// QODBC with HighPrecision (as the product reads) gives exact decimals as text.
// (money and float are read as doubles below: QODBC sizes its text buffer from the
// column size, which cuts a full-width negative money and fails for a float that
// needs more characters; the exact texts are checked through tsql and isql.)
// time and datetimeoffset have no Qt type: the driver's SQL_SS_TIME2_STRUCT
// (hour, minute, second, padding, nanoseconds) and SQL_SS_TIMESTAMPOFFSET_STRUCT
// (local date and time, nanoseconds, offset hours and minutes) arrive as bytes.
const Expected kColumns[] = {
    {"ColTinyint", QMetaType::UInt, "255", "0"},
    {"ColSmallint", QMetaType::Int, "-32768", "32767"},
    {"ColInt", QMetaType::Int, "2147483647", "-2147483648"},
    {"ColBigint", QMetaType::LongLong, "9223372036854775807", "-9223372036854775808"},
    {"ColBit", QMetaType::UInt, "1", "0"},
    {"ColDecimal", QMetaType::QString, "12345.67", "-0.01"},
    {"ColNumeric", QMetaType::QString, "-3.1416", "0.0001"},
    {"ColWideDecimal", QMetaType::QString, "1234567890123456789012345678.0123456789",
     "-0.0000000001"},
    {"ColReal", QMetaType::QString, "3.25", "-0.5"},
    {"ColChar", QMetaType::QString, "abc       ", "          "},
    {"ColVarchar", QMetaType::QString, "Grüße", ""},
    {"ColVarcharMax", QMetaType::QString, "long ascii text", ""},
    {"ColNchar", QMetaType::QString, "äb   ", "     "},
    {"ColNvarchar", QMetaType::QString, "Žluťoučký кот", ""},
    {"ColNvarcharMax", QMetaType::QString, "nvarchar max ✓", ""},
    {"ColText", QMetaType::QString, "old text", ""},
    {"ColNtext", QMetaType::QString, "old ntext ☃", ""},
    {"ColBinary", QMetaType::QByteArray, "0x01020304", "0x00000000"},
    {"ColVarbinary", QMetaType::QByteArray, "0xdeadbeef", "0x"},
    {"ColVarbinaryMax", QMetaType::QByteArray, "0x00ff00ff", "0x"},
    {"ColImage", QMetaType::QByteArray, "0xcafe", "0x"},
    {"ColDate", QMetaType::QDate, "2024-02-29", "0001-01-01"},
    {"ColTime", QMetaType::QByteArray, "0x17003b003b000000bccc5b07", "0x000000000000000000000000"},
    {"ColDatetime", QMetaType::QDateTime, "2024-02-29 13:14:15.997", "1753-01-01 00:00:00.000"},
    {"ColSmalldatetime", QMetaType::QDateTime, "2024-02-29 13:14:00.000",
     "1900-01-01 00:00:00.000"},
    {"ColDatetime2", QMetaType::QDateTime, "0001-01-01 00:00:00.000", "9999-12-31 23:59:59.999"},
    {"ColDatetimeoffset", QMetaType::QByteArray, "0xe80702001d000d000e000f00bccc5b0705001e00",
     "0xd0070100010000000000000000000000f8ff0000"},
    {"ColGuid", QMetaType::QString, "6F9619FF-8B86-D011-B42D-00C04FC964FF",
     "00000000-0000-0000-0000-000000000000"},
};

class TdsClientTypes : public ::testing::TestWithParam<ReadMode> {
 protected:
  void SetUp() override {
    TdsTestServer::Options options;
    options.null_encoding = GetParam().null_encoding;
    server_ = std::make_unique<TdsTestServer>(TdsTestServer::FixturePath("shop.json"), options);
    db_ = tdsclient::Open(*server_, name_);
    ASSERT_TRUE(db_.isOpen()) << db_.lastError().text().toStdString();
  }
  void TearDown() override {
    db_ = QSqlDatabase();
    tdsclient::Close(name_);
  }

  // Rows of the statement as a list of records.
  std::vector<QSqlRecord> Read(const QString& sql,
                               QSql::NumericalPrecisionPolicy policy = QSql::HighPrecision) {
    QSqlQuery q(db_);
    q.setForwardOnly(GetParam().forward_only);
    q.setNumericalPrecisionPolicy(policy);
    EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    std::vector<QSqlRecord> rows;
    while (q.next()) rows.push_back(q.record());
    return rows;
  }

  const QString name_ = "types";
  std::unique_ptr<TdsTestServer> server_;
  QSqlDatabase db_;
};

TEST_P(TdsClientTypes, EveryTypeReadsBackWithItsValueAndItsNull) {
  QStringList names;
  for (const Expected& e : kColumns) names << e.column;
  const auto rows = Read("select " + names.join(", ") + " from dbo.AllTypes order by Id");
  ASSERT_EQ(rows.size(), 3u);
  for (const Expected& e : kColumns) {
    SCOPED_TRACE(e.column);
    const QVariant first = rows[0].value(e.column);
    EXPECT_EQ(first.metaType().id(), e.meta_type) << first.metaType().name();
    EXPECT_EQ(Text(first).toStdString(), e.first);
    EXPECT_EQ(Text(rows[1].value(e.column)).toStdString(), e.second);
    EXPECT_TRUE(rows[2].isNull(e.column));
  }
}

TEST_P(TdsClientTypes, ApproximateNumbersAndMoneyAsDoubles) {
  const auto rows = Read(
      "select ColFloat, ColReal, ColMoney, ColSmallmoney from dbo.AllTypes "
      "order by Id",
      QSql::LowPrecisionDouble);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_DOUBLE_EQ(rows[0].value("ColFloat").toDouble(), 1.5e300);
  EXPECT_DOUBLE_EQ(rows[1].value("ColFloat").toDouble(), -2.5);
  EXPECT_DOUBLE_EQ(rows[0].value("ColReal").toDouble(), 3.25);
  EXPECT_DOUBLE_EQ(rows[1].value("ColReal").toDouble(), -0.5);
  EXPECT_DOUBLE_EQ(rows[0].value("ColMoney").toDouble(), 922337203685477.5807);
  EXPECT_DOUBLE_EQ(rows[1].value("ColMoney").toDouble(), -922337203685477.5808);
  EXPECT_DOUBLE_EQ(rows[0].value("ColSmallmoney").toDouble(), -214748.3648);
  EXPECT_DOUBLE_EQ(rows[1].value("ColSmallmoney").toDouble(), 214748.3647);
  for (const char* column : {"ColFloat", "ColReal", "ColMoney", "ColSmallmoney"}) {
    EXPECT_TRUE(rows[2].isNull(column)) << column;
  }
}

TEST_P(TdsClientTypes, NotNullColumnsUseTheFixedLengthTypes) {
  // Not-null int, bit, float, money and datetime columns travel as INT4, BIT,
  // FLT8, MONEY, DATETIME... rather than their nullable INTN-style forms.
  const auto rows = Read("select * from dbo.NotNullTypes");
  ASSERT_EQ(rows.size(), 1u);
  const QSqlRecord& r = rows[0];
  EXPECT_EQ(r.value("ColTinyint").toInt(), 7);
  EXPECT_EQ(r.value("ColSmallint").toInt(), -7);
  EXPECT_EQ(r.value("ColBigint").toLongLong(), 70000000000LL);
  EXPECT_EQ(r.value("ColBit").toInt(), 1);
  EXPECT_EQ(r.value("ColFloat").toDouble(), 0.125);
  EXPECT_EQ(r.value("ColReal").toString(), "2.5");
  EXPECT_EQ(r.value("ColMoney").toString(), "1.2345");
  EXPECT_EQ(r.value("ColSmallmoney").toString(), "-0.5000");
  EXPECT_EQ(Text(r.value("ColDatetime")), "1999-12-31 23:59:59.000");
  EXPECT_EQ(Text(r.value("ColSmalldatetime")), "2001-02-03 04:05:00.000");
}

TEST_P(TdsClientTypes, ExpressionsCarryTheTypesSqlServerGivesThem) {
  const auto rows = Read(
      "select count(1), cast('2024-05-06 07:08:09.123' as datetime2(3)) d, "
      "convert(decimal(10,3), 2.5) n, N'ü' + N'x' s, cast(null as int) z, getdate() now");
  ASSERT_EQ(rows.size(), 1u);
  const QSqlRecord& r = rows[0];
  EXPECT_EQ(r.fieldName(0), "");  // an unnamed expression has no column name
  EXPECT_EQ(r.value(0).toInt(), 1);
  EXPECT_EQ(Text(r.value("d")), "2024-05-06 07:08:09.123");
  EXPECT_EQ(r.value("n").toString(), "2.500");
  EXPECT_EQ(r.value("s").toString(), "üx");
  EXPECT_TRUE(r.isNull("z"));
  EXPECT_EQ(r.value("now").metaType().id(), QMetaType::QDateTime);
  EXPECT_LT(qAbs(r.value("now").toDateTime().secsTo(QDateTime::currentDateTime())), 60);
}

INSTANTIATE_TEST_SUITE_P(ReadModes, TdsClientTypes,
                         ::testing::Values(ReadMode{"ForwardOnly", true, "auto"},
                                           ReadMode{"ScrollableCursor", false, "row"},
                                           ReadMode{"ForwardOnlyNbcRows", true, "nbcrow"}),
                         [](const ::testing::TestParamInfo<ReadMode>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
