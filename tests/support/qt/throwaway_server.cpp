/*
 * Base class for the database servers the tests start themselves. PrepareAccount picks the account
 * the programs run as: the current user, or under root an existing or newly made system account
 * that is then given the temporary folder. StartAsAccount launches each program as that account,
 * with a parent-death signal set. Launch starts the server on a free loopback port and waits in
 * WaitUntilReady until an administrator connection opens. Exec and Column run SQL through
 * WithAdminConnection, which registers a uniquely named Qt connection for each call and removes it
 * afterwards; Stop, also called by the destructor, sends the kind's signal.
 */
#include "throwaway_server.h"

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <stdexcept>

#include "socket_helpers.h"

namespace testsupport {

namespace {

// No two calls in the process get the same name, so admin connections never clash in Qt's
// process-wide registry of named connections; the atomic counter keeps this true across threads.
QString NextConnectionName() {
  static std::atomic<int> counter{0};
  return QStringLiteral("throwaway-server-admin-%1").arg(++counter);
}

}  // namespace

TThrowAwayServer::TThrowAwayServer(QString driver, int stopSignal)
    : FDriver(std::move(driver)), FStopSignal(stopSignal) {}

TThrowAwayServer::~TThrowAwayServer() {
  Stop();
}

QString TThrowAwayServer::PrepareAccount(const QStringList& accounts,
                                         const QString& accountToCreate) {
  if (!FFolder.isValid()) return QStringLiteral("no temporary folder");
  // Not root: the programs run as the current user and no ownership is changed. FAccount takes
  // that user's name, or stays empty when the lookup fails.
  if (::geteuid() != 0) {
    FSwitchUser = false;
    const passwd* self = ::getpwuid(::geteuid());
    FAccount = self ? QString::fromLocal8Bit(self->pw_name) : QString();
    return {};
  }
  FSwitchUser = true;
  const passwd* account = nullptr;
  // The first name of `accounts` that exists wins, in list order.
  for (const QString& name : accounts) {
    account = ::getpwnam(name.toLocal8Bit().constData());
    if (account) break;
  }
  if (!account && !accountToCreate.isEmpty()) {
    const QByteArray name = accountToCreate.toLocal8Bit();
    // useradd runs only when the account is still missing. It makes a system account with no home
    // folder and a non-login shell; a timeout or nonzero exit returns the reason.
    if (!::getpwnam(name.constData())) {
      QProcess useradd;
      useradd.start(QStringLiteral("useradd"), {"--system", "--no-create-home", "--shell",
                                                "/usr/sbin/nologin", accountToCreate});
      if (!useradd.waitForFinished(30000) || useradd.exitCode() != 0)
        return QStringLiteral("cannot create the test account ") + accountToCreate;
    }
    // The account is looked up again after useradd so that `account` points at the new entry.
    account = ::getpwnam(name.constData());
  }
  if (!account)
    return QStringLiteral("no account to run the server as (") + accounts.join(", ") +
           QLatin1Char(')');
  FUid = account->pw_uid;
  FGid = account->pw_gid;
  FAccount = QString::fromLocal8Bit(account->pw_name);
  // The server runs as this account and writes its data, socket and log into the folder, so the
  // folder must belong to that account.
  if (!HandToAccount(FFolder.path()))
    return QStringLiteral("cannot hand the temporary folder to the server account");
  return {};
}

bool TThrowAwayServer::HandToAccount(const QString& path) const {
  // When the user is not switched this does nothing and returns true.
  return !FSwitchUser || ::chown(QFile::encodeName(path).constData(), FUid, FGid) == 0;
}

void TThrowAwayServer::StartAsAccount(QProcess& process, const QString& program,
                                      const QStringList& arguments) const {
  // The values are copied into locals so that the modifier, which runs in the forked child before
  // exec, captures plain values rather than this object.
  const bool switchUser = FSwitchUser;
  const uid_t uid = FUid;
  const gid_t gid = FGid;
  const int stopSignal = FStopSignal;
  process.setChildProcessModifier([switchUser, uid, gid, stopSignal] {
    if (switchUser) {
      // Groups are dropped first and the gid is set before the uid, because after setuid the
      // process can no longer change its gid. Any failure ends the child with code 127 before the
      // program runs.
      if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(127);
    }
    // The server stops when the test process dies without stopping it.
    ::prctl(PR_SET_PDEATHSIG, stopSignal);
  });
  // Relative paths in the program's arguments resolve inside the temporary folder.
  process.setWorkingDirectory(FFolder.path());
  process.start(program, arguments);
}

void TThrowAwayServer::RunAsAccount(const QString& program, const QStringList& arguments,
                                    int timeoutMs) const {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  StartAsAccount(process, program, arguments);
  // A timeout, a crash or a nonzero exit all throw. The message starts with the program's base
  // name, e.g. "/a/b/tool" gives "tool failed: " followed by the merged output.
  if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0)
    throw std::runtime_error((program.section(QLatin1Char('/'), -1) + QStringLiteral(" failed: ") +
                              QString::fromLocal8Bit(process.readAll()))
                                 .toStdString());
}

