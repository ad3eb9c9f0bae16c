// The SSH tunnel against a real OpenSSH server, carrying connections to a real
// TCP echo server on loopback.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include "qt_test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/exception.h"
#include "db/ssh/ssh_connection.h"
#include "echo_server.h"
#include "logging/log.h"
#include "logging/logger.h"
#include "logging/memory_log_appender.h"
#include "socket_helpers.h"
#include "ssh_test_server.h"

using namespace sshtest;

namespace {

// The default known-hosts file, which tests delete or overwrite to control which key is trusted.
QString KnownHostsFile() {
  return TSSHHostKeyStore::DefaultFileName();
}

// Empty text when the file is missing, so the contains checks then simply fail.
QString ReadKnownHosts() {
  QFile file(KnownHostsFile());
  return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

void WriteKnownHosts(const QString& text) {
  QDir().mkpath(QFileInfo(KnownHostsFile()).absolutePath());
  QFile file(KnownHostsFile());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text.toLatin1());
}

// The fixed seed gives the same bytes on every run, so a failed transfer can be repeated.
QByteArray RandomBytes(qsizetype size) {
  QByteArray data(size, Qt::Uninitialized);
  QRandomGenerator generator(4217);
  for (char& c : data) c = char(generator.bounded(256));
  return data;
}

using testsupport::FailureOf;

// Counts open descriptors and threads when constructed; comparing two instances shows what a step
// left behind.
struct TResources {
  int Descriptors = OpenDescriptorCount();
  int Threads = ThreadCount();
};

// Catches one logger's lines for the duration of a test.
class TCapturedLog {
 public:
  // The memory appender is attached here and detached in the destructor, so only this test's lines
  // are caught.
  explicit TCapturedLog(const QString& logger) : FLogger(TLog::GetLogger(logger)) {
    FLogger.AddAppender(&FMemory);
  }
  ~TCapturedLog() { FLogger.RemoveAppender(&FMemory); }
  QString Text() const { return FMemory.GetText(); }

 private:
  TLogger& FLogger;
  TMemoryLogAppender FMemory;
};

}  // namespace

class SshTunnelTest : public ::testing::Test {
 protected:
  // Skips when the SSH server cannot start. Deleting the known-hosts file means each test starts
  // with no trusted key. FLocalBase is the first port of a free block that MakeTunnel uses as the
  // local port.
  void SetUp() override {
    if (const QString reason = FServer.Start(); !reason.isEmpty())
      GTEST_SKIP() << "SSH server unavailable: " << reason.toStdString();
    ASSERT_TRUE(FEcho.Start()) << "echo server does not start";
    QFile::remove(KnownHostsFile());
    FLocalBase = FreeLoopbackPortBlock(21);
    ASSERT_GT(FLocalBase, 0);
  }

  // Builds an unopened tunnel to the echo server through the SSH server; only the password varies
  // between tests.
  std::unique_ptr<TSSHConnection> MakeTunnel(const QString& password = kPassword) const {
    auto tunnel = std::make_unique<TSSHConnection>();
    tunnel->SetHost(QStringLiteral("127.0.0.1"));
    tunnel->SetPort(FServer.Port());
    tunnel->SetUserName(kUser);
    tunnel->SetPassword(password);
    tunnel->SetDestPort(FEcho.Port());
    tunnel->SetLocalPort(FLocalBase);
    return tunnel;
  }

  // Makes the server's key the sole known-hosts entry, so Open connects without a prompt.
  void TrustServer() { WriteKnownHosts(FServer.KnownHostsLine(FServer.HostKey().PublicLine)); }

  // One round trip through the local port must return exactly what was sent.
  void ExpectEcho(int localPort) {
    TClient client(localPort);
    ASSERT_GE(client.Socket(), 0) << "nothing listens on the tunnel's port " << localPort;
    EXPECT_EQ(client.Exchange("select 1"), QByteArray("select 1"));
  }

  static void ExpectNoLeak(const TResources& before) {
    const TResources after;
    EXPECT_EQ(after.Descriptors, before.Descriptors) << "open descriptors left behind";
    EXPECT_EQ(after.Threads, before.Threads) << "threads left behind";
  }

