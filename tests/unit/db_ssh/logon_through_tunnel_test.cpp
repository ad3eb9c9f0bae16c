// A SQL Server logon from a session file through the SSH tunnel: a real
// OpenSSH server in front of the TDS test server, reached with the real client
// stack (QODBC, unixODBC, FreeTDS).
#include <gtest/gtest.h>

#include "qt_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "base/exception.h"
#include "db/db_class_registration.h"
#include "db/db_connection.h"
#include "db/db_logon.h"
#include "db/db_object_factory.h"
#include "db/db_query.h"
#include "db/ms_sql_db_logon_option.h"
#include "db/ssh/ssh_connection.h"
#include "socket_helpers.h"
#include "ssh_test_server.h"

using namespace sshtest;

namespace {

// The TDS test server with its shop fixture, in its own process; it ends when
// its standard input closes.
class TTdsServer {
 public:
  // Waits up to 20 seconds per read for a "PORT n" line. Any failure leaves Port() at 0, which
  // SetUp asserts against.
  TTdsServer() {
    const QString folder = QStringLiteral(TARVELO_TEST_SUPPORT_DIR "/tds_server");
    FProcess.start(QStringLiteral("/usr/bin/python3"),
                   {folder + "/tds_server.py", "--fixture", folder + "/fixtures/shop.json",
                    "--exit-on-stdin-eof"});
    if (!FProcess.waitForStarted(10000)) return;
    while (!FProcess.canReadLine())
      if (!FProcess.waitForReadyRead(20000)) return;
    const QByteArray line = FProcess.readLine().trimmed();
    if (line.startsWith("PORT ")) FPort = line.mid(5).toInt();
  }
  ~TTdsServer() {
    // Closing standard input tells the script to exit; kill is the fallback after 5 seconds.
    FProcess.closeWriteChannel();
    if (!FProcess.waitForFinished(5000)) {
      FProcess.kill();
      FProcess.waitForFinished(5000);
    }
  }
  int Port() const { return FPort; }

 private:
  QProcess FProcess;
  int FPort = 0;
};

using testsupport::FailureOf;

class LogonThroughTunnelTest : public ::testing::Test {
 protected:
  // Registers the database classes and skips when no SSH server can start. It writes the server's
  // key as the only known-hosts entry so the tunnel opens without asking. It then asks for a block
  // of 21 free loopback ports for the tunnel's local end.
  void SetUp() override {
    RegisterDBClasses();
    if (const QString reason = FSsh.Start(); !reason.isEmpty())
      GTEST_SKIP() << "SSH server unavailable: " << reason.toStdString();
    ASSERT_GT(FTds.Port(), 0) << "the TDS test server does not start";
    const QString knownHosts = TSSHHostKeyStore::DefaultFileName();
    QDir().mkpath(QFileInfo(knownHosts).absolutePath());
    QFile file(knownHosts);
    // Truncate drops entries left by earlier tests.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(FSsh.KnownHostsLine(FSsh.HostKey().PublicLine).toLatin1());
    FLocalPort = FreeLoopbackPortBlock(21);
  }

  // A "SourceDB" section that reaches the database through the SSH server.
  QString WriteSession(const QString& sshPassword) {
    TMsSqlDBLogonOption settings;
    settings.FServer = QStringLiteral("db.behind.the.gateway");  // not used behind a tunnel
    // The real port of the test server, reached through the SSH server's side of the tunnel.
    settings.FPort = QString::number(FTds.Port());
    settings.FDatabase = QStringLiteral("shop");
    settings.FAuthentication = QStringLiteral("SQL Server Authentication");
    settings.FUsername = QStringLiteral("tarvelo");
    settings.FPassword = QStringLiteral("Pa55word!");
    settings.FUseSSH = true;
    settings.FSSHOption.FSSHHost = QStringLiteral("127.0.0.1");
    settings.FSSHOption.FSSHPort = FSsh.Port();
    settings.FSSHOption.FSSHUserName = kUser;
    settings.FSSHOption.FSSHPassword = sshPassword;
    const QString session = FFolder.filePath(QStringLiteral("export.uld"));
    settings.SaveToFile(session, QStringLiteral("SourceDB"));
    return session;
  }

