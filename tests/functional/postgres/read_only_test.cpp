// An export only reads its PostgreSQL source: a query that would write fails
// its item with the server's message and the rows stay as they were; a query
// of several statements is refused before anything runs; the connection is
// put back as it was, also inside a transaction the user began.
#include "base/exception.h"
#include "db/db_connection.h"
#include "db/db_convert_object_factory.h"
#include "db/db_object_factory.h"
#include "db/db_query.h"
#include "db/db_reader.h"
#include "pg_test_support.h"

namespace pgtest {
namespace {

class ReadOnly : public ServerSuite {
 protected:
  void SetUp() override {
    ServerSuite::SetUp();
    if (IsSkipped()) return;
    Server().Exec(
        "set role tarvelo_user;"
        "drop table if exists public.ledger; drop sequence if exists public.ticket;"
        "create table public.ledger (n integer);"
        "insert into public.ledger values (1), (2), (3);"
        "create sequence public.ticket",
        kDatabase);
  }
  static QString Ledger() {
    return Server()
        .Column("select string_agg(n::text, ',' order by n) from public.ledger", kDatabase)
        .join('|');
  }
  static TRunResult Export(const QString& sql, const QString& book) {
    return RunTarvelo(LogonArguments(Port()) + QStringList{"query=" + sql, "file=" + Path(book)});
  }
};

TEST_F(ReadOnly, AQueryThatWouldWriteFailsAndTheRowsStay) {
  const char* const queries[] = {
      "delete from public.ledger",
      "insert into public.ledger values (9) returning n",
      "update public.ledger set n = n + 1 returning n",
      "drop table public.ledger",
      "with gone as (delete from public.ledger returning n) select n from gone",
      "select nextval('public.ticket')",
      "select n from public.ledger for update",
  };
  for (const char* sql : queries) {
    SCOPED_TRACE(sql);
    const TRunResult run = Export(sql, "written.xlsx");
    EXPECT_EQ(run.ExitCode, 1) << run.StdErr;
    EXPECT_TRUE(run.StdErr.contains("in a read-only transaction")) << run.StdErr;
    EXPECT_EQ(Ledger(), "1,2,3");
    EXPECT_FALSE(QFile::exists(Path("written.xlsx")));
  }
  EXPECT_EQ(Server().Column("select is_called::text from public.ticket", kDatabase),
            QStringList{"false"});
}

TEST_F(ReadOnly, AQueryOfSeveralStatementsIsRefusedBeforeAnythingRuns) {
  struct Case {
    QString Sql;
    int Statements;
  };
  const Case refused[] = {
      {"select 1; select 2", 2},
      {"select n from public.ledger; delete from public.ledger", 2},
      {"select $q$a;b$q$ as \"c;d\", E'\\';' /* ; /* ; */ */; select 3", 2},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.Sql.toStdString());
    const TRunResult run = Export(c.Sql, "several.xlsx");
    EXPECT_EQ(run.ExitCode, 1) << run.StdErr;
    EXPECT_TRUE(run.StdErr.contains(
        QString("An export's query must be one statement; this one holds %1.").arg(c.Statements)))
        << run.StdErr;
    EXPECT_EQ(Ledger(), "1,2,3");
    EXPECT_FALSE(QFile::exists(Path("several.xlsx")));
  }
  const TRunResult run = Export(
      "select $q$a;b$q$ as \"c;d\", E'\\';' as e, n /* ; /* ; */ */ from public.ledger"
      " -- the end;\n order by n;",
      "one.xlsx");
  ASSERT_EQ(run.ExitCode, 0) << run.StdErr;
  EXPECT_EQ(SheetCells(Path("one.xlsx"), "one"),
            (QList<QStringList>{
                {"c;d", "e", "n"}, {"a;b", "';", "#1"}, {"a;b", "';", "#2"}, {"a;b", "';", "#3"}}));
}

TEST_F(ReadOnly, TheConnectionWritesAgainAfterTheExportAndAUsersTransactionGoesOn) {
  const std::unique_ptr<TDBObjectFactory> factory = LoggedOnFactory();
  TDBConnection& connection = factory->GetConnection();
  const auto run = [&connection](const QString& sql) {
    TDBQuery query(&connection);
    query.SetSql(sql);
    query.Execute();
    return query.IsActive() ? query.FieldText(0) : QString();
  };
  TDBConvertObjectFactory convert;
  convert.SetConnection(&connection);
  const std::unique_ptr<TDBReader> reader = convert.NewReader();
  reader->FSourceKind = "Query";
  reader->FSql = "select n from public.ledger order by n";
  const auto readAll = [&reader] {
    int rows = 0;
    for (; reader->HasNext(); reader->Next()) ++rows;
    return rows;
  };

  reader->Open();
  EXPECT_EQ(readAll(), 3);
  EXPECT_TRUE(testsupport::FailureOf([&] {
                run("insert into public.ledger values (4)");
              }).contains("read-only transaction"));
  reader->Close();
  EXPECT_EQ(run("show default_transaction_read_only"), "off");
  run("insert into public.ledger values (4)");

  // Inside the user's own transaction: the export reads in a savepoint of
  // its own, and the transaction goes on as it was afterwards.
  run("begin");
  run("insert into public.ledger values (5)");
  reader->Open();
  EXPECT_EQ(readAll(), 5);
  reader->Close();
  EXPECT_EQ(run("show transaction_read_only"), "off");
  run("insert into public.ledger values (6)");
  run("commit");
  EXPECT_EQ(Ledger(), "1,2,3,4,5,6");

  // A "begin" of the export's own is ended with it.
  reader->FSql = "begin";
  reader->Open();
  reader->Close();
  run("insert into public.ledger values (7)");  // seen by another session: committed
  EXPECT_EQ(Ledger(), "1,2,3,4,5,6,7");
}

}  // namespace
}  // namespace pgtest
