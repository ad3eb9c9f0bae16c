/*
 * Runs a private sshd for the tunnel tests. As root, it ensures a local account with a known
 * password and generates a host key with ssh-keygen. It then writes an sshd_config that allows
 * only password logins of that account and any TCP forwarding on a free loopback port. sshd runs
 * in the foreground, its output going to a log. Start reports failures as text, and Stop, also run
 * by the destructor, ends sshd. SessionProcesses and KillSessions reach the processes sshd forks
 * beneath it for connections.
 */
#include "ssh_test_server.h"

#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <stdexcept>

#include "socket_helpers.h"

namespace sshtest {

namespace {
const QString kSshd = QStringLiteral("/usr/sbin/sshd");
}

QString Run(const QString& program, const QStringList& arguments, const QByteArray& input) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  if (!process.waitForStarted(10000))
    throw std::runtime_error("cannot start " + program.toStdString());
  if (!input.isEmpty()) process.write(input);
  // Closing stdin even when there is no input keeps a program that reads it from waiting for more.
  process.closeWriteChannel();
  process.waitForFinished(60000);
  const QString output = QString::fromLocal8Bit(process.readAll());
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    throw std::runtime_error((program + " failed: " + output).toStdString());
  return output;
}

TKeyFile MakeKey(const QString& folder, const QString& name, const QString& type, int bits) {
  TKeyFile key;
  key.PrivatePath = QDir(folder).filePath(name);
  // -N "" gives the key an empty passphrase so it loads without a prompt. -b is passed only for a
  // positive bit count; otherwise the key type's default applies.
  QStringList arguments{"-q", "-t", type, "-N", "", "-C", "tarvelo-test", "-f", key.PrivatePath};
  if (bits > 0) arguments << "-b" << QString::number(bits);
  Run(QStringLiteral("ssh-keygen"), arguments);
  QFile publicFile(key.PrivatePath + ".pub");
  if (!publicFile.open(QIODevice::ReadOnly)) throw std::runtime_error("no public key");
  const QStringList parts = QString::fromLatin1(publicFile.readAll()).split(' ');
  // A .pub line is type, base64 key and comment. Only the first two are kept, the form used in
  // known_hosts entries.
  key.PublicLine = parts.value(0) + ' ' + parts.value(1);
  // "256 SHA256:... tarvelo-test (ED25519)"
  const QStringList listed =
      Run(QStringLiteral("ssh-keygen"), {"-l", "-E", "sha256", "-f", key.PrivatePath + ".pub"})
          .split(' ');
  key.Bits = listed.value(0).toInt();
  key.Fingerprint = listed.value(1);
  return key;
}

TSshTestServer::~TSshTestServer() {
  Stop();
}

QString TSshTestServer::PrepareAccount() {
  if (::geteuid() != 0) return QStringLiteral("the SSH test server needs root");
  if (!QFile::exists(kSshd)) return QStringLiteral("openssh-server is not installed");
  // sshd refuses to start without its privilege-separation folder.
  if (!QDir().mkpath(QStringLiteral("/run/sshd"))) return QStringLiteral("cannot create /run/sshd");
  try {
    if (::getpwnam(kUser.toLocal8Bit().constData()) == nullptr)
      Run(QStringLiteral("useradd"), {"--no-create-home", "--shell", "/bin/sh", kUser});
    // The password is set on every start, so an account that already exists ends up with the
    // expected one.
    Run(QStringLiteral("chpasswd"), {}, (kUser + ':' + kPassword + '\n').toLocal8Bit());
  } catch (const std::exception& e) {
    return QStringLiteral("cannot prepare the test account: ") + e.what();
  }
  return {};
}