  TSshTestServer FSsh;
  TTdsServer FTds;
  QTemporaryDir FFolder;
  int FLocalPort = 0;
};

TEST_F(LogonThroughTunnelTest, SessionFileLogonRunsQueriesThroughTheTunnel) {
  const QString session = WriteSession(kPassword);
  TDBObjectFactory factory(QStringLiteral("MsSql"));
  TDBLogon& logon = factory.GetLogon();
  // Fixing the local port before logon makes the connection description below predictable.
  logon.GetSSHConnection().SetLocalPort(FLocalPort);
  ASSERT_TRUE(logon.LogonFromFile(session, QStringLiteral("SourceDB")));
  EXPECT_TRUE(logon.GetSSHConnection().IsActive());
  // The tunnel forwards to the TDS server's port taken from the session file.
  EXPECT_EQ(logon.GetSSHConnection().DestPort(), FTds.Port());

  // The connection knows only the local end of the tunnel.
  EXPECT_EQ(logon.GetConnectionDescription(),
            QStringLiteral("tarvelo@127.0.0.1:%1:shop").arg(FLocalPort));
  TDBQuery query(&factory.GetConnection());
  query.SetSql(QStringLiteral("select db_name()"));
  query.Execute();
  EXPECT_EQ(query.FieldText(0), QStringLiteral("shop"));

  logon.Logoff();
  EXPECT_FALSE(logon.GetSSHConnection().IsActive());
  // After Logoff nothing listens on the tunnel's local port.
  EXPECT_FALSE(CanConnect(FLocalPort));
}

TEST_F(LogonThroughTunnelTest, TunnelFailureIsReportedAsAnSshConnectError) {
  const QString session = WriteSession(QStringLiteral("wrong"));
  TDBObjectFactory factory(QStringLiteral("MsSql"));
  factory.GetLogon().GetSSHConnection().SetLocalPort(FLocalPort);
  // The SSH failure is wrapped in the database logon message, which names the database and the SSH
  // user.
  const QString message =
      FailureOf([&] { factory.GetLogon().LogonFromFile(session, QStringLiteral("SourceDB")); });
  EXPECT_TRUE(message.startsWith(QStringLiteral("Can not via ini login database shop. At SSH "
                                                "connect: SSH authentication failed for user ") +
                                 kUser))
      << message.toStdString();
  // A failed tunnel leaves neither the database connection nor the tunnel open.
  EXPECT_FALSE(factory.GetLogon().IsConnected());
  EXPECT_FALSE(factory.GetLogon().GetSSHConnection().IsActive());
}

TEST_F(LogonThroughTunnelTest, CommandLineLogonNeverOpensTheTunnel) {
  const QString session = WriteSession(kPassword);
  TDBObjectFactory factory(QStringLiteral("MsSql"));
  TDBLogon& logon = factory.GetLogon();
  logon.GetSSHConnection().SetLocalPort(FLocalPort);
  ASSERT_TRUE(logon.LogonFromFile(session, QStringLiteral("SourceDB")));
  logon.Logoff();

  // The settings still say "UseSSH"; the command line connects directly.
  ASSERT_TRUE(logon.GetLogonOption().FUseSSH);
  // These parameters carry their own server and port, and the logon connects to them directly.
  ASSERT_TRUE(
      logon.LogonFromParams({"mssql_server=127.0.0.1", "mssql_port=" + QString::number(FTds.Port()),
                             "mssql_database=shop", "mssql_auth=server", "mssql_username=tarvelo",
                             "mssql_password=Pa55word!"}));
  EXPECT_FALSE(logon.GetSSHConnection().IsActive());
  // The description shows the TDS server's real port, not a tunnel port.
  EXPECT_EQ(logon.GetConnectionDescription(),
            QStringLiteral("tarvelo@127.0.0.1:%1:shop").arg(FTds.Port()));
}

}  // namespace
