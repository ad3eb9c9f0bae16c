#include "pg_test_server.h"

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <stdexcept>

#include "socket_helpers.h"

namespace pgtest {

namespace {

const char* kAccount = "postgres";
const char* kTestAccount = "tarvelo_pg";

// The newest installed server version's programs (Debian keeps them per version).
QString FindBinDir() {
  const QDir root(QStringLiteral("/usr/lib/postgresql"));
  QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  std::sort(versions.begin(), versions.end(),
            [](const QString& a, const QString& b) { return a.toDouble() > b.toDouble(); });
  for (const QString& version : versions) {
    const QString bin = root.filePath(version + QStringLiteral("/bin"));
    if (QFile::exists(bin + QStringLiteral("/postgres"))) return bin;
  }
  return {};
}

QString NextConnectionName() {
  static std::atomic<int> counter{0};
  return QStringLiteral("pg-test-admin-%1").arg(++counter);
}

// Runs `work` on an open superuser connection to `database`.
template <class Work>
void WithAdminConnection(int port, const QString& database, Work work) {
  const QString name = NextConnectionName();
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(QStringLiteral("127.0.0.1"));
    db.setPort(port);
    db.setDatabaseName(database);
    db.setUserName(kAdmin);
    db.setPassword(kAdminPassword);
    if (!db.open()) {
      const QString error = db.lastError().text();
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(name);
      throw std::runtime_error(error.toStdString());
    }
    try {
      work(db);
    } catch (...) {
      db.close();
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(name);
      throw;
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
}

}  // namespace

TPgTestServer::~TPgTestServer() {
  Stop();
}

QString TPgTestServer::PrepareAccount() {
  if (::geteuid() != 0) {
    FSwitchUser = false;
    return {};
  }
  FSwitchUser = true;
  const passwd* account = ::getpwnam(kAccount);
  if (!account) {
    if (!::getpwnam(kTestAccount)) {
      QProcess useradd;
      useradd.start(QStringLiteral("useradd"),
                    {"--system", "--no-create-home", "--shell", "/usr/sbin/nologin", kTestAccount});
      if (!useradd.waitForFinished(30000) || useradd.exitCode() != 0)
        return QStringLiteral("cannot create the test account ") + kTestAccount;
    }
    account = ::getpwnam(kTestAccount);
    if (!account) return QStringLiteral("no account to run the server as");
  }
  FUid = account->pw_uid;
  FGid = account->pw_gid;
  return {};
}

void TPgTestServer::StartAsAccount(QProcess& process, const QString& program,
                                   const QStringList& arguments) const {
  const bool switchUser = FSwitchUser;
  const uid_t uid = FUid;
  const gid_t gid = FGid;
  process.setChildProcessModifier([switchUser, uid, gid] {
    if (switchUser) {
      if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(127);
    }
    // Fast shutdown when the test process dies without stopping the server.
    ::prctl(PR_SET_PDEATHSIG, SIGINT);
  });
  process.setWorkingDirectory(FFolder.path());
  process.start(FBinDir + QLatin1Char('/') + program, arguments);
}

void TPgTestServer::RunAsAccount(const QString& program, const QStringList& arguments) const {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  StartAsAccount(process, program, arguments);
  if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0)
    throw std::runtime_error(
        (program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAll()))
            .toStdString());
}

QString TPgTestServer::Start(const QString& timeZone) {
  FBinDir = FindBinDir();
  if (FBinDir.isEmpty())
    return QStringLiteral("PostgreSQL (Debian package postgresql) is not installed");
  if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
    return QStringLiteral("Qt's QPSQL driver (Debian package libqt6sql6-psql) is not installed");
  if (const QString reason = PrepareAccount(); !reason.isEmpty()) return reason;
  if (!FFolder.isValid()) return QStringLiteral("no temporary folder");
  const QByteArray folder = QFile::encodeName(FFolder.path());
  if (FSwitchUser && ::chown(folder.constData(), FUid, FGid) != 0)
    return QStringLiteral("cannot hand the temporary folder to the server account");
  const QString passwordFile = FFolder.filePath(QStringLiteral("admin_password"));
  {
    QFile file(passwordFile);
    if (!file.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write the password file");
    file.write(kAdminPassword.toUtf8() + '\n');
  }
  if (FSwitchUser && ::chown(QFile::encodeName(passwordFile).constData(), FUid, FGid) != 0)
    return QStringLiteral("cannot hand the password file to the server account");
  const QString data = FFolder.filePath(QStringLiteral("data"));
  try {
    RunAsAccount(QStringLiteral("initdb"),
                 {"-D", data, "-U", kAdmin, "--pwfile=" + passwordFile, "-A", "scram-sha-256", "-E",
                  "UTF8", "--locale=C", "--no-sync", "--no-instructions"});
  } catch (const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
  }
  QFile::remove(passwordFile);
  FPort = sshtest::FreeLoopbackPort();
  FProcess.setStandardOutputFile(FFolder.filePath(QStringLiteral("server.log")));
  FProcess.setStandardErrorFile(FFolder.filePath(QStringLiteral("server.log")), QIODevice::Append);
  StartAsAccount(FProcess, QStringLiteral("postgres"),
                 {"-D", data, "-p", QString::number(FPort), "-c", "listen_addresses=127.0.0.1",
                  "-c", "unix_socket_directories=" + FFolder.path(), "-c", "fsync=off", "-c",
                  "synchronous_commit=off", "-c", "full_page_writes=off", "-c",
                  "TimeZone=" + timeZone, "-c", "log_min_messages=warning"});
  if (!FProcess.waitForStarted(10000)) return QStringLiteral("postgres does not start");
  if (!WaitUntilReady()) {
    const QString log = Log();
    Stop();
    return QStringLiteral("postgres does not accept connections: ") + log;
  }
  return {};
}

bool TPgTestServer::WaitUntilReady() {
  for (int attempt = 0; attempt < 300; ++attempt) {
    if (FProcess.state() != QProcess::Running) return false;
    try {
      WithAdminConnection(FPort, QStringLiteral("postgres"), [](QSqlDatabase&) {});
      return true;
    } catch (const std::exception&) {
      QThread::msleep(100);
    }
  }
  return false;
}

void TPgTestServer::Stop() {
  if (FProcess.state() == QProcess::NotRunning) return;
  // SIGINT: fast shutdown (sessions are ended, the cluster is left clean).
  ::kill(pid_t(FProcess.processId()), SIGINT);
  if (!FProcess.waitForFinished(30000)) {
    FProcess.kill();
    FProcess.waitForFinished(5000);
  }
}

QString TPgTestServer::Log() const {
  QFile file(FFolder.filePath(QStringLiteral("server.log")));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

void TPgTestServer::Exec(const QString& sql, const QString& database) const {
  WithAdminConnection(FPort, database, [&sql](QSqlDatabase& db) {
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

QStringList TPgTestServer::Column(const QString& sql, const QString& database) const {
  QStringList values;
  WithAdminConnection(FPort, database, [&sql, &values](QSqlDatabase& db) {
    QSqlQuery query(db);
    if (!query.exec(sql))
      throw std::runtime_error(
          (sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
    while (query.next()) values.append(query.value(0).toString());
  });
  return values;
}

}  // namespace pgtest
