// A session whose "SourceDB" section says "UseSSH", exported from the command
// line through a real OpenSSH server to the server of each kind behind it.
#include "db/server_db_logon_option.h"
#include "db/ssh/ssh_host_key_store.h"
#include "export_sessions.h"
#include "server_kinds.h"
#include "ssh_test_server.h"

namespace testsupport {
namespace {

// One SSH server per test, in front of whichever server kind the parameter names.
class SshExport : public TKindTest {
 protected:
  void SetUp() override {
    TKindTest::SetUp();
    // If the kind's server is unavailable, the test stops here, before an SSH server is started.
    if (IsSkipped()) return;
    if (const QString reason = FSsh.Start(); !reason.isEmpty())
      GTEST_SKIP() << "SSH server unavailable: " << reason.toStdString();
    // Truncating leaves the test server's host key as the only known-hosts line the export finds.
    QFile file(TSSHHostKeyStore::DefaultFileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(FSsh.KnownHostsLine(FSsh.HostKey().PublicLine).toLatin1());
  }
  // Deletes the key store so no later test inherits this server's key.
  void TearDown() override { QFile::remove(TSSHHostKeyStore::DefaultFileName()); }

  sshtest::TSshTestServer FSsh;
};

TEST_P(SshExport, ExportsThroughTheTunnel) {
  const QString session = Path("tunnelled.uld");
  const QString book = Path("tunnelled.xlsx");
  WriteSession(session, TableSession("history", "Orders 2023", book, "Orders"));
  // The kind's own logon option type, so that the kind's DBType and settings are the ones written
  // to the session.
  const std::unique_ptr<TServerDBLogonOption> settings = Kind().NewLogonOption();
  // The database server's name is only known behind the SSH server.
  settings->FServer = QStringLiteral("db.behind.the.gateway");
  // The database port is paired with a host name reachable only through the tunnel, so a direct
  // connection would fail.
  settings->FPort = QString::number(Port());
  settings->FDatabase = Kind().Database();
  settings->FUsername = Kind().User();
  settings->FPassword = Kind().Password();
  settings->FUseSSH = true;
  settings->FSSHOption.FSSHHost = QStringLiteral("127.0.0.1");
  settings->FSSHOption.FSSHPort = FSsh.Port();
  settings->FSSHOption.FSSHUserName = sshtest::kUser;
  settings->FSSHOption.FSSHPassword = sshtest::kPassword;
  // Puts the logon with UseSSH into the "SourceDB" section of the session file written above.
  settings->SaveToFile(session, QStringLiteral("SourceDB"));
  // The logon comes only from the session file, since no logon arguments are passed.
  const TRunResult run = RunTarvelo({"session=" + session, "logfile=" + Path("tunnelled.log")});
  ASSERT_EQ(run.ExitCode, 0) << run.StdErr << ReadText(Path("tunnelled.log"));
  EXPECT_EQ(SheetCells(book, "Orders"),
            (QList<QStringList>{{"id", "customer", "amount", "placed_on"},
                                {"#1", "Anna", "#10.5", "2023-03-01"},
                                {"#2", "Bruno", "~", "2023-12-31"}}));
}

// Runs the tunnelled export once for each server kind that ServerKinds() lists.
INSTANTIATE_TEST_SUITE_P(Kinds, SshExport, ::testing::ValuesIn(ServerKinds()), TKindName());

}  // namespace
}  // namespace testsupport
