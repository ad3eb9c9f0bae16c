/*
 * Sets up a disposable PostgreSQL cluster for tests. Start finds the newest installed server
 * programs and checks for the Qt driver. It prepares the server's account, has initdb build the
 * cluster under the temporary folder, and launches postgres on loopback. Any failure comes back as
 * a text rather than an exception, so callers can skip. ConfigureAdmin supplies the admin login
 * for the base class's own connections.
 */
#include "pg_test_server.h"

#include <signal.h>

#include <QDir>
#include <QFile>
#include <algorithm>

namespace pgtest {

namespace {

// The newest installed server version's programs (Debian keeps them per version).
QString FindBinDir() {
  const QDir root(QStringLiteral("/usr/lib/postgresql"));
  QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  // Numeric and newest first: "9.6", "16" and "15" sort as 16, 15, 9.6, where a text sort would
  // put 9.6 first.
  std::sort(versions.begin(), versions.end(),
            [](const QString& a, const QString& b) { return a.toDouble() > b.toDouble(); });
  for (const QString& version : versions) {
    const QString bin = root.filePath(version + QStringLiteral("/bin"));
    // A version folder without a postgres program is passed over for the next older one. When none
    // has it, the empty result makes Start report the server as not installed.
    if (QFile::exists(bin + QStringLiteral("/postgres"))) return bin;
  }
  return {};
}

}  // namespace

// SIGINT: fast shutdown (sessions are ended, the cluster is left clean).
TPgTestServer::TPgTestServer() : TThrowAwayServer(QStringLiteral("QPSQL"), SIGINT) {}

void TPgTestServer::ConfigureAdmin(QSqlDatabase& db, const QString& database) const {
  db.setHostName(QStringLiteral("127.0.0.1"));
  db.setPort(Port());
  db.setDatabaseName(database.isEmpty() ? QStringLiteral("postgres") : database);
  db.setUserName(kAdmin);
  db.setPassword(kAdminPassword);
}

QString TPgTestServer::Start(const QString& timeZone) {
  const QString bin = FindBinDir();
  if (bin.isEmpty())
    return QStringLiteral("PostgreSQL (Debian package postgresql) is not installed");
  if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
    return QStringLiteral("Qt's QPSQL driver (Debian package libqt6sql6-psql) is not installed");
  if (const QString reason =
          PrepareAccount({QStringLiteral("postgres")}, QStringLiteral("tarvelo_pg"));
      !reason.isEmpty())
    return reason;
  const QString passwordFile = Path(QStringLiteral("admin_password"));
  {
    QFile file(passwordFile);
    if (!file.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write the password file");
    file.write(kAdminPassword.toUtf8() + '\n');
  }
  if (!HandToAccount(passwordFile))
    return QStringLiteral("cannot hand the password file to the server account");
  const QString data = Path(QStringLiteral("data"));
  try {
    // initdb reads the superuser password from the file, keeping it off the command line.
    // scram-sha-256 then makes every connection log in with it.
    RunAsAccount(bin + QStringLiteral("/initdb"),
                 {"-D", data, "-U", kAdmin, "--pwfile=" + passwordFile, "-A", "scram-sha-256", "-E",
                  "UTF8", "--locale=C", "--no-sync", "--no-instructions"});
  } catch (const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
  }
  QFile::remove(passwordFile);
  // The fsync, synchronous_commit and full_page_writes settings give up crash safety for speed,
  // which a cluster thrown away after the tests does not need.
  return Launch(bin + QStringLiteral("/postgres"), [&](int port) {
    return QStringList{"-D", data,
                       "-p", QString::number(port),
                       "-c", "listen_addresses=127.0.0.1",
                       "-c", "unix_socket_directories=" + FFolder.path(),
                       "-c", "fsync=off",
                       "-c", "synchronous_commit=off",
                       "-c", "full_page_writes=off",
                       "-c", "TimeZone=" + timeZone,
                       "-c", "log_min_messages=warning"};
  });
}

}  // namespace pgtest
