#include "mssql_test_support.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "base/ini_file.h"
#include "db/db_class_registration.h"
#include "db/ms_sql_db_logon_option.h"
#include "workbook_json.h"

namespace mssqltest {

namespace {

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
  if (!file.open(QIODevice::ReadOnly)) return {};
  QJsonObject fixture = QJsonDocument::fromJson(file.readAll()).object();
  QJsonArray schemas = fixture.value("schemas").toArray();
  schemas.append("history");
  fixture["schemas"] = schemas;
  QJsonArray tables = fixture.value("tables").toArray();
  tables.append(
      OrdersTable("Orders 2023", QJsonArray{QJsonArray{1, "Anna", "10.5", "2023-03-01"},
                                            QJsonArray{2, "Bruno", QJsonValue(), "2023-12-31"}}));
  tables.append(
      OrdersTable("Orders2024", QJsonArray{QJsonArray{7, "Chloé", "-0.25", QJsonValue()}}));
  fixture["tables"] = tables;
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

void WriteSession(const QString& file, const TIniLines& unload) {
  QString text = QStringLiteral("[Unload]\r\n");
  for (const auto& [key, value] : unload) text += key + QLatin1Char('=') + value + "\r\n";
  QFile out(file);
  out.open(QIODevice::WriteOnly | QIODevice::Truncate);
  out.write(text.toUtf8());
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

namespace {

TIniLines Head(const QString& convertType, const QString& sourceType, const QString& destType) {
  return {{"ConvertType", convertType},
          {"SourceType", sourceType},
          {"DestType", destType},
          {"SourceStoreType", ""}};
}

TIniLines Tail() {
  return {{"LoadRowsType", "All"},
          {"LoadRows", "0"},
          {"SkipRows", "0"},
          {"ErrorsToAllow", "0"},
          {"LogFile", ""}};
}

TIniLines TableSource(const QString& schema, const QString& table) {
  return {{"Columns", ""},          {"SelectedColumnNames", ""}, {"MapColumns", "0"},
          {"SourceSchema", schema}, {"ShowViews", "1"},          {"SourceTable", table}};
}

TIniLines WorkbookDest(const QString& workbook, const QString& sheet) {
  const int limit = workbook.endsWith(".xls") ? 65536 : 1048576;
  return {{"DestFile", workbook},
          {"Encoding", ""},
          {"SheetName", sheet},
          {"SaveType", "Replace"},
          {"RecordLimit", QString::number(limit)},
          {"ReplaceExistFile", "-1"},
          {"Fields", ""}};
}

}  // namespace

TIniLines TableSession(const QString& schema, const QString& table, const QString& workbook,
                       const QString& sheet) {
  return Head("TableToExcel", "Table", "Excel") + TableSource(schema, table) +
         WorkbookDest(workbook, sheet) + Tail();
}

TIniLines QuerySession(const QString& sql, const QString& workbook, const QString& sheet) {
  QString stored = sql;
  stored.replace("\r\n", "{<br>}");
  return Head("QueryToExcel", "Query", "Excel") +
         TIniLines{
             {"Columns", ""}, {"SelectedColumnNames", ""}, {"MapColumns", "0"}, {"Sql", stored}} +
         WorkbookDest(workbook, sheet) + Tail();
}

TIniLines TableSetSession(const QString& schema, const QString& items, const QString& workbook,
                          const QString& sheet) {
  return Head("TableSetToExcel", "TableSet", "Excel") + TIniLines{{"SelectedItems", items}} +
         TableSource(schema, items.section(',', 0, 0).remove('"')) + WorkbookDest(workbook, sheet) +
         Tail();
}

TIniLines TableSetToFilesSession(const QString& schema, const QString& items, const QString& folder,
                                 const QString& extension) {
  const QString fileType = extension == "xls" ? "Xls (Excel)" : "Xlsx (Excel 2007)";
  return Head("TableSetToExcelSet", "TableSet", "ExcelSet") +
         TIniLines{{"SourceSchema", schema}, {"ShowViews", "1"},
                   {"SelectedItems", items}, {"DestFolder", folder},
                   {"DestFile", ""},         {"Encoding", ""},
                   {"FileType", fileType},   {"StoreType", "1 Table 1 File"},
                   {"RecordLimit", "65536"}} +
         Tail();
}

TRunResult RunTarvelo(const QStringList& arguments) {
  QProcess process;
  process.start(QStringLiteral(TARVELO_BINARY_DIR "/src/tarvelo"), arguments);
  TRunResult result;
  if (!process.waitForStarted(10000)) return result;
  process.closeWriteChannel();
  process.waitForFinished(300000);
  result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
  result.StdErr = QString::fromLocal8Bit(process.readAllStandardError());
  return result;
}

QString NumberCell(const QString& text, int significantDigits) {
  const double rounded = QString::number(text.toDouble(), 'g', significantDigits).toDouble();
  return QLatin1Char('#') + QString::number(rounded, 'g', 17);
}

QList<QStringList> SheetCells(const QString& workbook, const QString& sheet) {
  return testsupport::SheetCells(testsupport::ReadSheets(workbook), sheet);
}

QStringList SheetNamesOf(const QString& workbook) {
  return testsupport::SheetNames(testsupport::ReadSheets(workbook));
}

QString ReadText(const QString& file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(in.readAll());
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
  ASSERT_TRUE(FServer);
  FServer->ClearLog();
}

}  // namespace mssqltest
