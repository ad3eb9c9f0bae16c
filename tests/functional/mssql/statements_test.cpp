// The SQL texts the program sends to SQL Server, as the stand-in's statement
// log records them on the wire, and the row count with its fallbacks.
#include "db/db_class_registration.h"
#include "db/db_logon.h"
#include "db/db_object_factory.h"
#include "db/uni_db_reader.h"
#include "mssql_test_support.h"

namespace mssqltest {
namespace {

const QString kOrdersColumns = "[OrderId],[Customer],[OrderDate],[Total],[Note]";

class Statements : public ServerSuite {};

TEST_F(Statements, TableExportFromTheCommandLine) {
  struct Case {
    const char* schema;
    const char* table;
    QString structure;  // the statement that learns the columns
    QString select;     // the statement that reads the rows
  };
  const Case cases[] = {
      {"dbo", "Orders", "select * from [dbo].[Orders] where 1=0",
       "select " + kOrdersColumns + " from [dbo].[Orders]"},
      {"sales", "Order Lines", "select * from [sales].[Order Lines] where 1=0",
       "select [Line Id],[Order Id],[Quantity] from [sales].[Order Lines]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    Server().ClearLog();
    const QString session = Path(QString("%1.uld").arg(c.table));
    WriteSession(session, TableSession(c.schema, c.table, Path("statements.xlsx"), "Sheet"));
    const TRunResult run = RunTarvelo(LogonArguments(Server()) + QStringList{"session=" + session});
    ASSERT_EQ(run.ExitCode, 0) << run.StdErr;
    const QStringList statements = Server().Statements();
    EXPECT_TRUE(statements.contains(c.structure)) << statements.join("\n").toStdString();
    EXPECT_TRUE(statements.contains(c.select)) << statements.join("\n").toStdString();
    // Counted by the server, without the fallback count query.
    EXPECT_TRUE(statements.contains("select count(*) from (" + c.select + "\n) tarvelo_count"))
        << statements.join("\n").toStdString();
  }
}

TEST_F(Statements, AQueryExportRunsItsTextOnceForTheRowsAndOnceToCount) {
  struct Case {
    const char* name;
    QString sql;
    int counts;  // count statements holding the text
  };
  const Case cases[] = {
      {"select", "select OrderId, Customer from dbo.Orders", 1},
      // A batch that is not a plain query (it declares) is never counted.
      {"declare",
       "declare @n int\r\nset @n = 3\r\nselect N from dbo.Numbers where N <= @n order by N", 0},
      // A batch returns its rows as the server gives them.
      {"nocount", "set nocount on; select N from dbo.Numbers where N <= 3 order by N", 0},
      // A statement without rows ran when the columns were learnt: the export
      // does not run it again.
      {"insert", "insert into dbo.Numbers (N, Label) values (9001, 'once')", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Server().ClearLog();
    const QString session = Path(QString("once_%1.ulq").arg(c.name));
    WriteSession(session, QuerySession(c.sql, Path(QString("once_%1.xlsx").arg(c.name)), "Sheet"));
    const TRunResult run = RunTarvelo(LogonArguments(Server()) + QStringList{"session=" + session});
    ASSERT_EQ(run.ExitCode, 0) << run.StdErr;
    const QStringList statements = Server().Statements();
    const QString all = statements.join("\n");
    EXPECT_EQ(statements.count(c.sql), 1) << all;
    int counts = 0;
    for (const QString& statement : statements)
      if (statement != c.sql && statement.contains(c.sql)) ++counts;
    EXPECT_EQ(counts, c.counts) << all;
  }
  EXPECT_EQ(SheetCells(Path("once_nocount.xlsx"), "Sheet"),
            (QList<QStringList>{{"N"}, {"#1"}, {"#2"}, {"#3"}}));
}

class RowCount : public ::testing::Test {
 protected:
  // A reader on a fresh server whose fixture fails requests holding any of the
  // pieces given.
  void Start(const QStringList& failing) {
    RegisterDBClasses();
    QJsonArray rules;
    for (const QString& piece : failing) rules.append(QJsonObject{{"contains", piece}});
    FServer = std::make_unique<testsupport::TdsTestServer>(
        ExportFixture(QJsonObject{{"failing_statements", rules}}));
    FFactory = std::make_unique<TDBObjectFactory>(QStringLiteral("MsSql"));
    ASSERT_TRUE(FFactory->GetLogon().LogonFromParams(LogonArguments(*FServer).mid(1)));
    FReader.SetConnection(&FFactory->GetConnection());
    FServer->ClearLog();
  }
  // Opens the query and reads every row; returns the row count.
  int ReadAll(const QString& sql, int& rows) {
    FReader.FSourceKind = "Query";
    FReader.FSql = sql;
    FReader.Open();
    QString value;
    for (rows = 0; FReader.HasNext(); FReader.Next(), ++rows) FReader.GetValue(0, value);
    return FReader.GetRecordCount();
  }

  std::unique_ptr<testsupport::TdsTestServer> FServer;
  std::unique_ptr<TDBObjectFactory> FFactory;
  TUniDBReader FReader;
};

const QString kQuery = "select N, Label from dbo.Numbers where N <= 1234";

TEST_F(RowCount, CountedByTheServer) {
  Start({});
  int rows = 0;
  EXPECT_EQ(ReadAll(kQuery, rows), 1234);
  EXPECT_EQ(rows, 1234);
  EXPECT_FALSE(FServer->Statements().contains("select count(1) from (" + kQuery + ") a"));
}

TEST_F(RowCount, TheCountQueryStepsInWhenTheProvidersCountFails) {
  Start({"tarvelo_count"});
  int rows = 0;
  EXPECT_EQ(ReadAll(kQuery, rows), 1234);
  EXPECT_EQ(rows, 1234);
  EXPECT_TRUE(FServer->Statements().contains("select count(1) from (" + kQuery + ") a"));
}

TEST_F(RowCount, RowsAreReadWhenBothCountsFail) {
  Start({"tarvelo_count", "select count(1) from ("});
  int rows = 0;
  EXPECT_EQ(ReadAll(kQuery, rows), -1);
  EXPECT_EQ(rows, 1234);
}

TEST_F(RowCount, AScriptWithVariablesIsReadButNotCounted) {
  Start({});
  int rows = 0;
  EXPECT_EQ(ReadAll("declare @n int\r\nset @n = 3\r\nselect N from dbo.Numbers where N <= @n "
                    "order by N",
                    rows),
            -1);
  EXPECT_EQ(rows, 3);
}

TEST_F(RowCount, TheTableSampleAsksForTheTopRows) {
  Start({});
  FReader.FSourceKind = "Table";
  FReader.FSchema = "dbo";
  FReader.FTableName = "Numbers";
  FReader.FSql = "select * from [dbo].[Numbers]";
  FReader.OpenFirst(10);
  EXPECT_EQ(FReader.FSql, "select top 10 * from [dbo].[Numbers]");
  EXPECT_TRUE(FServer->Statements().contains("select top 10 * from [dbo].[Numbers]"));
  int rows = 0;
  for (; FReader.HasNext(); FReader.Next()) ++rows;
  EXPECT_EQ(rows, 10);
}

}  // namespace
}  // namespace mssqltest