QString TSshTestServer::Start(const QString& keyType, int keyBits) {
  if (const QString reason = PrepareAccount(); !reason.isEmpty()) return reason;
  if (!FFolder.isValid()) return QStringLiteral("no temporary folder");
  try {
    FHostKey = MakeKey(FFolder.path(), QStringLiteral("host_key"), keyType, keyBits);
  } catch (const std::exception& e) {
    return QStringLiteral("cannot make a host key: ") + e.what();
  }
  // The port is only known free at the moment it is probed. If sshd cannot bind it, sshd exits and
  // WaitUntilListening reports that.
  FPort = FreeLoopbackPort();
  const QString config = FFolder.filePath(QStringLiteral("sshd_config"));
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write sshd_config");
  // Public-key login is off so tests go through passwords, and PermitOpen any lets forwarding
  // reach any destination.
  file.write(QStringLiteral("Port %1\n"
                            "ListenAddress 127.0.0.1\n"
                            "HostKey %2\n"
                            "PidFile %3\n"
                            "UsePAM no\n"
                            "PasswordAuthentication yes\n"
                            "KbdInteractiveAuthentication no\n"
                            "PubkeyAuthentication no\n"
                            "PermitRootLogin no\n"
                            "AllowUsers %4\n"
                            "AllowTcpForwarding yes\n"
                            "PermitOpen any\n"
                            "StrictModes no\n"
                            "AuthorizedKeysFile none\n"
                            "LogLevel VERBOSE\n")
                 .arg(FPort)
                 .arg(FHostKey.PrivatePath, FFolder.filePath(QStringLiteral("sshd.pid")), kUser)
                 .toLocal8Bit());
  file.close();
  FProcess.setStandardOutputFile(FFolder.filePath(QStringLiteral("sshd.log")));
  // stdout truncates sshd.log at start and stderr appends to it, so -e's messages share the one
  // file.
  FProcess.setStandardErrorFile(FFolder.filePath(QStringLiteral("sshd.log")), QIODevice::Append);
  FProcess.start(kSshd, {"-D", "-e", "-f", config});
  if (!FProcess.waitForStarted(10000)) return QStringLiteral("sshd does not start");
  if (!WaitUntilListening()) {
    const QString log = Log();
    Stop();
    return QStringLiteral("sshd does not listen: ") + log;
  }
  return {};
}

bool TSshTestServer::WaitUntilListening() {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 10000) {
    if (FProcess.state() == QProcess::NotRunning) return false;
    if (CanConnect(FPort)) return true;
    QThread::msleep(20);
  }
  return false;
}

void TSshTestServer::Stop() {
  if (FProcess.state() == QProcess::NotRunning) return;
  FProcess.terminate();
  // terminate sends SIGTERM; an sshd still running after 5 s gets SIGKILL.
  if (!FProcess.waitForFinished(5000)) {
    FProcess.kill();
    FProcess.waitForFinished(5000);
  }
}

namespace {

// The parent of a process, from /proc/<pid>/stat ("pid (name) state ppid ...").
qint64 ParentOf(const QString& pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return -1;
  const QByteArray text = stat.readAll();
  // The last ')' is used because the command name may itself hold spaces or parentheses. For "123
  // (a b) S 1 …" the rest is "S 1 …", and field 1 gives parent 1.
  const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
  return fields.size() > 1 ? fields[1].toLongLong() : -1;
}

}  // namespace

QList<qint64> TSshTestServer::SessionProcesses() const {
  const QStringList pids =
      QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs);
  QList<qint64> tree{FProcess.processId()};
  // Breadth-first over one listing of /proc: the list grows while it is walked, each process's
  // children appended after it. mid(1) then drops sshd itself. Processes started after the listing
  // are missed.
  for (qsizetype i = 0; i < tree.size(); ++i)
    for (const QString& pid : pids)
      if (ParentOf(pid) == tree[i]) tree.append(pid.toLongLong());
  return tree.mid(1);
}

void TSshTestServer::KillSessions() {
  // sshd itself is left running, so the server still accepts new connections.
  for (qint64 pid : SessionProcesses()) ::kill(pid_t(pid), SIGKILL);
}

QString TSshTestServer::KnownHostsLine(const QString& publicLine) const {
  return QStringLiteral("[127.0.0.1]:%1 %2\n").arg(FPort).arg(publicLine);
}

QString TSshTestServer::Log() const {
  QFile file(FFolder.filePath(QStringLiteral("sshd.log")));
  return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

}  // namespace sshtest
