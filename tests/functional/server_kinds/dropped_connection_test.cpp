// A session the server of each kind ends in the middle of an export run from
// the command line: the item ends "Failed" with the server's message, the run
// with exit status 1.
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <algorithm>

#include "export_sessions.h"
#include "server_kinds.h"

namespace testsupport {
namespace {

// How each kind makes rows slowly, finds the export's session reading them
// and ends it, and what the export then says.
struct TDropFacts {
  QString SlowView;      // creates ShopSchema().slow_rows
  QString Streaming;     // the id of the session reading the rows
  QString EndSession;    // of the id %1
  QStringList Messages;  // one of them in the log
};

const TDropFacts& FactsOf(const TServerKind& kind) {
  // Rows made slowly by the server, so the export is still reading them when
  // the session ends, and the server is not in the middle of sending one (so
  // it can say why).
  static const TDropFacts postgres = {
      "set role tarvelo_user; create view public.slow_rows as select g as id,"
      " md5(g::text) as label, case when pg_sleep(0.001) is null then 0 end as pause"
      " from generate_series(1, 3000) g",
      "select pid from pg_stat_activity where application_name = 'Tarvelo'"
      " and state = 'active' and query like 'select %slow_rows%' and query not like '%count(%'"
      " and query not like '%limit%' and query not like '%1=0%'",
      "select pg_terminate_backend(%1)",
      {"FATAL: terminating connection due to administrator command"}};
  static const TDropFacts mariaDb = {
      "create or replace view shop.slow_rows as select seq as id, md5(seq) as label,"
      " sleep(0.001) as pause from seq_1_to_3000",
      "select id from information_schema.processlist where user = 'tarvelo_user'"
      " and info like 'select %slow_rows%' and info not like '%count(%'"
      " and info not like '%limit%'",
      "kill connection %1",
      {"Connection was killed", "Lost connection"}};
  return &kind == &PostgresKind() ? postgres : mariaDb;
}

using DroppedConnection = TKindTest;

TEST_P(DroppedConnection, EndsTheItemFailedWithTheServersMessage) {
  const TDropFacts& facts = FactsOf(Kind());
  Server().Exec(facts.SlowView, Kind().Database());
  const QString session = Path("slow_rows.uld");
  const QString book = Path("slow_rows.xlsx");
  const QString logFile = Path("slow_rows.log");
  WriteSession(session, TableSession(Kind().ShopSchema(), "slow_rows", book, "Rows"));
  QProcess run;
  run.start(
      QStringLiteral(TARVELO_BINARY_DIR "/src/tarvelo"),
      Kind().LogonArguments(Port()) + QStringList{"session=" + session, "logfile=" + logFile});
  ASSERT_TRUE(run.waitForStarted(10000));

  // Wait until the rows of the export are on their way, then end its session
  // from a second connection.
  QStringList sessions;
  QElapsedTimer waited;
  waited.start();
  // (Waiting on the process also keeps its state up to date.)
  while (sessions.isEmpty() && !run.waitForFinished(20) && waited.elapsed() < 120000)
    sessions = Server().Column(facts.Streaming, Kind().Database());
  ASSERT_EQ(sessions.size(), 1) << "the export was not seen reading its rows: " << ReadText(logFile)
                                << QString::fromLocal8Bit(run.readAllStandardError());
  QThread::msleep(300);
  Server().Column(facts.EndSession.arg(sessions.first()));

  ASSERT_TRUE(run.waitForFinished(300000));
  const QString log = ReadText(logFile);
  EXPECT_EQ(run.exitCode(), 1) << log;
  EXPECT_TRUE(std::any_of(facts.Messages.begin(), facts.Messages.end(),
                          [&](const QString& message) { return log.contains(message); }))
      << log;
  EXPECT_TRUE(log.contains("Failed")) << log;
  EXPECT_FALSE(log.contains("Success")) << log;
  Server().Exec("drop view " + Kind().ShopSchema() + ".slow_rows", Kind().Database());
}

INSTANTIATE_TEST_SUITE_P(Kinds, DroppedConnection, ::testing::ValuesIn(ServerKinds()), TKindName());

}  // namespace
}  // namespace testsupport
