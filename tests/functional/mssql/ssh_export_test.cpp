// A session whose "SourceDB" section says "UseSSH" exported from the command
// line through a real OpenSSH server to the SQL Server stand-in behind it.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include "db/ms_sql_db_logon_option.h"
#include "db/ssh/ssh_host_key_store.h"
#include "mssql_test_support.h"
#include "socket_helpers.h"
#include "ssh_test_server.h"

namespace mssqltest {
namespace {

// Unlike ServerSuite, each test here gets its own SSH server, TDS server and temporary folder.
class SshExport : public ::testing::Test {
 protected:
  void SetUp() override {
    // Start returns an empty text on success; any reason skips the test rather than failing it.
    if (const QString reason = FSsh.Start(); !reason.isEmpty())
      GTEST_SKIP() << "SSH server unavailable: " << reason.toStdString();
    FTds = std::make_unique<testsupport::TdsTestServer>(ExportFixture());
    // The store is removed before and after every test, so the host key is known only when a test
    // called TrustTheServer.
    QFile::remove(TSSHHostKeyStore::DefaultFileName());
  }
  void TearDown() override { QFile::remove(TSSHHostKeyStore::DefaultFileName()); }

  void TrustTheServer() {
    const QString knownHosts = TSSHHostKeyStore::DefaultFileName();
    QFile file(knownHosts);
    // Truncate leaves the file holding exactly the one known-hosts line for this server's key.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(FSsh.KnownHostsLine(FSsh.HostKey().PublicLine).toLatin1());
  }

  // A table export whose logon goes through the tunnel; the database server
  // name is only known behind the SSH server.
  QString WriteTunnelledSession(const QString& name, const QString& workbook) {
    const QString session = FFolder.file(name);
    WriteSession(session, TableSession("dbo", "Orders", workbook, "Orders"));
    TMsSqlDBLogonOption settings;
    // The port and credentials are the TDS server's; only the host differs from a direct logon,
    // and a successful export shows that name was resolved on the far side of the SSH server.
    settings.FServer = QStringLiteral("db.behind.the.gateway");
    settings.FPort = QString::number(FTds->port());
    settings.FDatabase = FTds->database();
    settings.FAuthentication = QStringLiteral("SQL Server Authentication");
    settings.FUsername = FTds->user();
    settings.FPassword = FTds->password();
    // With FUseSSH set, FSSHOption points the tunnel at the loopback SSH server with the test
    // account.
    settings.FUseSSH = true;
    settings.FSSHOption.FSSHHost = QStringLiteral("127.0.0.1");
    settings.FSSHOption.FSSHPort = FSsh.Port();
    settings.FSSHOption.FSSHUserName = sshtest::kUser;
    settings.FSSHOption.FSSHPassword = sshtest::kPassword;
    settings.SaveToFile(session, QStringLiteral("SourceDB"));
    return session;
  }

  // Waits until the SSH server serves no session any more.
  bool SessionsEnd() {
    QElapsedTimer timer;
    timer.start();
    // Polls every 50 ms for up to 10 s, about 200 checks; false means session processes outlived
    // the wait.
    while (timer.elapsed() < 10000) {
      if (FSsh.SessionProcesses().isEmpty()) return true;
      QThread::msleep(50);
    }
    return false;
  }

  sshtest::TSshTestServer FSsh;
  std::unique_ptr<testsupport::TdsTestServer> FTds;
  testsupport::TempFolder FFolder;
};

TEST_F(SshExport, ExportsThroughTheTunnelWhenTheServerKeyIsKnown) {
  // Must come before the run: without the stored key the command-line run refuses the server, as
  // the next test shows.
  TrustTheServer();
  const QString workbook = FFolder.file("tunnelled.xlsx");
  const QString log = FFolder.file("tunnelled.log");
  const TRunResult run =
      RunTarvelo({"session=" + WriteTunnelledSession("tunnelled.uld", workbook), "logfile=" + log});
  ASSERT_EQ(run.ExitCode, 0) << run.StdErr << ReadText(log);
  EXPECT_EQ(SheetCells(workbook, "Orders"),
            (QList<QStringList>{{"OrderId", "Customer", "OrderDate", "Total", "Note"},
                                {"#1", "Anna", "2024-01-05 09:30:00", "#120.5", "first"},
                                {"#2", "Bruno", "2024-01-06 10:00:00", "#75", ""},
                                {"#3", "Chloé", "2024-01-07 11:15:00", "~", "tres bien"}}));
  // The exact select in the TDS server's log shows the query reached the database through the
  // tunnel.
  EXPECT_TRUE(FTds->Statements().contains(
      "select [OrderId],[Customer],[OrderDate],[Total],[Note] from [dbo].[Orders]"));
  // The SSH session ended with the run.
  EXPECT_TRUE(SessionsEnd()) << FSsh.SessionProcesses().size() << " session processes left";
}

TEST_F(SshExport, AnUnknownServerKeyIsRefusedInACommandLineRun) {
  const QString workbook = FFolder.file("refused.xlsx");
  const QString log = FFolder.file("refused.log");
  const TRunResult run =
      RunTarvelo({"session=" + WriteTunnelledSession("refused.uld", workbook), "logfile=" + log});
  // Exit status 2 is expected here, not the 1 that the MySQL tests expect for a failed item.
  EXPECT_EQ(run.ExitCode, 2) << run.StdErr;
  const QString text = ReadText(log);
  EXPECT_TRUE(text.contains(QString("[error]\tCan not via ini login database shop. At SSH connect: "
                                    "The authenticity of SSH server 127.0.0.1:%1 can not be "
                                    "verified. Fingerprint for the key received from server: %2. "
                                    "A command-line run does not accept unknown server keys.")
                                .arg(FSsh.Port())
                                .arg(FSsh.HostKey().Fingerprint)))
      << text;
  // The log says how to accept the key.
  EXPECT_TRUE(text.contains(QString("[warn]\tTo trust SSH server 127.0.0.1:%1 (key %2), connect "
                                    "to it once from the logon dialog")
                                .arg(FSsh.Port())
                                .arg(FSsh.HostKey().Fingerprint)))
      << text;
  // A refused logon leaves no workbook behind.
  EXPECT_FALSE(QFile::exists(workbook));
  // Nothing reached the database, and the key was not stored.
  EXPECT_TRUE(FTds->LogEntries().isEmpty());
  // The refusal must not store the key; otherwise a later command-line run would accept the server
  // unasked.
  EXPECT_FALSE(ReadText(TSSHHostKeyStore::DefaultFileName()).contains(FSsh.HostKey().PublicLine));
  EXPECT_TRUE(SessionsEnd());
}

}  // namespace
}  // namespace mssqltest
