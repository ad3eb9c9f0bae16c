// A session whose "SourceDB" section says "UseSSH", exported from the command
// line through a real OpenSSH server to the PostgreSQL server behind it.
#include "db/postgresql_db_logon_option.h"
#include "db/ssh/ssh_host_key_store.h"
#include "pg_test_support.h"
#include "ssh_test_server.h"

namespace pgtest {
namespace {

// Starts a real SSH server for each test and trusts its host key beforehand, so the export can
// open the tunnel through it.
class SshExport : public ServerSuite {
 protected:
  void SetUp() override {
    ServerSuite::SetUp();
    // If the database server itself is unavailable, the test is skipped before an SSH server is
    // started.
    if (IsSkipped()) return;
    // A non-empty reason means the SSH server could not start; the test is skipped rather than
    // failed.
    if (const QString reason = FSsh.Start(); !reason.isEmpty())
      GTEST_SKIP() << "SSH server unavailable: " << reason.toStdString();
    // Truncating leaves the store holding only the test server's key, written as a known-hosts
    // line.
    QFile file(TSSHHostKeyStore::DefaultFileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(FSsh.KnownHostsLine(FSsh.HostKey().PublicLine).toLatin1());
  }
  // Removes the key store so the next test starts without this server's key.
  void TearDown() override { QFile::remove(TSSHHostKeyStore::DefaultFileName()); }

  sshtest::TSshTestServer FSsh;
};

TEST_F(SshExport, ExportsThroughTheTunnel) {
  const QString session = Path("tunnelled.uld");
  const QString book = Path("tunnelled.xlsx");
  WriteSession(session, TableSession("history", "Orders 2023", book, "Orders"));
  TPostgreSQLDBLogonOption settings;
  // The database server's name is only known behind the SSH server.
  settings.FServer = QStringLiteral("db.behind.the.gateway");
  // The database port is used together with a host name that only the far side of the tunnel uses,
  // so the export can only succeed by going through the SSH server.
  settings.FPort = QString::number(Port());
  settings.FDatabase = kDatabase;
  settings.FUsername = kUser;
  settings.FPassword = kPassword;
  settings.FUseSSH = true;
  settings.FSSHOption.FSSHHost = QStringLiteral("127.0.0.1");
  settings.FSSHOption.FSSHPort = FSsh.Port();
  settings.FSSHOption.FSSHUserName = sshtest::kUser;
  settings.FSSHOption.FSSHPassword = sshtest::kPassword;
  // Adds the logon, with UseSSH and the SSH settings, as the "SourceDB" section of the session
  // file written just above.
  settings.SaveToFile(session, QStringLiteral("SourceDB"));
  // No logon arguments are given, so the run logs on only from the session's "SourceDB" section.
  const TRunResult run = RunTarvelo({"session=" + session, "logfile=" + Path("tunnelled.log")});
  ASSERT_EQ(run.ExitCode, 0) << run.StdErr << ReadText(Path("tunnelled.log"));
  // Only the rows of "Orders 2023" are expected; the "#" cells are numbers.
  EXPECT_EQ(SheetCells(book, "Orders"),
            (QList<QStringList>{{"id", "customer", "amount", "placed_on"},
                                {"#1", "Anna", "#10.5", "2023-03-01"},
                                {"#2", "Bruno", "~", "2023-12-31"}}));
}

}  // namespace
}  // namespace pgtest
