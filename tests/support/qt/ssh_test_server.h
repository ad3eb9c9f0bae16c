#pragma once
// A real OpenSSH server for the tunnel tests: /usr/sbin/sshd on a free loopback
// port with a throw-away configuration and host key in a temporary folder,
// password authentication only, for the test account "tarvelo_test" (created
// when missing, password set on every start). Needs root; Start returns the
// reason when the server cannot run here, so the tests can skip.
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace sshtest {

inline const QString kUser = QStringLiteral("tarvelo_test");
inline const QString kPassword = QStringLiteral("Tunnel-Test-7ak3");

// Runs a program to its end; returns its standard output, or throws
// std::runtime_error with its output when it fails.
QString Run(const QString& program, const QStringList& arguments, const QByteArray& input = {});

// A public key made by ssh-keygen, with what ssh-keygen -l says about it.
struct TKeyFile {
  QString PrivatePath;
  QString PublicLine;  // "type base64" without the comment
  QString Fingerprint;
  int Bits = 0;
};

// Makes a key pair with ssh-keygen (type "ed25519", "rsa", "ecdsa"; bits 0 for
// the default size).
TKeyFile MakeKey(const QString& folder, const QString& name, const QString& type, int bits);

class TSshTestServer {
 public:
  TSshTestServer() = default;
  ~TSshTestServer();

  // Empty on success, else why the server cannot run.
  QString Start(const QString& keyType = QStringLiteral("ed25519"), int keyBits = 0);
  void Stop();
  // Kills the processes serving the open SSH sessions (the children of this
  // server), as if the network had dropped them; the server goes on listening.
  void KillSessions();
  // The processes serving open SSH sessions (the server's descendants).
  QList<qint64> SessionProcesses() const;

  int Port() const { return FPort; }
  const TKeyFile& HostKey() const { return FHostKey; }
  // The line a known-hosts file holds for this server with the given key.
  QString KnownHostsLine(const QString& publicLine) const;
  QString Log() const;

 private:
  QString PrepareAccount();
  bool WaitUntilListening();

  QTemporaryDir FFolder;
  QProcess FProcess;
  TKeyFile FHostKey;
  int FPort = 0;
};

}  // namespace sshtest
