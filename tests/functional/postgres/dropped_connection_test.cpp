// A session the server ends in the middle of an export run from the command
// line: the item ends "Failed" with the server's message, the run with exit
// status 1.
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include "pg_test_support.h"

namespace pgtest {
namespace {

using DroppedConnection = ServerSuite;

TEST_F(DroppedConnection, EndsTheItemFailedWithTheServersMessage) {
  // Rows made slowly, so the server is not in the middle of sending one when it
  // ends the session, and can say why.
  Server().Exec("set role " + kUser +
                    "; create view public.slow_rows as select g as id, md5(g::text) as label,"
                    " case when pg_sleep(0.001) is null then 0 end as pause"
                    " from generate_series(1, 3000) g",
                kDatabase);
  const QString session = Path("slow_rows.uld");
  const QString book = Path("slow_rows.xlsx");
  const QString logFile = Path("slow_rows.log");
  WriteSession(session, TableSession("public", "slow_rows", book, "Rows"));
  QProcess run;
  run.start(QStringLiteral(TARVELO_BINARY_DIR "/src/tarvelo"),
            LogonArguments(Port()) + QStringList{"session=" + session, "logfile=" + logFile});
  ASSERT_TRUE(run.waitForStarted(10000));

  // Wait until the rows of the export are on their way, then end its session
  // from a second connection.
  const QString streaming =
      "select pid from pg_stat_activity where application_name = 'Tarvelo'"
      " and state = 'active' and query like 'select %slow_rows%' and query not like '%count(%'"
      " and query not like '%limit%' and query not like '%1=0%'";
  QStringList sessions;
  QElapsedTimer waited;
  waited.start();
  // (Waiting on the process also keeps its state up to date.)
  while (sessions.isEmpty() && !run.waitForFinished(20) && waited.elapsed() < 120000)
    sessions = Server().Column(streaming, kDatabase);
  ASSERT_EQ(sessions.size(), 1) << "the export was not seen reading its rows: " << ReadText(logFile)
                                << QString::fromLocal8Bit(run.readAllStandardError());
  QThread::msleep(200);
  Server().Column("select pg_terminate_backend(" + sessions.first() + ")");

  ASSERT_TRUE(run.waitForFinished(300000));
  const QString log = ReadText(logFile);
  EXPECT_EQ(run.exitCode(), 1) << log;
  EXPECT_TRUE(log.contains("FATAL: terminating connection due to administrator command")) << log;
  EXPECT_TRUE(log.contains("Failed")) << log;
  EXPECT_FALSE(log.contains("Success")) << log;
  Server().Exec("drop view public.slow_rows", kDatabase);
}

}  // namespace
}  // namespace pgtest
