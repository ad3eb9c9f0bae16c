#include "my_test_server.h"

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

namespace mytest {

namespace {

const char* kInstall = "/usr/bin/mariadb-install-db";
const char* kServer = "/usr/sbin/mariadbd";

QString NextConnectionName() {
  static std::atomic<int> counter{0};
  return QStringLiteral("my-test-admin-%1").arg(++counter);
}

// Runs `work` on an open root connection through the server's socket.
template <class Work>
void WithAdminConnection(const QString& socket, const QString& database, Work work) {
  const QString name = NextConnectionName();
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
    db.setUserName(QStringLiteral("root"));
    db.setDatabaseName(database);
    db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + socket);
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

TMyTestServer::~TMyTestServer() {
  Stop();
}

QString TMyTestServer::Socket() const {
  return FFolder.filePath(QStringLiteral("mysqld.sock"));
}

QString TMyTestServer::PrepareAccount() {
  if (::geteuid() != 0) {
    FSwitchUser = false;
    const passwd* self = ::getpwuid(::geteuid());
    FAccount = self ? QString::fromLocal8Bit(self->pw_name) : QString();
    return {};
  }
  FSwitchUser = true;
  const passwd* account = ::getpwnam("mysql");
  if (!account) return QStringLiteral("no account \"mysql\" to run the server as");
  FUid = account->pw_uid;
  FGid = account->pw_gid;
  FAccount = QStringLiteral("mysql");
  return {};
}

void TMyTestServer::StartAsAccount(QProcess& process, const QString& program,
                                   const QStringList& arguments) const {
  const bool switchUser = FSwitchUser;
  const uid_t uid = FUid;
  const gid_t gid = FGid;
  process.setChildProcessModifier([switchUser, uid, gid] {
    if (switchUser) {
      if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(127);
    }
    // The server stops when the test process dies without stopping it.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  });
  process.setWorkingDirectory(FFolder.path());
  process.start(program, arguments);
}

QString TMyTestServer::Start(bool tls) {
  if (!QFile::exists(QLatin1String(kServer)) || !QFile::exists(QLatin1String(kInstall)))
    return QStringLiteral("MariaDB (Debian package mariadb-server) is not installed");
  if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QMYSQL")))
    return QStringLiteral("Qt's QMYSQL driver (Debian package libqt6sql6-mysql) is not installed");
  if (const QString reason = PrepareAccount(); !reason.isEmpty()) return reason;
  if (!FFolder.isValid()) return QStringLiteral("no temporary folder");
  const QByteArray folder = QFile::encodeName(FFolder.path());
  if (FSwitchUser && ::chown(folder.constData(), FUid, FGid) != 0)
    return QStringLiteral("cannot hand the temporary folder to the server account");
  const QString data = FFolder.filePath(QStringLiteral("data"));
  {
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    StartAsAccount(
        install, QLatin1String(kInstall),
        {"--no-defaults", "--datadir=" + data, "--user=" + FAccount,
         "--auth-root-authentication-method=normal", "--skip-test-db", "--skip-name-resolve"});
    if (!install.waitForFinished(180000) || install.exitStatus() != QProcess::NormalExit ||
        install.exitCode() != 0)
      return QStringLiteral("mariadb-install-db failed: ") +
             QString::fromLocal8Bit(install.readAll());
  }
  QStringList tlsArguments;
  if (tls) {
    const QString key = FFolder.filePath(QStringLiteral("key.pem"));
    const QString cert = FFolder.filePath(QStringLiteral("cert.pem"));
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                   "-days", "2", "-subj", "/CN=tarvelo-test"});
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
      return QStringLiteral("no certificate for TLS (the openssl program): ") +
             QString::fromLocal8Bit(openssl.readAll());
    // Readable by the server's account; the key is a throw-away one.
    QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    tlsArguments = {"--ssl-cert=" + cert, "--ssl-key=" + key};
  }
  FPort = sshtest::FreeLoopbackPort();
  StartAsAccount(
      FProcess, QLatin1String(kServer),
      QStringList{"--no-defaults", "--datadir=" + data, "--socket=" + Socket(),
                  "--port=" + QString::number(FPort), "--bind-address=127.0.0.1",
                  "--pid-file=" + FFolder.filePath(QStringLiteral("mysqld.pid")),
                  "--log-error=" + FFolder.filePath(QStringLiteral("server.log")), "--skip-log-bin",
                  "--skip-name-resolve", "--innodb-flush-log-at-trx-commit=0",
                  "--innodb-buffer-pool-size=32M", "--default-time-zone=+02:00"} +
          tlsArguments);
  if (!FProcess.waitForStarted(10000)) return QStringLiteral("mariadbd does not start");
  if (!WaitUntilReady()) {
    const QString log = Log();
    Stop();
    return QStringLiteral("mariadbd does not accept connections: ") + log;
  }
  return {};
}

bool TMyTestServer::WaitUntilReady() {
  for (int attempt = 0; attempt < 600; ++attempt) {
    if (FProcess.state() != QProcess::Running) return false;
    try {
      WithAdminConnection(Socket(), QString(), [](QSqlDatabase&) {});
      return true;
    } catch (const std::exception&) {
      QThread::msleep(100);
    }
  }
  return false;
}

void TMyTestServer::Stop() {
  if (FProcess.state() == QProcess::NotRunning) return;
  ::kill(pid_t(FProcess.processId()), SIGTERM);
  if (!FProcess.waitForFinished(60000)) {
    FProcess.kill();
    FProcess.waitForFinished(5000);
  }
}

QString TMyTestServer::Log() const {
  QFile file(FFolder.filePath(QStringLiteral("server.log")));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

void TMyTestServer::Exec(const QString& sql, const QString& database) const {
  WithAdminConnection(Socket(), database, [&sql](QSqlDatabase& db) {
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

QStringList TMyTestServer::Column(const QString& sql, const QString& database) const {
  QStringList values;
  WithAdminConnection(Socket(), database, [&sql, &values](QSqlDatabase& db) {
    QSqlQuery query(db);
    if (!query.exec(sql))
      throw std::runtime_error(
          (sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
    while (query.next()) values.append(query.value(0).toString());
  });
  return values;
}

}  // namespace mytest
