// An export only reads its source, on every kind: a query that would write
// fails its item with the server's message, the rows stay as they were and no
// workbook is written; a query of several statements is refused before
// anything runs, while one statement whose quotes and comments hold ";" runs.
#include "export_sessions.h"
#include "server_kinds.h"

namespace testsupport {
namespace {

struct TStatements {
  QString Sql;
  int Count;
};

// What each kind writes its ledger and its queries with, and says.
struct TReadOnlyFacts {
  QStringList MakeLedger;  // ShopSchema().ledger holding 1, 2, 3, and what the queries use
  QString Ledger;          // the ledger's values as "1,2,3"
  QStringList Writing;     // queries that would write
  QString Refusal;         // the server's words for them
  QString Untouched;       // what shows nothing else was written (when not empty), and its answer
  QString UntouchedAnswer;
  std::vector<TStatements> Several;  // queries of several statements
  QString OneStatement;              // with ";" in its quotes and comments
  QList<QStringList> OneStatementCells;
};

const TReadOnlyFacts& FactsOf(const TServerKind& kind) {
  static const TReadOnlyFacts postgres = {
      {"set role tarvelo_user;"
       "drop table if exists public.ledger; drop sequence if exists public.ticket;"
       "create table public.ledger (n integer);"
       "insert into public.ledger values (1), (2), (3);"
       "create sequence public.ticket"},
      "select string_agg(n::text, ',' order by n) from public.ledger",
      {"delete from public.ledger", "insert into public.ledger values (9) returning n",
       "update public.ledger set n = n + 1 returning n", "drop table public.ledger",
       "with gone as (delete from public.ledger returning n) select n from gone",
       "select nextval('public.ticket')", "select n from public.ledger for update"},
      "in a read-only transaction",
      "select is_called::text from public.ticket",
      "false",
      {{"select 1; select 2", 2},
       {"select n from public.ledger; delete from public.ledger", 2},
       {"select $q$a;b$q$ as \"c;d\", E'\\';' /* ; /* ; */ */; select 3", 2}},
      "select $q$a;b$q$ as \"c;d\", E'\\';' as e, n /* ; /* ; */ */ from public.ledger"
      " -- the end;\n order by n;",
      {{"c;d", "e", "n"}, {"a;b", "';", "#1"}, {"a;b", "';", "#2"}, {"a;b", "';", "#3"}}};
  static const TReadOnlyFacts mariaDb = {
      {"drop table if exists shop.ledger; drop function if exists shop.count_visit;"
       "create table shop.ledger (n integer);"
       "insert into shop.ledger values (1), (2), (3)",
       "create function shop.count_visit() returns integer modifies sql data"
       " begin insert into shop.ledger values (9); return 1; end"},
      "select group_concat(n order by n) from shop.ledger",
      {"update shop.ledger set n = n + 1", "delete from shop.ledger",
       "insert into shop.ledger values (9)", "drop table shop.ledger",
       "select shop.count_visit() as visit", "select n from shop.ledger for update"},
      "Cannot execute statement in a READ ONLY transaction",
      "",
      "",
      {{"use history; select * from orders2024", 2},
       {"select n from shop.ledger; delete from shop.ledger", 2},
       {"select ';' as `a;b`, \"\\\";\" # ;\n; select 1 -- ;\n; select 2", 3}},
      "select ';' as `a;b`, \"\\\";\" as e, n /* ; */ from shop.ledger # the end;\n order by n;",
      {{"a;b", "e", "n"}, {";", "\";", "#1"}, {";", "\";", "#2"}, {";", "\";", "#3"}}};
  return &kind == &PostgresKind() ? postgres : mariaDb;
}

class ReadOnlyExport : public TKindTest {
 protected:
  void SetUp() override {
    TKindTest::SetUp();
    if (IsSkipped()) return;
    for (const QString& sql : FactsOf(Kind()).MakeLedger) Server().Exec(sql, Kind().Database());
  }
  static QString Ledger() {
    return Server().Column(FactsOf(Kind()).Ledger, Kind().Database()).join('|');
  }
  static TRunResult Export(const QString& sql, const QString& book) {
    return RunTarvelo(
        Kind().LogonArguments(Port()) +
        QStringList{"query=" + sql, "file=" + Path(book), "logfile=" + Path(book + ".log")});
  }
};

TEST_P(ReadOnlyExport, AQueryThatWouldWriteFailsTheItemAndWritesNothing) {
  const TReadOnlyFacts& facts = FactsOf(Kind());
  for (const QString& sql : facts.Writing) {
    SCOPED_TRACE(sql.toStdString());
    const TRunResult run = Export(sql, "written.xlsx");
    const QString log = ReadText(Path("written.xlsx.log"));
    EXPECT_EQ(run.ExitCode, 1) << run.StdErr << log;
    EXPECT_TRUE(run.StdErr.contains(facts.Refusal)) << run.StdErr;
    EXPECT_TRUE(log.contains("Failed")) << log;
    EXPECT_EQ(Ledger(), "1,2,3");
    EXPECT_FALSE(QFile::exists(Path("written.xlsx")));
  }
  if (!facts.Untouched.isEmpty())
    EXPECT_EQ(Server().Column(facts.Untouched, Kind().Database()),
              QStringList{facts.UntouchedAnswer});
}

TEST_P(ReadOnlyExport, AQueryOfSeveralStatementsIsRefusedBeforeAnythingRuns) {
  const TReadOnlyFacts& facts = FactsOf(Kind());
  for (const TStatements& c : facts.Several) {
    SCOPED_TRACE(c.Sql.toStdString());
    const TRunResult run = Export(c.Sql, "several.xlsx");
    EXPECT_EQ(run.ExitCode, 1) << run.StdErr;
    EXPECT_TRUE(run.StdErr.contains(
        QString("An export's query must be one statement; this one holds %1.").arg(c.Count)))
        << run.StdErr;
    EXPECT_EQ(Ledger(), "1,2,3");
    EXPECT_FALSE(QFile::exists(Path("several.xlsx")));
  }
  const TRunResult run = Export(facts.OneStatement, "one.xlsx");
  ASSERT_EQ(run.ExitCode, 0) << run.StdErr;
  EXPECT_EQ(SheetCells(Path("one.xlsx"), "one"), facts.OneStatementCells);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReadOnlyExport, ::testing::ValuesIn(ServerKinds()), TKindName());

}  // namespace
}  // namespace testsupport
