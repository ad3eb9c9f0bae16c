/*
 * Builds the JSON fixture that a TDS test server starts from, the two logon forms that reach that
 * server, and a suite fixture that shares one server across a test suite. ExportFixture reads
 * shop.json and adds a "history" schema holding two order tables with the same columns. It then
 * lets caller-supplied keys replace top-level entries. ServerSuite starts one server from that
 * fixture after RegisterDBClasses and empties its statement log before each test. LogonArguments
 * and WriteSourceDB use the server's own password only when the given one is a null QString, so an
 * empty but non-null string is passed on unchanged.
 */
#include "mssql_test_support.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "base/ini_file.h"
#include "db/db_class_registration.h"
#include "db/ms_sql_db_logon_option.h"
#include "workbook_json.h"

namespace mssqltest {

namespace {

// Every table built here has the same four columns in schema "history", and only the name and rows
// differ; this is what lets a table-set export append them into one sheet.
QJsonObject OrdersTable(const QString& name, const QJsonArray& rows) {
  return QJsonObject{
      {"schema", "history"},
      {"name", name},
      {"columns", QJsonArray{"Id int not null primary key", "Customer nvarchar(50) not null",
                             "Amount money null", "PlacedOn date null"}},
      {"rows", rows}};
}

}  // namespace

QString ExportFixture(const QJsonObject& extra) {
  QFile file(testsupport::TdsTestServer::FixturePath("shop.json"));
  // An unreadable fixture yields an empty QString, not a partial fixture.
  if (!file.open(QIODevice::ReadOnly)) return {};
  QJsonObject fixture = QJsonDocument::fromJson(file.readAll()).object();
  QJsonArray schemas = fixture.value("schemas").toArray();
  // "history" is appended without a check, so if shop.json already lists it, it appears twice.
  schemas.append("history");
  fixture["schemas"] = schemas;
  QJsonArray tables = fixture.value("tables").toArray();
  // QJsonValue() puts a JSON null where Bruno's Amount and, below, Chloé's PlacedOn would be.
  tables.append(
      OrdersTable("Orders 2023", QJsonArray{QJsonArray{1, "Anna", "10.5", "2023-03-01"},
                                            QJsonArray{2, "Bruno", QJsonValue(), "2023-12-31"}}));
  tables.append(
      OrdersTable("Orders2024", QJsonArray{QJsonArray{7, "Chloé", "-0.25", QJsonValue()}}));
  fixture["tables"] = tables;
  // Whole top-level keys are replaced, so an extra "tables" or "schemas" entry would drop the
  // lists built above; RowCount's {"failing_statements": ...} is simply added.
  for (auto it = extra.begin(); it != extra.end(); ++it) fixture[it.key()] = it.value();
  return QString::fromUtf8(QJsonDocument(fixture).toJson(QJsonDocument::Compact));
}

QStringList LogonArguments(const testsupport::TdsTestServer& server, const QString& password) {
  return {"dbtype=mssql",
          "mssql_server=127.0.0.1",
          "mssql_port=" + QString::number(server.port()),
          "mssql_database=" + server.database(),
          "mssql_auth=server",
          "mssql_username=" + server.user(),
          "mssql_password=" + (password.isNull() ? server.password() : password)};
}

void WriteSourceDB(const QString& file, const testsupport::TdsTestServer& server,
                   const QString& password) {
  TMsSqlDBLogonOption settings;
  settings.FServer = QStringLiteral("127.0.0.1");
  settings.FPort = QString::number(server.port());
  settings.FDatabase = server.database();
  settings.FAuthentication = QStringLiteral("SQL Server Authentication");
  settings.FUsername = server.user();
  settings.FPassword = password.isNull() ? server.password() : password;
  settings.FSavePassword = true;
  settings.SaveToFile(file, QStringLiteral("SourceDB"));
}

void ServerSuite::SetUpTestSuite() {
  RegisterDBClasses();
  FFolder = std::make_unique<testsupport::TempFolder>();
  FServer = std::make_unique<testsupport::TdsTestServer>(ExportFixture());
}

void ServerSuite::TearDownTestSuite() {
  FServer.reset();
  FFolder.reset();
}

void ServerSuite::SetUp() {
  // Stops the test when the suite setup left no server; ClearLog makes Statements() hold only this
  // test's traffic.
  ASSERT_TRUE(FServer);
  FServer->ClearLog();
}

}  // namespace mssqltest
