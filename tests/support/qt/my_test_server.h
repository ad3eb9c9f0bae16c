#pragma once
// A real MariaDB server for the MariaDB/MySQL tests: a data folder made by
// mariadb-install-db in a temporary folder, run by `mariadbd` on a free
// loopback port (127.0.0.1 only) with its socket in the same folder. Under
// root the server runs as the system account "mysql" (created by Debian's
// mariadb-server package) and the folder is handed to it. No service of the
// machine is used or needed.
//
// Start returns the reason when the server cannot run here, so tests can skip.
// The server stops when the object goes, and also when the test process dies.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace mytest {

class TMyTestServer {
 public:
  TMyTestServer() = default;
  ~TMyTestServer();
  TMyTestServer(const TMyTestServer&) = delete;
  TMyTestServer& operator=(const TMyTestServer&) = delete;

  // Empty on success, else why the server cannot run. With `tls` the server
  // offers TLS with a self-signed certificate made by the openssl program.
  QString Start(bool tls = false);
  void Stop();
  bool IsRunning() const { return FProcess.state() == QProcess::Running; }

  int Port() const { return FPort; }
  QString Log() const;

  // Runs statements (separated by ";", sent in one request) as the server's
  // root account, on `database` when given; throws std::runtime_error with the
  // server's message when one fails.
  void Exec(const QString& sql, const QString& database = QString()) const;
  // The first column of the rows of a query, as texts.
  QStringList Column(const QString& sql, const QString& database = QString()) const;

 private:
  QString PrepareAccount();
  void StartAsAccount(QProcess& process, const QString& program,
                      const QStringList& arguments) const;
  bool WaitUntilReady();
  QString Socket() const;

  QTemporaryDir FFolder;
  QProcess FProcess;
  int FPort = 0;
  unsigned FUid = 0;
  unsigned FGid = 0;
  bool FSwitchUser = false;
  QString FAccount;
};

}  // namespace mytest
