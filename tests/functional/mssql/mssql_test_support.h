#pragma once
// The SQL Server kind end to end: the TDS test server (a SQL Server stand-in on
// loopback) read through the real client stack, by the product's own classes and
// by the built tarvelo binary run from the command line.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>

#include "export_sessions.h"
#include "qt_test_support.h"
#include "tds_test_server.h"

// QString texts in failure messages.
inline std::ostream& operator<<(std::ostream& out, const QString& text) {
  return out << text.toStdString();
}

namespace mssqltest {

using testsupport::ExpectAllTypesSheet;
using testsupport::ExpectedCell;
using testsupport::NumberCell;
using testsupport::QuerySession;
using testsupport::ReadText;
using testsupport::RunTarvelo;
using testsupport::SheetCells;
using testsupport::SheetNamesOf;
using testsupport::TableSession;
using testsupport::TableSetSession;
using testsupport::TableSetToFilesSession;
using testsupport::TIniLines;
using testsupport::TRunResult;
using testsupport::WriteSession;

// The shop fixture plus the schema "history" with two order tables of one
// structure (one of them with a blank in its name), for the table-set exports.
// `extra` keys are merged into the fixture's top level.
QString ExportFixture(const QJsonObject& extra = {});

// The connection arguments of a command-line logon with SQL Server
// authentication, after dbtype=mssql.
QStringList LogonArguments(const testsupport::TdsTestServer& server,
                           const QString& password = QString());

// A "SourceDB" section that logs on to the server (the password stored as the
// program stores it).
void WriteSourceDB(const QString& file, const testsupport::TdsTestServer& server,
                   const QString& password = QString());

// One TDS test server for all tests of a suite, with a temporary folder; the
// statement log is emptied before each test.
class ServerSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  static testsupport::TdsTestServer& Server() { return *FServer; }
  // The logon of the export suite (testsupport::TExportSuite).
  static QStringList LogonArgumentsOfKind() { return LogonArguments(Server()); }
  static void StoreLogon(const QString& session) { WriteSourceDB(session, Server()); }
  static QString Password() { return Server().password(); }
  static QString Path(const QString& name) { return FFolder->file(name); }

 private:
  static inline std::unique_ptr<testsupport::TdsTestServer> FServer;
  static inline std::unique_ptr<testsupport::TempFolder> FFolder;
};

}  // namespace mssqltest