QString TThrowAwayServer::Launch(const QString& program,
                                 const std::function<QStringList(int port)>& arguments) {
  const QString name = program.section(QLatin1Char('/'), -1);
  // Both channels append to one file, so output from earlier attempts stays in it; that is why
  // each attempt records the log's size first.
  FProcess.setStandardOutputFile(Path(QStringLiteral("server.log")), QIODevice::Append);
  FProcess.setStandardErrorFile(Path(QStringLiteral("server.log")), QIODevice::Append);
  // Another process (a developer's test run beside this one) may take the
  // free port before the server binds it: then a new port is tried.
  for (int attempt = 1;; ++attempt) {
    // Only the log text written after this point is searched for the port clash.
    const qsizetype logBefore = Log().size();
    FPort = sshtest::FreeLoopbackPort();
    StartAsAccount(FProcess, program, arguments(FPort));
    if (!FProcess.waitForStarted(10000)) return name + QStringLiteral(" does not start");
    // Ready means an administrator connection opened; WaitUntilReady returns false when the
    // process has exited or the wait runs out.
    if (WaitUntilReady()) return {};
    const QString log = Log();
    Stop();
    // At most three attempts in all. A retry happens only when the server has exited and the log
    // written during this attempt says the address was already in use; any other failure returns
    // the whole log.
    if (attempt < 3 && FProcess.state() == QProcess::NotRunning &&
        log.mid(logBefore).contains(QLatin1String("already in use")))
      continue;
    return name + QStringLiteral(" does not accept connections: ") + log;
  }
}

bool TThrowAwayServer::WaitUntilReady() {
  // Up to 600 tries 100 ms apart, so about a minute plus the time spent connecting; it gives up at
  // once when the server process is no longer running.
  for (int attempt = 0; attempt < 600; ++attempt) {
    if (FProcess.state() != QProcess::Running) return false;
    try {
      // The work does nothing: only whether the connection opens matters, and a failed open
      // throws.
      WithAdminConnection(QString(), [](QSqlDatabase&) {});
      return true;
    } catch (const std::exception&) {
      QThread::msleep(100);
    }
  }
  return false;
}

void TThrowAwayServer::Stop() {
  if (FProcess.state() == QProcess::NotRunning) return;
  ::kill(pid_t(FProcess.processId()), FStopSignal);
  if (!FProcess.waitForFinished(60000)) {
    FProcess.kill();
    FProcess.waitForFinished(5000);
  }
}

QString TThrowAwayServer::Log() const {
  QFile file(Path(QStringLiteral("server.log")));
  // Before the server has written anything there is no file, and the result is empty text.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

void TThrowAwayServer::WithAdminConnection(const QString& database,
                                           const std::function<void(QSqlDatabase&)>& work) const {
  const QString name = NextConnectionName();
  bool failed = false;
  QString error;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(FDriver, name);
    ConfigureAdmin(db, database);
    if (db.open()) {
      try {
        work(db);
      } catch (const std::exception& e) {
        failed = true;
        error = QString::fromUtf8(e.what());
      }
      db.close();
    } else {
      failed = true;
      error = db.lastError().text();
    }
  }
  QSqlDatabase::removeDatabase(name);
  if (failed) throw std::runtime_error(error.toStdString());
}

void TThrowAwayServer::Exec(const QString& sql, const QString& database) const {
  WithAdminConnection(database, [&sql](QSqlDatabase& db) {
    QSqlQuery query(db);
    bool ok = query.exec(sql);
    // The results of the later statements of a script (and their errors).
    while (ok && query.nextResult()) {
    }
    ok = ok && !query.lastError().isValid();
    if (!ok)
      throw std::runtime_error(
          (sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
  });
}

QStringList TThrowAwayServer::Column(const QString& sql, const QString& database) const {
  QStringList values;
  WithAdminConnection(database, [&sql, &values](QSqlDatabase& db) {
    QSqlQuery query(db);
    // Only the first column is collected; a NULL or any other value goes through
    // QVariant::toString.
    if (!query.exec(sql))
      throw std::runtime_error(
          (sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
    while (query.next()) values.append(query.value(0).toString());
  });
  return values;
}

}  // namespace testsupport
