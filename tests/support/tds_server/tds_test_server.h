#pragma once
// Runs the TDS test server (tds_server.py beside this file) for one test: a SQL
// Server stand-in on a free loopback port that answers from a JSON fixture, so the
// real client stack (QODBC, unixODBC, FreeTDS) can be exercised. Construction
// starts the server and waits for its port; destruction stops it (it also stops by
// itself when the test process ends). Throws std::runtime_error with the server's
// own output when it cannot start.
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

class TdsTestServer {
 public:
  struct Options {
    // How rows holding NULLs are sent: "auto" (NBCROW), "row" or "nbcrow" (every row).
    QString null_encoding = "auto";
  };

  // fixture: the fixture's JSON text, or the path of a fixture file.
  explicit TdsTestServer(const QString& fixture, const Options& options);
  explicit TdsTestServer(const QString& fixture) : TdsTestServer(fixture, Options()) {}
  ~TdsTestServer();
  TdsTestServer(const TdsTestServer&) = delete;
  TdsTestServer& operator=(const TdsTestServer&) = delete;

  // Path of a committed fixture under tests/support/tds_server/fixtures.
  static QString FixturePath(const QString& name);
  // The FreeTDS ODBC driver library, or its registered name "FreeTDS" when the
  // library is not where Debian puts it.
  static QString FreeTdsDriver();

  int port() const { return port_; }
  // First login of the fixture, and its default database.
  QString user() const { return user_; }
  QString password() const { return password_; }
  QString database() const { return database_; }
  // DRIVER/SERVER/PORT/DATABASE/TDS_Version for QODBC; user and password go
  // through QSqlDatabase's own fields.
  QString OdbcConnectionString() const;

  // Everything the server logged, oldest first: objects with "kind" ("login",
  // "batch", "rpc", "attention", "transaction") and, for batches and RPCs, "text".
  QJsonArray LogEntries() const;
  // The SQL texts of batches and RPCs, in arrival order.
  QStringList Statements() const;
  void ClearLog();

 private:
  QTemporaryDir dir_;
  QProcess process_;
  int port_ = 0;
  QString user_;
  QString password_;
  QString database_;
};

}  // namespace testsupport
