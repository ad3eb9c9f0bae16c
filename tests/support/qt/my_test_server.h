#pragma once
// A real MariaDB server for the MariaDB/MySQL tests (throwaway_server.h): a
// data folder made by mariadb-install-db in a temporary folder, run by
// `mariadbd` on a free loopback port (127.0.0.1 only) with its socket in the
// same folder; the administrator is the server's "root" account, through the
// socket. Under root both programs run as the system account "mysql" (created
// by Debian's mariadb-server package). Start returns the reason when the
// server cannot run here, so tests can skip.
#include "throwaway_server.h"

namespace mytest {

class TMyTestServer : public testsupport::TThrowAwayServer {
 public:
  TMyTestServer();

  // Empty on success, else why the server cannot run. With `tls` the server
  // offers TLS with a self-signed certificate made by the openssl program.
  QString Start(bool tls = false);

 protected:
  void ConfigureAdmin(QSqlDatabase& db, const QString& database) const override;

 private:
  QString Socket() const { return Path(QStringLiteral("mysqld.sock")); }
};

}  // namespace mytest
