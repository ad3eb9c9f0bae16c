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

#include "qt_test_support.h"
#include "tds_test_server.h"

inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
// QString texts in failure messages.
inline std::ostream& operator<<(std::ostream& out, const QString& text) {
  return out << text.toStdString();
}

namespace mssqltest {

using TIniLines = QList<QPair<QString, QString>>;

// The shop fixture plus the schema "history" with two order tables of one
// structure (one of them with a blank in its name), for the table-set exports.
// `extra` keys are merged into the fixture's top level.
QString ExportFixture(const QJsonObject& extra = {});

// The connection arguments of a command-line logon with SQL Server
// authentication, after dbtype=mssql.
QStringList LogonArguments(const testsupport::TdsTestServer& server,
                           const QString& password = QString());

// Session files: an "Unload" section with the lines given; WriteSourceDB adds a
// "SourceDB" section that logs on to the server (the password stored as the
// program stores it).
void WriteSession(const QString& file, const TIniLines& unload);
void WriteSourceDB(const QString& file, const testsupport::TdsTestServer& server,
                   const QString& password = QString());

// The "Unload" lines of the four kinds of export. A workbook name ending in
// ".xls" gives an xls file, ".xlsx" an xlsx file.
TIniLines TableSession(const QString& schema, const QString& table, const QString& workbook,
                       const QString& sheet);
TIniLines QuerySession(const QString& sql, const QString& workbook, const QString& sheet);
TIniLines TableSetSession(const QString& schema, const QString& items, const QString& workbook,
                          const QString& sheet);
TIniLines TableSetToFilesSession(const QString& schema, const QString& items, const QString& folder,
                                 const QString& extension);

struct TRunResult {
  int ExitCode = -1;
  QString StdErr;
};
// Runs the built tarvelo binary with the arguments; it shares the test's private
// HOME, so it reads the same config.ini and data folder.
TRunResult RunTarvelo(const QStringList& arguments);

// The cells of a sheet as the real readers see them: "~" for an empty cell,
// "#" + the number (as QString::number(..., 'g', 17)) for a number, else the text.
QList<QStringList> SheetCells(const QString& workbook, const QString& sheet);
QStringList SheetNamesOf(const QString& workbook);
// "#" + the number a text stands for, as SheetCells writes it, after rounding
// to the significant digits a format keeps (xlsx files hold 15).
QString NumberCell(const QString& text, int significantDigits = 17);

QString ReadText(const QString& file);

// One TDS test server for all tests of a suite, with a temporary folder; the
// statement log is emptied before each test.
class ServerSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  static testsupport::TdsTestServer& Server() { return *FServer; }
  static QString Path(const QString& name) { return FFolder->file(name); }

 private:
  static inline std::unique_ptr<testsupport::TdsTestServer> FServer;
  static inline std::unique_ptr<testsupport::TempFolder> FFolder;
};

}  // namespace mssqltest