  TSshTestServer FServer;
  TEchoServer FEcho;
  int FLocalBase = 0;
};

TEST_F(SshTunnelTest, CarriesConcurrentConnectionsAndLargeDataThroughTheServer) {
  TrustServer();
  auto tunnel = MakeTunnel();
  tunnel->Open();
  ASSERT_TRUE(tunnel->IsActive());
  // The first port of the block is free, so the tunnel keeps it.
  EXPECT_EQ(tunnel->LocalPort(), FLocalBase);

  // Two connections at once: a big transfer that needs the SSH windows to
  // move many times, and a small one that must not wait behind it.
  const QByteArray big = RandomBytes(3 * 1024 * 1024 + 17);
  // Both connections are open before either exchange, so the tunnel carries two channels at once.
  TClient first(tunnel->LocalPort());
  TClient second(tunnel->LocalPort());
  ASSERT_GE(first.Socket(), 0);
  ASSERT_GE(second.Socket(), 0);
  EXPECT_EQ(second.Exchange("hello"), QByteArray("hello"));
  // Allows 60 seconds for the 3145745-byte echo.
  const QByteArray back = first.Exchange(big, 60000);
  EXPECT_EQ(back.size(), big.size());
  EXPECT_TRUE(back == big) << "data changed in the tunnel";

  tunnel->Close();
  EXPECT_FALSE(tunnel->IsActive());
  // Close must stop the local listener as well.
  EXPECT_FALSE(CanConnect(FLocalBase)) << "the listener outlives Close";
}

TEST_F(SshTunnelTest, ManySimultaneousTransfersAllComplete) {
  TrustServer();
  auto tunnel = MakeTunnel();
  tunnel->Open();
  constexpr int kClients = 6;
  std::vector<QByteArray> sent, received(kClients);
  std::vector<std::thread> threads;
  // Sizes grow by 1000 bytes per client, from 262144 to 267144, so a reply that went to the wrong
  // client shows as a wrong size.
  for (int i = 0; i < kClients; ++i) sent.push_back(RandomBytes(256 * 1024 + i * 1000));
  for (int i = 0; i < kClients; ++i)
    threads.emplace_back([&, i] {
      TClient client(tunnel->LocalPort());
      received[i] = client.Exchange(sent[i]);
    });
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < kClients; ++i)
    EXPECT_TRUE(received[i] == sent[i]) << "connection " << i << " got " << received[i].size();
}

TEST_F(SshTunnelTest, WrongPasswordIsRefusedWithoutNamingThePassword) {
  TrustServer();
  auto tunnel = MakeTunnel(QStringLiteral("not-the-password"));
  const auto attempt = [&] { tunnel->Open(); };
  FailureOf(attempt);  // the first attempt loads what libssh keeps for the process
  // Resources are counted after the first attempt, so only the second attempt is checked for
  // leaks.
  const TResources before;
  const QString message = FailureOf(attempt);
  EXPECT_TRUE(message.startsWith(
      QStringLiteral("SSH authentication failed for user tarvelo_test at 127.0.0.1:%1")
          .arg(FServer.Port())))
      << message.toStdString();
  // The password must not appear anywhere in the message.
  EXPECT_FALSE(message.contains(QStringLiteral("not-the-password")));
  EXPECT_FALSE(tunnel->IsActive());
  EXPECT_FALSE(CanConnect(FLocalBase));
  ExpectNoLeak(before);
}

TEST_F(SshTunnelTest, UnknownKeyInACommandLineRunIsRefusedAndTheLogSaysHowToAcceptIt) {
  // Without TrustServer or a confirm callback the unknown key cannot be accepted. The cmdline
  // logger gets a warning that says how to accept it.
  TCapturedLog cmdline(QStringLiteral("cmdline"));
  auto tunnel = MakeTunnel();
  const QString message = FailureOf([&] { tunnel->Open(); });
  EXPECT_TRUE(message.contains(QStringLiteral("127.0.0.1:%1").arg(FServer.Port())))
      << message.toStdString();
  EXPECT_TRUE(message.contains(FServer.HostKey().Fingerprint)) << message.toStdString();
  EXPECT_FALSE(tunnel->IsActive());
  // SetUp deleted the file, so its absence shows that nothing was written.
  EXPECT_FALSE(QFile::exists(KnownHostsFile())) << "a refused key was stored";
  EXPECT_TRUE(cmdline.Text().contains(QStringLiteral("[warn]\t")));
  EXPECT_TRUE(cmdline.Text().contains(QStringLiteral("connect to it once from the logon dialog")))
      << cmdline.Text().toStdString();
}

