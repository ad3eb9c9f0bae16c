// Logging on to the SQL Server stand-in: from command-line arguments, from a
// session's "SourceDB" section, with a wrong password, and keeping the
// connection alive; in process and through the built binary.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include "base/app_folders.h"
#include "base/exception.h"
#include "db/db_connection.h"
#include "db/db_logon.h"
#include "db/db_object_factory.h"
#include "db/uni_db_dictionary.h"
#include "mssql_test_support.h"
#include "qt_test_support.h"
#include "socket_helpers.h"

namespace mssqltest {
namespace {

using testsupport::FailureOf;

// LogonArguments puts the dbtype argument first; LogonFromParams takes only the parameters after
// it.
QStringList ParamsOf(const QStringList& arguments) {
  return arguments.mid(1);  // without dbtype=
}

// The suite logs nothing on by itself; each test builds its own factory and logs on in its own
// way.
class Logon : public ServerSuite {};

TEST_F(Logon, FromCommandLineArguments) {
  TDBObjectFactory factory(QStringLiteral("MsSql"));
  ASSERT_TRUE(factory.GetLogon().LogonFromParams(ParamsOf(LogonArguments(Server()))));
  EXPECT_TRUE(factory.GetLogon().IsConnected());
  // The description is user@host:port:database, with the server's actual port.
  EXPECT_EQ(factory.GetLogon().GetConnectionDescription(),
            QString("tarvelo@127.0.0.1:%1:shop").arg(Server().port()));
  const QJsonArray log = Server().LogEntries();
  ASSERT_FALSE(log.isEmpty());
  // A first entry of kind "login" shows that the logon reached the server.
  EXPECT_EQ(log.first().toObject().value("kind").toString(), "login");
}

TEST_F(Logon, FromTheSessionsSourceDBSection) {
  const QString session = Path("logon.uld");
  WriteSession(session, TableSession("dbo", "Orders", Path("unused.xlsx"), "Orders"));
  // Adds the "SourceDB" section, the name that LogonFromFile is given below.
  WriteSourceDB(session, Server());
  TDBObjectFactory factory(QStringLiteral("MsSql"));
  ASSERT_TRUE(factory.GetLogon().LogonFromFile(session, QStringLiteral("SourceDB")));
  EXPECT_EQ(factory.GetLogon().GetConnectionDescription(),
            QString("tarvelo@127.0.0.1:%1:shop").arg(Server().port()));
  // The password is kept encrypted in the session file.
  EXPECT_FALSE(ReadText(session).contains(Server().password()));
}

TEST_F(Logon, WrongPasswordGivesTheServersText) {
  TDBObjectFactory factory(QStringLiteral("MsSql"));
  // FailureOf returns the text of the failure raised inside the lambda.
  const QString fromParams = FailureOf(
      [&] { factory.GetLogon().LogonFromParams(ParamsOf(LogonArguments(Server(), "wrong"))); });
  // The prefix names where the logon came from: "cmd" for arguments here, "ini" for a session file
  // below. The server's own text follows it.
  EXPECT_TRUE(fromParams.startsWith("Can not via cmd login database shop. ")) << fromParams;
  EXPECT_TRUE(fromParams.contains("Login failed for user 'tarvelo'.")) << fromParams;
  // The rejected password never appears in the failure text.
  EXPECT_FALSE(fromParams.contains("wrong")) << fromParams;

  const QString session = Path("wrong.uld");
  WriteSession(session, TableSession("dbo", "Orders", Path("unused.xlsx"), "Orders"));
  WriteSourceDB(session, Server(), "wrong");
  const QString fromFile =
      FailureOf([&] { factory.GetLogon().LogonFromFile(session, QStringLiteral("SourceDB")); });
  EXPECT_TRUE(fromFile.startsWith("Can not via ini login database shop. ")) << fromFile;
  EXPECT_TRUE(fromFile.contains("Login failed for user 'tarvelo'.")) << fromFile;
  // A failed logon from the file leaves the factory disconnected.
  EXPECT_FALSE(factory.GetLogon().IsConnected());
}

TEST_F(Logon, CommandLineRunWithAWrongPasswordEndsWithStatus2) {
  struct Case {
    const char* name;
    bool fromSession;
    const char* message;
  };
  // Both sources of a wrong password must end the same way; only the logged prefix differs.
  for (const Case& c : {Case{"arguments", false, "Can not via cmd login database shop. "},
                        Case{"session", true, "Can not via ini login database shop. "}}) {
    SCOPED_TRACE(c.name);
    const QString session = Path(QString("bad_%1.uld").arg(c.name));
    const QString workbook = Path(QString("bad_%1.xlsx").arg(c.name));
    const QString log = Path(QString("bad_%1.log").arg(c.name));
    WriteSession(session, TableSession("dbo", "Orders", workbook, "Orders"));
    QStringList arguments{"session=" + session, "logfile=" + log};
    if (c.fromSession)
      WriteSourceDB(session, Server(), "wrong");
    else
      arguments = LogonArguments(Server(), "wrong") + arguments;
    const TRunResult run = RunTarvelo(arguments);
    // Exit status 2 marks the failed logon.
    EXPECT_EQ(run.ExitCode, 2) << run.StdErr;
    const QString text = ReadText(log);
    EXPECT_TRUE(text.contains(QString("[error]\t") + c.message)) << text;
    EXPECT_TRUE(text.contains("Login failed for user 'tarvelo'.")) << text;
    EXPECT_FALSE(text.contains("wrong")) << text;  // the password given
    // A failed logon never creates the workbook.
    EXPECT_FALSE(QFile::exists(workbook));
  }
}

TEST_F(Logon, AServerThatNeverAnswersEndsTheLogonAfterTheLoginTimeout) {
  // The port is listened on (the connection is accepted by the system) but
  // nothing ever answers the login.
  const int port = sshtest::FreeLoopbackPort();
  // Holds the free port so a connection is accepted but never answered.
  const sshtest::TPortHolder silent(port);
  ASSERT_TRUE(silent.Holds());
  // The folder of the configuration file may not exist yet, so it is created before the file is
  // written.
  QDir().mkpath(QFileInfo(GetConfigIniFileName()).path());
  QFile config(GetConfigIniFileName());
  ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // A two-second login timeout for the MsSql kind, read by the binary at start.
  config.write("[MsSql]\r\nLoginTimeout=2\r\n");
  config.close();
  const QString session = Path("silent.uld");
  WriteSession(session, TableSession("dbo", "Orders", Path("silent.xlsx"), "Orders"));
  QStringList arguments = LogonArguments(Server());
  // Only the port argument is redirected to the silent port; the other logon arguments stay the
  // same.
  arguments.replaceInStrings(QRegularExpression("^mssql_port=.*"),
                             "mssql_port=" + QString::number(port));
  QProcess process;
  process.start(QStringLiteral(TARVELO_BINARY_DIR "/src/tarvelo"),
                arguments + QStringList{"session=" + session});
  // Far beyond the two seconds: only a run that waits for ever misses it.
  const bool ended = process.waitForFinished(90000);
  // Kills a run that is still waiting, so no process outlives the test.
  if (!ended) process.kill();
  // Removed before the assertions: a failing ASSERT returns at once and would otherwise leave the
  // short timeout in place for later tests.
  QFile::remove(GetConfigIniFileName());
  ASSERT_TRUE(ended) << "the logon still waits for the silent server";
  EXPECT_EQ(process.exitCode(), 2);
  const QString error = QString::fromLocal8Bit(process.readAllStandardError());
  EXPECT_TRUE(error.contains("Can not via cmd login database shop. ")) << error;
  EXPECT_FALSE(QFile::exists(Path("silent.xlsx")));
}

TEST_F(Logon, CheckConnectionRunsTheKeepAliveAndReconnects) {
  TDBObjectFactory factory(QStringLiteral("MsSql"));
  TDBLogon& logon = factory.GetLogon();
  ASSERT_TRUE(logon.LogonFromParams(ParamsOf(LogonArguments(Server()))));
  // Cleared so the statement list holds only what CheckConnection sends.
  Server().ClearLog();
  EXPECT_TRUE(logon.CheckConnection());
  // With a live connection, CheckConnection sends this single keep-alive query.
  EXPECT_EQ(Server().Statements(), QStringList{"select getdate()"});

  // A lost connection is opened again.
  factory.GetConnection().Disconnect();
  Server().ClearLog();
  EXPECT_TRUE(logon.CheckConnection());
  EXPECT_TRUE(logon.IsConnected());
  int logins = 0;
  for (const QJsonValue& entry : Server().LogEntries())
    logins += entry.toObject().value("kind").toString() == "login";
  EXPECT_EQ(logins, 1);
}

TEST_F(Logon, CheckConnectionReportsAFailedReconnect) {
  // The test has its own server, held in a unique_ptr so that it can be shut down partway through
  // the test.
  auto server = std::make_unique<testsupport::TdsTestServer>(ExportFixture());
  TDBObjectFactory factory(QStringLiteral("MsSql"));
  TDBLogon& logon = factory.GetLogon();
  QStringList shown;
  // Collects what the logon reports, so the test can check that the failed reconnect is shown
  // exactly once.
  logon.SetShowMessage([&](const QString& message) { shown << message; });
  ASSERT_TRUE(logon.LogonFromParams(ParamsOf(LogonArguments(*server))));
  // Destroying the server ends it, and the connection is lost with it.
  server.reset();  // the server goes away
  EXPECT_FALSE(logon.CheckConnection());
  ASSERT_EQ(shown.size(), 1);
  EXPECT_FALSE(shown[0].isEmpty());
}

TEST_F(Logon, SqlFileRunsItsBatchesInOrder) {
  const QString script = Path("script.sql");
  QFile file(script);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Two batches split by a GO line; the line break inside the first batch is kept.
  file.write(
      "create table dbo.Notes (Id int, Text nvarchar(20))\r\n"
      "insert into dbo.Notes values (1, N'one')\r\nGO\r\n"
      "insert into dbo.Notes values (2, N'two')\r\n");
  file.close();
  const QString log = Path("script.log");
  const TRunResult run =
      RunTarvelo(LogonArguments(Server()) + QStringList{"source_sql=" + script, "logfile=" + log});
  EXPECT_EQ(run.ExitCode, 0) << run.StdErr << ReadText(log);
  // After the connection's own set-up requests, one request per batch.
  const QStringList statements = Server().Statements();
  ASSERT_GE(statements.size(), 2);
  // Only the last two requests are compared, after the connection's set-up requests. The GO line
  // and the line break before it are not sent, so the first batch ends with "(1, N'one')".
  EXPECT_EQ(statements.mid(statements.size() - 2),
            (QStringList{"create table dbo.Notes (Id int, Text nvarchar(20))\r\n"
                         "insert into dbo.Notes values (1, N'one')",
                         "insert into dbo.Notes values (2, N'two')"}));
  const QString text = ReadText(log);
  EXPECT_TRUE(text.contains("start execute sql.")) << text;
  EXPECT_TRUE(text.contains("end execute sql.")) << text;
}

TEST_F(Logon, DatabaseListAndServerVersion) {
  TDBObjectFactory factory(QStringLiteral("MsSql"));
  ASSERT_TRUE(factory.GetLogon().LogonFromParams(ParamsOf(LogonArguments(Server()))));
  // The database list and the server version come from TUniDBDictionary, so the dictionary is cast
  // to it; a dictionary of any other type throws std::bad_cast here.
  auto& dictionary = dynamic_cast<TUniDBDictionary&>(factory.GetDictionary());
  Server().ClearLog();
  const QStringList names = dictionary.GetDatabaseNames();
  EXPECT_EQ(Server().Statements(),
            QStringList{"SELECT name AS DATABASENAME FROM master.dbo.sysdatabases"});
  for (const char* name : {"master", "shop", "archive"})
    EXPECT_TRUE(names.contains(name)) << name << " in " << names.join(",").toStdString();
  // "Microsoft SQL Server 2019 (RTM) - 15.0...": words between the year and
  // the "-" give 0.
  Server().ClearLog();
  // The value 0 follows from the reply text quoted in the comment above.
  EXPECT_EQ(dictionary.GetServerVersion(), 0);
  EXPECT_EQ(Server().Statements(), QStringList{"select @@version"});
}

TEST_F(Logon, PasswordFromTheEnvironmentNeverWrittenAnywhere) {
  // The connection arguments without the password: it comes from
  // TARVELO_MSSQL_PASSWORD, for a one-line export and for the replay of the
  // session it saves, and reaches neither the log nor the saved session.
  const QStringList arguments =
      LogonArguments(Server()).filter(QRegularExpression("^(?!mssql_password=)"));
  const QString password = "TARVELO_MSSQL_PASSWORD=" + Server().password();
  const QString log = Path("env.log");
  // save_session is given without an extension; the saved file is read back under this name with
  // .uld.
  const QString session = Path("env_saved.uld");
  const TRunResult run =
      RunTarvelo(arguments + QStringList{"schema=dbo", "table=Orders", "file=" + Path("env.xlsx"),
                                         "save_session=" + Path("env_saved"), "logfile=" + log},
                 {password});
  ASSERT_EQ(run.ExitCode, 0) << run.StdErr;
  EXPECT_FALSE(SheetCells(Path("env.xlsx"), "Orders").isEmpty());
  EXPECT_FALSE(ReadText(log).contains(Server().password())) << ReadText(log);
  const QString saved = ReadText(session);
  EXPECT_TRUE(saved.contains("[SourceDB]")) << saved;
  // The saved session keeps a Password key, but its value is empty.
  EXPECT_TRUE(saved.contains("Password=\r\n")) << saved;  // stored empty
  EXPECT_FALSE(saved.contains(Server().password())) << saved;

  QFile::remove(Path("env.xlsx"));
  // The replay gets its password from the variable again, because the session holds none.
  const TRunResult replay = RunTarvelo({"session=" + session, "logfile=" + log}, {password});
  ASSERT_EQ(replay.ExitCode, 0) << replay.StdErr;
  EXPECT_TRUE(QFile::exists(Path("env.xlsx")));
  EXPECT_FALSE(ReadText(log).contains(Server().password()));

  // Without the variable there is no password: the server refuses the logon.
  const TRunResult without = RunTarvelo({"session=" + session});
  EXPECT_EQ(without.ExitCode, 2);
  EXPECT_TRUE(without.StdErr.contains("Login failed for user 'tarvelo'.")) << without.StdErr;
  // A password argument wins over the variable.
  const TRunResult argument =
      RunTarvelo(LogonArguments(Server(), "wrong") + QStringList{"session=" + session}, {password});
  EXPECT_EQ(argument.ExitCode, 2) << argument.StdErr;
}

}  // namespace
}  // namespace mssqltest
