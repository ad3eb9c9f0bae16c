#include "my_test_server.h"

#include <signal.h>

#include <QDir>
#include <QFile>

namespace mytest {

namespace {

const char* kInstall = "/usr/bin/mariadb-install-db";
const char* kServer = "/usr/sbin/mariadbd";

}  // namespace

TMyTestServer::TMyTestServer() : TThrowAwayServer(QStringLiteral("QMYSQL"), SIGTERM) {}

void TMyTestServer::ConfigureAdmin(QSqlDatabase& db, const QString& database) const {
  db.setUserName(QStringLiteral("root"));
  db.setDatabaseName(database);
  db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + Socket());
}

QString TMyTestServer::Start(bool tls) {
  if (!QFile::exists(QLatin1String(kServer)) || !QFile::exists(QLatin1String(kInstall)))
    return QStringLiteral("MariaDB (Debian package mariadb-server) is not installed");
  if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QMYSQL")))
    return QStringLiteral("Qt's QMYSQL driver (Debian package libqt6sql6-mysql) is not installed");
  if (const QString reason = PrepareAccount({QStringLiteral("mysql")}); !reason.isEmpty())
    return reason;
  const QString data = Path(QStringLiteral("data"));
  // Temporary tables in a folder of this server's own: the names the server
  // gives them hold its process id, which a server in another process
  // namespace sharing /tmp may have too.
  const QString tmp = Path(QStringLiteral("tmp"));
  if (!QDir().mkpath(tmp) || !HandToAccount(tmp))
    return QStringLiteral("cannot make the server's temporary folder");
  try {
    // The program already runs as the server's account: without --user the
    // script leaves the system's files alone (with it, it sets the owner of
    // the PAM plugin's helper, which only root may, and which the tests'
    // password logins do not need).
    RunAsAccount(QLatin1String(kInstall), {"--no-defaults", "--datadir=" + data, "--tmpdir=" + tmp,
                                           "--auth-root-authentication-method=normal",
                                           "--skip-test-db", "--skip-name-resolve"});
  } catch (const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
  }
  QStringList tlsArguments;
  if (tls) {
    const QString key = Path(QStringLiteral("key.pem"));
    const QString cert = Path(QStringLiteral("cert.pem"));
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
  return Launch(QLatin1String(kServer), [&](int port) {
    return QStringList{"--no-defaults",
                       "--datadir=" + data,
                       "--tmpdir=" + tmp,
                       "--socket=" + Socket(),
                       "--port=" + QString::number(port),
                       "--bind-address=127.0.0.1",
                       "--pid-file=" + Path(QStringLiteral("mysqld.pid")),
                       "--log-error=" + Path(QStringLiteral("server.log")),
                       "--skip-log-bin",
                       "--skip-name-resolve",
                       "--innodb-flush-log-at-trx-commit=0",
                       "--innodb-buffer-pool-size=32M",
                       "--default-time-zone=+02:00"} +
           tlsArguments;
  });
}

}  // namespace mytest
