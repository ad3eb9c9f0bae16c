// The statements the database layer sends, through QODBC and FreeTDS to the TDS
// test server: logon and its failures, the dictionary's metadata statements, the
// count query, top N, scripts, parameters, errors, cancelling, and the statement
// log that later tests use to check the exact texts on the wire.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include "tds_client_support.h"
#include "tds_test_server.h"

namespace {

using testsupport::TdsTestServer;

// FreeTDS puts this before every message of the server.
const QString kServer = "[FreeTDS][SQL Server]";

// One test server serves the whole suite: it is started from shop.json before the first test and
// deleted after the last. Each test opens its own connection named statements and starts with an
// empty server log, so log checks see only that test's traffic. Tables a test creates outlive the
// test unless it drops them.
class TdsClientStatements : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new TdsTestServer(TdsTestServer::FixturePath("shop.json"));
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    db_ = tdsclient::Open(*server_, "statements");
    ASSERT_TRUE(db_.isOpen()) << db_.lastError().text().toStdString();
    // The log is cleared after the open, so this fixture's own login is not among the entries a
    // test reads.
    server_->ClearLog();
  }
  void TearDown() override {
    // The handle is reset first, so the fixture holds no copy of the named connection when it is
    // closed.
    db_ = QSqlDatabase();
    tdsclient::Close("statements");
  }

  // First column of every row, as text.
  QStringList Column(const QString& sql, bool forward_only = true) {
    QSqlQuery q(db_);
    q.setForwardOnly(forward_only);
    EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    QStringList values;
    while (q.next()) values << q.value(0).toString();
    return values;
  }

  // The text and native code of the error the statement fails with.
  std::pair<QString, QString> Failure(const QString& sql, bool forward_only = true) {
    // databaseText is the server's part of the error, without the driver's, so tests can compare
    // it with kServer plus SQL Server's own message.
    QSqlQuery q(db_);
    q.setForwardOnly(forward_only);
    EXPECT_FALSE(q.exec(sql));
    return {q.lastError().databaseText(), q.lastError().nativeErrorCode()};
  }

  static TdsTestServer* server_;
  QSqlDatabase db_;
};

TdsTestServer* TdsClientStatements::server_ = nullptr;

TEST_F(TdsClientStatements, LogonFailuresCarrySqlServersMessages) {
  {
    // A separate connection name with a wrong password leaves the fixture's connection open; the
    // handle goes out of scope before Close runs.
    QSqlDatabase wrong = tdsclient::Open(*server_, "wrong", "not-the-password");
    EXPECT_FALSE(wrong.isOpen());
    EXPECT_TRUE(wrong.lastError().text().contains("Login failed for user 'tarvelo'."))
        << wrong.lastError().text().toStdString();
    EXPECT_EQ(wrong.lastError().nativeErrorCode(), "18456");
  }
  tdsclient::Close("wrong");

  // The failed attempt still reaches the server, so the last entry is its login record, holding
  // the user and TDS version the client sent.
  const auto logins = server_->LogEntries();
  ASSERT_FALSE(logins.isEmpty());
  const QJsonObject last = logins.last().toObject();
  EXPECT_EQ(last.value("kind").toString(), "login");
  EXPECT_EQ(last.value("user").toString(), "tarvelo");
  EXPECT_EQ(last.value("tds_version").toString(), "74000004");
}

