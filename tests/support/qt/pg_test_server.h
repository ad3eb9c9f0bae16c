#pragma once
// A real PostgreSQL server for the PostgreSQL tests: a cluster made by initdb in
// a temporary folder, run by `postgres` on a free loopback port (127.0.0.1
// only, its socket in the same folder), with password (SCRAM) logins for every
// connection. The server refuses to run as root: under root it runs as the
// system account "postgres" (created by Debian's postgresql package), or as
// the test account "tarvelo_pg" when that is missing. No service of the
// machine is used or needed.
//
// Start returns the reason when the server cannot run here, so tests can skip.
// The server stops (fast shutdown) when the object goes, and also when the
// test process dies.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace pgtest {

// The superuser the cluster is made with.
inline const QString kAdmin = QStringLiteral("tarvelo_admin");
inline const QString kAdminPassword = QStringLiteral("Admin-Pg-9x2q");

class TPgTestServer {
 public:
  TPgTestServer() = default;
  ~TPgTestServer();
  TPgTestServer(const TPgTestServer&) = delete;
  TPgTestServer& operator=(const TPgTestServer&) = delete;

  // Empty on success, else why the server cannot run. `timeZone` is the
  // server's (and so every session's) time zone.
  QString Start(const QString& timeZone = QStringLiteral("UTC"));
  void Stop();
  bool IsRunning() const { return FProcess.state() == QProcess::Running; }

  int Port() const { return FPort; }
  QString Log() const;

  // Runs a script (statements separated by ";", as the server takes them in
  // one request) as the superuser on a database; throws std::runtime_error
  // with the server's message when it fails.
  void Exec(const QString& sql, const QString& database = QStringLiteral("postgres")) const;
  // The first column of the rows of a query, as texts.
  QStringList Column(const QString& sql,
                     const QString& database = QStringLiteral("postgres")) const;

 private:
  QString PrepareAccount();
  // Runs a PostgreSQL program as the server account; throws with its output.
  void RunAsAccount(const QString& program, const QStringList& arguments) const;
  void StartAsAccount(QProcess& process, const QString& program,
                      const QStringList& arguments) const;
  bool WaitUntilReady();

  QTemporaryDir FFolder;
  QString FBinDir;
  QProcess FProcess;
  int FPort = 0;
  unsigned FUid = 0;
  unsigned FGid = 0;
  bool FSwitchUser = false;
};

}  // namespace pgtest
