#pragma once
// The PostgreSQL kind end to end against a real server (pg_test_server.h): the
// shop fixture, logons by the product's own classes and by the built tarvelo
// binary from the command line.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>

#include "export_sessions.h"
#include "pg_test_server.h"
#include "qt_test_support.h"

inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
inline std::ostream& operator<<(std::ostream& out, const QString& text) {
  return out << text.toStdString();
}

class TDBObjectFactory;

namespace pgtest {

using namespace testsupport;

// The login role that owns the fixture and the database it lives in. The
// password holds a quote and blanks, which the connection must pass intact.
inline const QString kUser = QStringLiteral("tarvelo_user");
inline const QString kPassword = QStringLiteral("Us'er Pw 4f7k");
inline const QString kDatabase = QStringLiteral("shop");
// The server's time zone: offsets of timestamptz values in the session.
inline const QString kTimeZone = QStringLiteral("America/Los_Angeles");

// The command-line connection arguments, after dbtype=postgres.
QStringList LogonArguments(int port, const QString& password = kPassword,
                           const QString& database = kDatabase);
// The name=value list of the product's LogonFromParams.
QStringList LogonParams(int port, const QString& password = kPassword);
// A "SourceDB" section that logs on to the server (the password stored as the
// program stores it; empty: no password stored).
void WriteSourceDB(const QString& file, int port, const QString& password = kPassword);

// One server for all tests of a suite, with the shop fixture and a temporary
// folder. Tests skip (with the reason) when no server can run here.
class ServerSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  static TPgTestServer& Server() { return *FServer; }
  static int Port() { return FServer->Port(); }
  // The logon of the export suite (TExportSuite).
  static QStringList LogonArgumentsOfKind() { return LogonArguments(Port()); }
  static void StoreLogon(const QString& session) { WriteSourceDB(session, Port()); }
  static QString Password() { return kPassword; }
  static QString Path(const QString& name) { return FFolder->file(name); }
  // A database object factory of the kind, logged on to the shop database.
  static std::unique_ptr<TDBObjectFactory> LoggedOnFactory();

 private:
  static inline std::unique_ptr<TPgTestServer> FServer;
  static inline std::unique_ptr<TempFolder> FFolder;
  static inline QString FSkipReason;
};

}  // namespace pgtest
