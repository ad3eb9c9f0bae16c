// A session the server ends in the middle of an export run from the command
// line: the item ends "Failed" with the server's message, the run with exit
// status 1.
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include "my_test_support.h"

namespace mytest {
namespace {

using DroppedConnection = ServerSuite;

TEST_F(DroppedConnection, EndsTheItemFailedWithTheServersMessage) {
  // Rows made slowly by the server, so the export is still reading them when
  // its connection is killed.
  Server().Exec(
      "create or replace view shop.slow_rows as select seq as id, md5(seq) as label,"
      " sleep(0.001) as pause from seq_1_to_3000",
      kDatabase);
  const QString session = Path("slow_rows.uld");
  const QString book = Path("slow_rows.xlsx");
  const QString logFile = Path("slow_rows.log");
  WriteSession(session, TableSession("shop", "slow_rows", book, "Rows"));
  QProcess run;
  run.start(QStringLiteral(TARVELO_BINARY_DIR "/src/tarvelo"),
            LogonArguments(Port()) + QStringList{"session=" + session, "logfile=" + logFile});
  ASSERT_TRUE(run.waitForStarted(10000));

  const QString streaming = "select id from information_schema.processlist where user = '" + kUser +
                            "' and info like 'select %slow_rows%' and info not like '%count(%'"
                            " and info not like '%limit%'";
  QStringList sessions;
  QElapsedTimer waited;
  waited.start();
  while (sessions.isEmpty() && !run.waitForFinished(20) && waited.elapsed() < 120000)
    sessions = Server().Column(streaming);
  ASSERT_EQ(sessions.size(), 1) << "the export was not seen reading its rows: " << ReadText(logFile)
                                << QString::fromLocal8Bit(run.readAllStandardError());
  QThread::msleep(300);
  Server().Exec("kill connection " + sessions.first());

  ASSERT_TRUE(run.waitForFinished(300000));
  const QString log = ReadText(logFile);
  EXPECT_EQ(run.exitCode(), 1) << log;
  EXPECT_TRUE(log.contains("Connection was killed") || log.contains("Lost connection")) << log;
  EXPECT_TRUE(log.contains("Failed")) << log;
  EXPECT_FALSE(log.contains("Success")) << log;
  Server().Exec("drop view shop.slow_rows", kDatabase);
}

}  // namespace
}  // namespace mytest