TEST_F(SshTunnelTest, ConfirmedKeyIsStoredAndThenKnownWithoutAsking) {
  QStringList asked;
  auto tunnel = MakeTunnel();
  // Records each prompt and accepts the key.
  tunnel->SetConfirmHostKey([&](const QString& text) {
    asked << text;
    return true;
  });
  tunnel->Open();
  ExpectEcho(tunnel->LocalPort());
  tunnel->Close();

  // Asked exactly once: after that the key is stored and not offered again.
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0], QStringLiteral("The authenticity of server can not be verified.\r\n"
                                     "Fingerprint for the key received from server: %1.\r\n"
                                     "Key length: %2 bits.\r\n"
                                     "Are you sure you want to continue connecting?")
                          .arg(FServer.HostKey().Fingerprint)
                          .arg(FServer.HostKey().Bits));
  EXPECT_TRUE(ReadKnownHosts().contains(FServer.KnownHostsLine(FServer.HostKey().PublicLine)))
      << ReadKnownHosts().toStdString();

  // A command-line run now finds the key and connects.
  auto commandLine = MakeTunnel();
  commandLine->Open();
  ExpectEcho(commandLine->LocalPort());
}

TEST_F(SshTunnelTest, DeclinedKeyIsRefusedAndNotStored) {
  int asked = 0;
  auto tunnel = MakeTunnel();
  // Declines the key, so Open must fail.
  tunnel->SetConfirmHostKey([&](const QString&) {
    ++asked;
    return false;
  });
  const QString message = FailureOf([&] { tunnel->Open(); });
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(message.contains(FServer.HostKey().Fingerprint)) << message.toStdString();
  EXPECT_FALSE(tunnel->IsActive());
  EXPECT_FALSE(ReadKnownHosts().contains(FServer.HostKey().PublicLine));
}

TEST_F(SshTunnelTest, ChangedKeyIsRefusedEvenWhenTheUserWouldAccept) {
  QTemporaryDir folder;
  // A different key stored for the same host and port makes the server's real key look changed.
  const TKeyFile old = MakeKey(folder.path(), QStringLiteral("old"), QStringLiteral("ed25519"), 0);
  const QString stored = FServer.KnownHostsLine(old.PublicLine);
  WriteKnownHosts(stored);
  int asked = 0;
  auto tunnel = MakeTunnel();
  tunnel->SetConfirmHostKey([&](const QString&) {
    ++asked;
    return true;
  });
  const QString message = FailureOf([&] { tunnel->Open(); });
  EXPECT_TRUE(message.contains(QStringLiteral("has changed"))) << message.toStdString();
  EXPECT_TRUE(message.contains(QStringLiteral("127.0.0.1:%1").arg(FServer.Port())));
  EXPECT_TRUE(message.contains(FServer.HostKey().Fingerprint));
  EXPECT_EQ(asked, 0) << "a changed key must not be offered for acceptance";
  // The stored line is left untouched.
  EXPECT_EQ(ReadKnownHosts(), stored);
  EXPECT_FALSE(tunnel->IsActive());
}

// Busy local ports: the first ports from LocalPort are taken (the first one by
// a listener on every address); the tunnel takes the next free one and keeps it.
struct TBusyPortsCase {
  // Number of consecutive ports from the base that are already held.
  int Busy;
  std::optional<int> Offset;  // where the tunnel listens; nothing when it must fail
};

class SshTunnelBusyPortsTest : public SshTunnelTest,
                               public ::testing::WithParamInterface<TBusyPortsCase> {};