TEST_F(TdsClientStatements, DictionaryStatementsAnswerFromTheFixture) {
  // QStringList equality is ordered, so each expected list is the order in which the fixture
  // serves its rows.
  EXPECT_EQ(Column("select SCHEMA_NAME from INFORMATION_SCHEMA.SCHEMATA "
                   "where left(schema_name,3)<>'db_'"),
            QStringList({"dbo", "guest", "INFORMATION_SCHEMA", "sys", "sales", "reporting"}));
  EXPECT_EQ(Column("SELECT name AS DATABASENAME FROM master.dbo.sysdatabases"),
            QStringList({"master", "tempdb", "model", "msdb", "shop", "archive"}));
  EXPECT_EQ(Column("select TABLE_NAME from INFORMATION_SCHEMA.TABLES where "
                   "TABLE_SCHEMA='sales' and TABLE_TYPE='BASE TABLE'"),
            QStringList({"Customers", "Order Lines"}));
  EXPECT_EQ(Column("select TABLE_NAME from INFORMATION_SCHEMA.TABLES where "
                   "TABLE_SCHEMA='reporting' and TABLE_TYPE='VIEW'"),
            QStringList({"CustomerCountries"}));

  QSqlQuery q(db_);
  q.setForwardOnly(true);
  ASSERT_TRUE(
      q.exec("SELECT COLUMN_NAME, DATA_TYPE, NUMERIC_PRECISION, NUMERIC_SCALE, "
             "CHARACTER_MAXIMUM_LENGTH FROM INFORMATION_SCHEMA.COLUMNS WHERE "
             "TABLE_SCHEMA='dbo' and TABLE_NAME ='Orders'"));
  QStringList described;
  while (q.next()) {
    QStringList parts;
    // NULL is written as the word, so missing precision or length stays visible; OrderId, for
    // example, gives "OrderId int 10 0 NULL".
    for (int i = 0; i < 5; ++i) parts << (q.isNull(i) ? "NULL" : q.value(i).toString());
    described << parts.join(' ');
  }
  EXPECT_EQ(described, QStringList({"OrderId int 10 0 NULL", "Customer nvarchar NULL NULL 100",
                                    "OrderDate datetime NULL NULL NULL", "Total decimal 12 2 NULL",
                                    "Note varchar NULL NULL -1"}));

  // Primary key, a unique two-column index, and an index with an included column
  // (which the query leaves out).
  ASSERT_TRUE(q.exec(
      "select i.is_unique,i.is_primary_key, i.name as IndexName, o.name as TableName,  "
      "co.[name] as ColumnName from sys.indexes i  join sys.objects o on i.object_id = "
      "o.object_id join sys.schemas s on s.schema_id = o.schema_id join sys.index_columns ic "
      "on ic.object_id = i.object_id  and ic.index_id = i.index_id join sys.columns co on "
      "co.object_id = i.object_id  and co.column_id = ic.column_id where ic.is_included_column "
      "= 0 and s.name='dbo' and o.name='Orders'"));
  QStringList indexes;
  while (q.next()) {
    // The first two columns are read by position and the rest by alias. A two-column index gives
    // one line per column, and the query has no order by, so the lines are sorted before they are
    // compared.
    indexes << QString("%1 %2 %3 %4")
                   .arg(q.value(0).toInt())
                   .arg(q.value(1).toInt())
                   .arg(q.value("IndexName").toString(), q.value("ColumnName").toString());
  }
  indexes.sort();
  EXPECT_EQ(indexes, QStringList({"0 0 IX_Orders_Customer Customer", "1 0 UX_Orders_Date Customer",
                                  "1 0 UX_Orders_Date OrderDate", "1 1 PK_Orders OrderId"}));
  EXPECT_EQ(Column("select c.name as column_name from sys.objects o inner join sys.columns c "
                   "on o.object_id = c.object_id join sys.schemas s on s.schema_id = "
                   "o.schema_id where c.is_identity = 1 and s.name='dbo' and o.name='Orders'"),
            QStringList({"OrderId"}));
}

TEST_F(TdsClientStatements, ServerVersionAndKeepAlive) {
  const QStringList banner = Column("select @@version");
  ASSERT_EQ(banner.size(), 1);
  EXPECT_TRUE(banner[0].startsWith("Microsoft SQL Server 2019 (RTM) - 15.0.2000.5"));

  QSqlQuery q(db_);
  q.setForwardOnly(true);
  // getdate must come back as a QDateTime, not as text.
  ASSERT_TRUE(q.exec("select getdate()"));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).metaType().id(), QMetaType::QDateTime);
}

