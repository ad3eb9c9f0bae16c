#pragma once
// The MariaDB/MySQL kind end to end against a real server (my_test_server.h):
// the shop fixture, logons by the product's own classes and by the built
// tarvelo binary from the command line.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>

#include "export_sessions.h"
#include "my_test_server.h"
#include "qt_test_support.h"

inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
inline std::ostream& operator<<(std::ostream& out, const QString& text) {
  return out << text.toStdString();
}

class TDBObjectFactory;

namespace mytest {

using namespace testsupport;

// The account that owns the fixture. The password holds a quote, a backslash
// and blanks, which the connection must pass intact.
inline const QString kUser = QStringLiteral("tarvelo_user");
inline const QString kPassword = QStringLiteral("Us'er\\ Pw 4f7k");
inline const QString kDatabase = QStringLiteral("shop");

// The command-line connection arguments, after dbtype=mysql.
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

  static TMyTestServer& Server() { return *FServer; }
  static int Port() { return FServer->Port(); }
  // The logon of the export suite (TExportSuite).
  static QStringList LogonArgumentsOfKind() { return LogonArguments(Port()); }
  static void StoreLogon(const QString& session) { WriteSourceDB(session, Port()); }
  static QString Password() { return kPassword; }
  static QString Path(const QString& name) { return FFolder->file(name); }
  // A database object factory of the kind, logged on to the shop database.
  static std::unique_ptr<TDBObjectFactory> LoggedOnFactory();

 private:
  static inline std::unique_ptr<TMyTestServer> FServer;
  static inline std::unique_ptr<TempFolder> FFolder;
  static inline QString FSkipReason;
};

}  // namespace mytest
