#pragma once
// What the database servers the tests start for themselves share
// (pg_test_server.h, my_test_server.h): a temporary folder for the server's
// data, socket and log ("server.log"), a free loopback port, the programs run
// as the kind's system account when the tests run as root (the servers refuse
// root), the server stopped with the kind's signal when the object goes and
// also when the test process dies, and statements run as the server's
// administrator through Qt's driver of the kind. Several test processes (and
// developers) run such servers side by side: nothing outside the folder and
// the port is used.
//
// A kind says how its administrator connects (ConfigureAdmin), makes its data
// folder (with RunAsAccount) and starts its server program with Launch.
#include <QProcess>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

namespace testsupport {

class TThrowAwayServer {
 public:
  virtual ~TThrowAwayServer();
  TThrowAwayServer(const TThrowAwayServer&) = delete;
  TThrowAwayServer& operator=(const TThrowAwayServer&) = delete;

  void Stop();
  bool IsRunning() const { return FProcess.state() == QProcess::Running; }
  int Port() const { return FPort; }
  QString Log() const;

  // Runs a script (statements separated by ";", sent in one request) as the
  // administrator on a database (empty: the kind's default); throws
  // std::runtime_error with the server's message when a statement fails.
  void Exec(const QString& sql, const QString& database = QString()) const;
  // The first column of the rows of a query, as texts.
  QStringList Column(const QString& sql, const QString& database = QString()) const;

 protected:
  // `driver`: Qt's SQL driver of the kind ("QPSQL"); `stopSignal` ends the
  // server cleanly (SIGINT, SIGTERM).
  TThrowAwayServer(QString driver, int stopSignal);

  // Empty when the server can run as the current user or, under root, as the
  // first of `accounts` that exists (`accountToCreate`, when not empty, is
  // made with useradd when none does); else the reason. Hands the folder to
  // that account.
  QString PrepareAccount(const QStringList& accounts, const QString& accountToCreate = QString());
  // The account the programs run as (the current user's name when not root).
  const QString& Account() const { return FAccount; }
  // Hands a file of the folder to the server's account; false when that fails.
  bool HandToAccount(const QString& path) const;
  QString Path(const QString& name) const { return FFolder.filePath(name); }

  // Runs a program as the server's account in the folder; throws
  // std::runtime_error with its output when it fails.
  void RunAsAccount(const QString& program, const QStringList& arguments,
                    int timeoutMs = 180000) const;
  // Picks a free loopback port (Port()), starts the server program with the
  // arguments `arguments(port)` (its output to server.log) and waits until the
  // administrator connects; another port when the one picked was taken in the
  // meantime. Empty on success, else the reason.
  QString Launch(const QString& program, const std::function<QStringList(int port)>& arguments);

  // Sets host, port or socket, user and password of an administrator's
  // connection to `database` (empty: the kind's default).
  virtual void ConfigureAdmin(QSqlDatabase& db, const QString& database) const = 0;

  QTemporaryDir FFolder;

 private:
  void StartAsAccount(QProcess& process, const QString& program,
                      const QStringList& arguments) const;
  bool WaitUntilReady();
  // Runs `work` on an open administrator's connection.
  void WithAdminConnection(const QString& database,
                           const std::function<void(QSqlDatabase&)>& work) const;

  QString FDriver;
  int FStopSignal;
  QProcess FProcess;
  int FPort = 0;
  unsigned FUid = 0;
  unsigned FGid = 0;
  bool FSwitchUser = false;
  QString FAccount;
};

}  // namespace testsupport