TEST_F(TdsClientStatements, CountQueryAndTopNOfATableSource) {
  // The count wrapper over a column list, as the count query builds it, gives the table's three
  // rows.
  EXPECT_EQ(Column("select count(1) from (select [OrderId],[Customer] from [dbo].[Orders]) a"),
            QStringList({"3"}));
  EXPECT_EQ(Column("select top 2 * from [dbo].[Orders]"), QStringList({"1", "2"}));
  // top 2 inside the cross join caps the inner rows, so the count is 2 however large the join is.
  EXPECT_EQ(Column("select count(1) from (select top 2 [N] from [sales].[Order Lines] x "
                   "cross join [dbo].[Numbers]) a"),
            QStringList({"2"}));
  // A select that matches nothing still succeeds and gives an empty list.
  EXPECT_EQ(Column("select * from [dbo].[Orders] where 1=0"), QStringList());
  // false asks for a scrollable query, so the same source is read through the other cursor kind
  // too.
  EXPECT_EQ(Column("select [Line Id],[Quantity] from [sales].[Order Lines]", false),
            QStringList({"1", "2", "3"}));
}

TEST_F(TdsClientStatements, ScriptWithDeclareGivesOneResultPerSelect) {
  QSqlQuery q(db_);
  q.setForwardOnly(true);
  ASSERT_TRUE(
      q.exec("declare @min int\nset @min = 2\n"
             "select Customer from dbo.Orders where OrderId >= @min order by OrderId\n"
             "select count(1) from dbo.Numbers"))
      << q.lastError().text().toStdString();
  QStringList first;
  while (q.next()) first << q.value(0).toString();
  EXPECT_EQ(first, QStringList({"Bruno", "Chloé"}));
  // Each select in the script is its own result: nextResult moves to the count, and after the last
  // result it gives false.
  ASSERT_TRUE(q.nextResult());
  QStringList second;
  while (q.next()) second << q.value(0).toString();
  EXPECT_EQ(second, QStringList({"5000"}));
  EXPECT_FALSE(q.nextResult());
}

TEST_F(TdsClientStatements, FailingStatementsCarrySqlServersErrors) {
  // Both cursor kinds must carry the server's text and native code unchanged.
  for (bool forward_only : {true, false}) {
    SCOPED_TRACE(forward_only ? "forward-only" : "scrollable");
    const auto [text, code] = Failure("select * from [dbo].[Nope]", forward_only);
    EXPECT_EQ(text, kServer + "Invalid object name 'dbo.Nope'.");
    EXPECT_EQ(code, "208");
  }
  const auto [column_text, column_code] = Failure("select Nope from dbo.Orders");
  EXPECT_EQ(column_text, kServer + "Invalid column name 'Nope'.");
  EXPECT_EQ(column_code, "207");
  // The connection stays usable.
  EXPECT_EQ(Column("select 1"), QStringList({"1"}));
}

TEST_F(TdsClientStatements, ParametersTravelAsRpcs) {
  for (bool forward_only : {true, false}) {
    SCOPED_TRACE(forward_only ? "forward-only" : "scrollable");
    // The log is cleared on each pass, so the second pass cannot be satisfied by the first pass's
    // statement.
    server_->ClearLog();
    QSqlQuery q(db_);
    q.setForwardOnly(forward_only);
    ASSERT_TRUE(
        q.prepare("SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS "
                  "WHERE TABLE_SCHEMA=? and TABLE_NAME =?"));
    q.addBindValue("sales");
    q.addBindValue("Order Lines");
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    QStringList names;
    while (q.next()) names << q.value(0).toString();
    EXPECT_EQ(names, QStringList({"Line Id", "Order Id", "Quantity"}));

    // The ? markers are expected on the wire as @P1 and @P2, in bind order.
    const QString sent =
        "SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS "
        "WHERE TABLE_SCHEMA=@P1 and TABLE_NAME =@P2";
    EXPECT_TRUE(server_->Statements().contains(sent))
        << server_->Statements().join('\n').toStdString();
  }
}

TEST_F(TdsClientStatements, ParameterValuesOfEveryKindArrive) {
  QSqlQuery q(db_);
  q.setForwardOnly(true);
  // Each ? takes one bind value, in the order they are added.
  ASSERT_TRUE(q.prepare("select len(?), ? + 1, ?, ?, datalength(?)"));
  q.addBindValue(QString(9000, QChar(0x00e9)));  // longer than a packet: sent in PLP chunks
  q.addBindValue(41);
  q.addBindValue(QDateTime(QDate(2024, 2, 29), QTime(13, 14, 15, 500)));
  q.addBindValue(QVariant(QMetaType(QMetaType::QString)));  // NULL
  q.addBindValue(QByteArray("\x00\x01\x02", 3));
  ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
  ASSERT_TRUE(q.next());
  // len counts characters, so 9000 é come back as 9000; datalength of the three bytes, two of them
  // zero, gives 3.
  EXPECT_EQ(q.value(0).toInt(), 9000);
  EXPECT_EQ(q.value(1).toInt(), 42);
  EXPECT_EQ(q.value(2).toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(13, 14, 15, 500)));
  EXPECT_TRUE(q.isNull(3));
  EXPECT_EQ(q.value(4).toInt(), 3);
}

