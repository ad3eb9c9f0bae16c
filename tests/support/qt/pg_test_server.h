#pragma once
// A real PostgreSQL server for the PostgreSQL tests (throwaway_server.h): a
// cluster made by initdb in a temporary folder, run by `postgres` on a free
// loopback port (127.0.0.1 only, its socket in the same folder), with password
// (SCRAM) logins for every connection. Under root it runs as the system
// account "postgres" (created by Debian's postgresql package), or as the test
// account "tarvelo_pg" when that is missing. Start returns the reason when the
// server cannot run here, so tests can skip.
#include "throwaway_server.h"

namespace pgtest {

// The superuser the cluster is made with.
inline const QString kAdmin = QStringLiteral("tarvelo_admin");
inline const QString kAdminPassword = QStringLiteral("Admin-Pg-9x2q");

class TPgTestServer : public testsupport::TThrowAwayServer {
 public:
  TPgTestServer();

  // Empty on success, else why the server cannot run. `timeZone` is the
  // server's (and so every session's) time zone.
  QString Start(const QString& timeZone = QStringLiteral("UTC"));

 protected:
  // Without a database: "postgres".
  void ConfigureAdmin(QSqlDatabase& db, const QString& database) const override;
};

}  // namespace pgtest