TEST_P(SshTunnelBusyPortsTest, MovesUpToTheNextFreePortOrFails) {
  // A tunnel's default local port is 4217.
  EXPECT_EQ(TSSHConnection().LocalPort(), 4217);
  TrustServer();
  const TBusyPortsCase& test = GetParam();
  std::vector<TPortHolder> holders;
  // Only the first holder gets true, the listener on every address described above.
  for (int i = 0; i < test.Busy; ++i) {
    holders.emplace_back(FLocalBase + i, i == 0);
    ASSERT_TRUE(holders.back().Holds());
  }
  auto tunnel = MakeTunnel();
  // With 20 held ports none of the ports the tunnel tries is free, while 19 held ports still leave
  // base+19 open.
  if (!test.Offset) {
    const auto attempt = [&] { tunnel->Open(); };
    FailureOf(attempt);
    const TResources before;
    EXPECT_EQ(FailureOf(attempt),
              QStringLiteral("Can not use SSH tunneling: bing listen port error."));
    // A failed search leaves LocalPort at the base, unlike a successful one.
    EXPECT_EQ(tunnel->LocalPort(), FLocalBase);
    EXPECT_FALSE(tunnel->IsActive());
    ExpectNoLeak(before);
    return;
  }
  tunnel->Open();
  EXPECT_EQ(tunnel->LocalPort(), FLocalBase + *test.Offset);
  ExpectEcho(tunnel->LocalPort());
  tunnel->Close();

  // With the ports free again the tunnel still starts from the port it found.
  holders.clear();
  tunnel->Open();
  EXPECT_EQ(tunnel->LocalPort(), FLocalBase + *test.Offset);
  ExpectEcho(tunnel->LocalPort());
}

// One busy port moves the tunnel to offset 1, 19 busy move it to offset 19, and 20 busy make it
// fail. The tests are named Busy1, Busy19 and Busy20.
INSTANTIATE_TEST_SUITE_P(Ports, SshTunnelBusyPortsTest,
                         ::testing::Values(TBusyPortsCase{1, 1}, TBusyPortsCase{19, 19},
                                           TBusyPortsCase{20, std::nullopt}),
                         [](const auto& info) { return "Busy" + std::to_string(info.param.Busy); });

TEST_F(SshTunnelTest, CloseEndsLiveConnectionsAndLeavesNoThreadOrSocket) {
  TrustServer();
  {
    // A first tunnel runs before counting, as the refused-password test does, so one-time
    // allocations are not counted as leaks.
    auto warmUp = MakeTunnel();
    warmUp->Open();
    ExpectEcho(warmUp->LocalPort());
  }
  const TResources before;
  auto tunnel = MakeTunnel();
  tunnel->Open();
  ExpectEcho(tunnel->LocalPort());
  // A connection still in use when the tunnel closes.
  TClient busy(tunnel->LocalPort());
  ASSERT_GE(busy.Socket(), 0);
  // Data still in flight when Close runs. MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
  ASSERT_EQ(::send(busy.Socket(), "abc", 3, MSG_NOSIGNAL), 3);
  tunnel->Close();
  EXPECT_TRUE(busy.WaitForEnd()) << "the client was not told the tunnel closed";
  busy.Close();
  ExpectNoLeak(before);

  // Destroying an open tunnel cleans up the same way.
  tunnel->Open();
  ExpectEcho(tunnel->LocalPort());
  // Destroying the open tunnel must release what Close would release.
  tunnel.reset();
  ExpectNoLeak(before);
}

TEST_F(SshTunnelTest, RefusedDestinationEndsThatConnectionOnlyAndIsLogged) {
  TrustServer();
  TCapturedLog global(QStringLiteral("Global"));
  auto tunnel = MakeTunnel();
  // Nothing listens on this free port, so the server refuses the forward. Only this client's
  // connection ends; the tunnel stays active and logs an error.
  tunnel->SetDestPort(FreeLoopbackPort());  // nothing listens there
  tunnel->Open();
  TClient client(tunnel->LocalPort());
  ASSERT_GE(client.Socket(), 0);
  EXPECT_TRUE(client.WaitForEnd());
  EXPECT_TRUE(tunnel->IsActive());
  EXPECT_TRUE(global.Text().contains(QStringLiteral("[error]\tSSH tunnel: the server refused")))
      << global.Text().toStdString();
}