TEST_F(TdsClientStatements, ClosingAnUnfinishedResultCancelsIt) {
  {
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    // dbo.Numbers holds 5000 rows (the count in the script test), so the self cross join has
    // 25,000,000 rows, and only three are read.
    ASSERT_TRUE(q.exec("select a.N, b.N from dbo.Numbers a cross join dbo.Numbers b"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
  }  // the query ends here with millions of rows unread
  // A later query that succeeds shows the connection is back in step; the attention entry in the
  // log is the cancel the client sent.
  EXPECT_EQ(Column("select count(1) from dbo.Orders"), QStringList({"3"}));

  QStringList kinds;
  for (const auto& entry : server_->LogEntries())
    kinds << entry.toObject().value("kind").toString();
  EXPECT_TRUE(kinds.contains("attention")) << kinds.join(' ').toStdString();
}

TEST_F(TdsClientStatements, ModificationsAndTransactions) {
  // A default (scrollable) query: FreeTDS asks for a server cursor, and a statement
  // that is no select runs without one.
  QSqlQuery q(db_);
  ASSERT_TRUE(q.exec("create table dbo.Scratch (Id int not null primary key, Note nvarchar(20))"))
      << q.lastError().text().toStdString();
  // The transaction must show on the server as a log entry of kind transaction, which is checked
  // at the end.
  ASSERT_TRUE(db_.transaction());
  ASSERT_TRUE(q.exec("insert into dbo.Scratch (Id, Note) values (1, N'one'), (2, NULL)"));
  EXPECT_EQ(q.numRowsAffected(), 2);
  ASSERT_TRUE(db_.commit());
  ASSERT_TRUE(q.exec("update dbo.Scratch set Note = N'two' where Id = 2"));
  EXPECT_EQ(q.numRowsAffected(), 1);
  EXPECT_EQ(Column("select Note from dbo.Scratch order by Id"), QStringList({"one", "two"}));
  EXPECT_EQ(Column("select DATA_TYPE from INFORMATION_SCHEMA.COLUMNS where TABLE_NAME='Scratch'"),
            QStringList({"int", "nvarchar"}));

  // Id 1 is already in the table, so the insert breaks the primary key, and the server's error
  // number and text pass through.
  const auto [text, code] = Failure("insert into dbo.Scratch (Id) values (1)");
  EXPECT_EQ(code, "2627");
  EXPECT_EQ(text, kServer +
                      "Violation of PRIMARY KEY constraint 'PK_Scratch'. Cannot insert "
                      "duplicate key in object 'dbo.Scratch'.");
  // The server outlives this test, so the table is dropped to keep later tests in the suite from
  // meeting it.
  ASSERT_TRUE(q.exec("drop table dbo.Scratch"));

  QStringList kinds;
  for (const auto& entry : server_->LogEntries())
    kinds << entry.toObject().value("kind").toString();
  EXPECT_TRUE(kinds.contains("transaction")) << kinds.join(' ').toStdString();
}

TEST_F(TdsClientStatements, TheLogKeepsEveryStatementAsSent) {
  const QString select = "select [Customer],[Total] from [dbo].[Orders]";
  // The first statement is forward-only and the second scrollable; only the last two log entries
  // are compared, so anything logged before them does not matter.
  Column(select);
  Column("select top 10 * from [dbo].[Orders]", false);
  const QStringList statements = server_->Statements();
  ASSERT_GE(statements.size(), 2);
  EXPECT_EQ(statements[statements.size() - 2], select);
  EXPECT_EQ(statements.last(), "select top 10 * from [dbo].[Orders]");
}

}  // namespace