TEST_F(SshTunnelTest, LostSessionMakesTheTunnelInactiveAndItCanBeOpenedAgain) {
  TrustServer();
  TCapturedLog global(QStringLiteral("Global"));
  auto tunnel = MakeTunnel();
  tunnel->Open();
  TClient client(tunnel->LocalPort());
  ASSERT_GE(client.Socket(), 0);
  ExpectEcho(tunnel->LocalPort());

  // Killing the server's sessions drops the SSH link under the tunnel.
  FServer.KillSessions();
  EXPECT_TRUE(client.WaitForEnd()) << "the client was not told the session is gone";
  QElapsedTimer timer;
  timer.start();
  while (tunnel->IsActive() && timer.elapsed() < 10000) QThread::msleep(20);
  EXPECT_FALSE(tunnel->IsActive());
  EXPECT_TRUE(global.Text().contains(
      QStringLiteral("SSH tunnel: the connection to the SSH server was lost")))
      << global.Text().toStdString();

  // Opening again starts a new session on the same object.
  tunnel->Open();
  EXPECT_TRUE(tunnel->IsActive());
  ExpectEcho(tunnel->LocalPort());
}

TEST(SshTunnelWithoutServer, UnreachableServerFailsWithItsAddress) {
  TSSHConnection tunnel;
  tunnel.SetHost(QStringLiteral("127.0.0.1"));
  // A free port with no server on it, so the connect itself fails and the message names the host
  // and port.
  const int port = FreeLoopbackPort();
  tunnel.SetPort(port);
  tunnel.SetUserName(kUser);
  const QString message = FailureOf([&] { tunnel.Open(); });
  EXPECT_TRUE(
      message.startsWith(QStringLiteral("Can not connect to SSH server 127.0.0.1:%1: ").arg(port)))
      << message.toStdString();
  EXPECT_FALSE(tunnel.IsActive());
}

// The size shown for the server's key agrees with ssh-keygen for each kind of
// key, including an RSA modulus whose length is not a multiple of 8.
struct TKeyKind {
  const char* Type;
  int Bits;
};

class SshHostKeyKindTest : public ::testing::TestWithParam<TKeyKind> {};

TEST_P(SshHostKeyKindTest, ConfirmationShowsFingerprintAndSizeAsSshKeygen) {
  TSshTestServer server;
  // Each parameter starts a server with its own key type and size; a key type that cannot be set
  // up skips the test.
  if (const QString reason = server.Start(GetParam().Type, GetParam().Bits); !reason.isEmpty())
    GTEST_SKIP() << "SSH server unavailable: " << reason.toStdString();
  QFile::remove(KnownHostsFile());
  TSSHConnection tunnel;
  tunnel.SetHost(QStringLiteral("127.0.0.1"));
  tunnel.SetPort(server.Port());
  tunnel.SetUserName(kUser);
  tunnel.SetPassword(kPassword);
  // The destination does not matter here, only the host-key prompt shown during Open.
  tunnel.SetDestPort(server.Port());
  tunnel.SetLocalPort(FreeLoopbackPortBlock(21));
  QString asked;
  tunnel.SetConfirmHostKey([&](const QString& text) {
    asked = text;
    return true;
  });
  tunnel.Open();
  // The expected size comes from the server's key, not the parameter, which is 0 for ed25519.
  EXPECT_TRUE(asked.contains(QStringLiteral("server: %1.\r\nKey length: %2 bits.")
                                 .arg(server.HostKey().Fingerprint)
                                 .arg(server.HostKey().Bits)))
      << asked.toStdString() << " / ssh-keygen: " << server.HostKey().Bits;
}

INSTANTIATE_TEST_SUITE_P(Keys, SshHostKeyKindTest,
                         ::testing::Values(TKeyKind{"ed25519", 0}, TKeyKind{"ecdsa", 384},
                                           TKeyKind{"rsa", 2047}),
                         [](const auto& info) {
                           // Test names join type and size, such as ed255190, ecdsa384 and
                           // rsa2047.
                           return info.param.Type + std::to_string(info.param.Bits);
                         });
