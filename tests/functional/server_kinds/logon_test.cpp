// Logons to a real server of each kind: the command line and session files,
// failures with the designed messages and exit status 2 (the server's own
// words in the log, never the password), the password from the kind's
// environment variable, a one-line export saved as a session without the
// password, and the program's logon: its description, the recent-connections
// entry and a new logon after the server ended the session.
#include <QSettings>

#include "db/db_connection.h"
#include "db/db_logon.h"
#include "db/db_object_factory.h"
#include "db/server_db_logon_option.h"
#include "db/uni_db_dictionary.h"
#include "export_sessions.h"
#include "server_kinds.h"
#include "socket_helpers.h"

namespace testsupport {
namespace {

// A run that only logs on (a SQL file that does nothing): its exit status and
// log.
struct TLogonRun {
  int ExitCode;
  QString Log;
};

// A logon that fails: the password and database given (null: the fixture's),
// an SSL mode argument, or a port nothing listens on.
struct TFailure {
  const char* Name;
  const char* Password;
  const char* Database;
  const char* SslMode;
  bool ClosedPort;
  QString Message;  // after "[error]\t"
  QString Detail;   // the server's or the client's words
};

// What differs between the kinds in these tests.
struct TKindFacts {
  std::vector<TFailure> Failures;
  QString WrongPasswordDetail;  // of a session file's logon
  int MinimumVersion;
  QString VersionMark;  // in the version text
  QString RecentList;   // the registry key of recent connections
  QString FirstSchema;  // of the dictionary after a new logon
};

const TKindFacts& FactsOf(const TServerKind& kind) {
  static const QString shop = "Can not via cmd login database shop. ";
  static const TKindFacts postgres = {
      {{"wrong_password", "wrong", nullptr, nullptr, false, shop,
        "password authentication failed for user \"tarvelo_user\""},
       {"unknown_database", nullptr, "nowhere", nullptr, false,
        "Can not via cmd login database nowhere. ", "database \"nowhere\" does not exist"},
       {"closed_port", nullptr, nullptr, nullptr, true, shop, "Connection refused"},
       {"bad_sslmode", nullptr, nullptr, "require host=evil", false,
        shop + "Invalid SSL mode: require host=evil", ""}},
      "password authentication failed",
      11,
      "",
      "PostgresList",
      "history"};
  static const TKindFacts mariaDb = {
      {{"wrong_password", "wrong", nullptr, nullptr, false, shop,
        "Access denied for user 'tarvelo_user'@'127.0.0.1' (using password: YES) [1045]"},
       {"unknown_database", nullptr, "nowhere", nullptr, false,
        "Can not via cmd login database nowhere. ", "[1044]"},
       {"closed_port", nullptr, nullptr, nullptr, true, shop, "[2002]"},
       {"bad_sslmode", nullptr, nullptr, "required;x=1", false,
        shop + "Invalid SSL mode: required;x=1", ""},
       {"verify_sslmode", nullptr, nullptr, "VERIFY_IDENTITY", false,
        shop + "SSL mode verify_identity is not supported", ""},
       // The test server has no certificate: a required encryption fails.
       {"required_sslmode", nullptr, nullptr, "required", false, shop, "SSL"}},
      "Access denied",
      10,
      "MariaDB",
      "MysqlList",
      "archive"};
  return &kind == &PostgresKind() ? postgres : mariaDb;
}

class Logon : public TKindTest {
 protected:
  static TLogonRun RunLogon(const QString& name, const QStringList& logon,
                            const QStringList& environment = {}) {
    const QString script = Path(name + ".sql");
    QFile file(script);
    file.open(QIODevice::WriteOnly);
    file.write("select 1;\n");
    file.close();
    const QString logFile = Path(name + ".log");
    const TRunResult run =
        RunTarvelo(logon + QStringList{"sql=" + script, "logfile=" + logFile}, environment);
    return {run.ExitCode, ReadText(logFile)};
  }
  // The password from the environment, as the kind's variable holds it.
  static QStringList PasswordInEnvironment() {
    return {Kind().PasswordVariable() + "=" + Kind().Password()};
  }
};

TEST_P(Logon, CommandLineFailuresExitWithStatusTwoAndTheServersMessage) {
  const int closedPort = sshtest::FreeLoopbackPort();
  for (const TFailure& c : FactsOf(Kind()).Failures) {
    SCOPED_TRACE(c.Name);
    QStringList arguments = Kind().LogonArguments(c.ClosedPort ? closedPort : Port(),
                                                  c.Password ? c.Password : Kind().Password(),
                                                  c.Database ? c.Database : Kind().Database());
    if (c.SslMode) arguments << Kind().ArgumentPrefix() + "_sslmode=" + c.SslMode;
    const TLogonRun run = RunLogon(c.Name, arguments);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(run.Log.contains("[error]\t" + c.Message)) << run.Log;
    EXPECT_TRUE(run.Log.contains(c.Detail)) << run.Log;
    EXPECT_FALSE(run.Log.contains("start execute sql")) << run.Log;
    EXPECT_FALSE(run.Log.contains(Kind().Password())) << run.Log;
  }
}

TEST_P(Logon, SessionFileFailureNamesTheIniLogon) {
  const QString session = Path("wrong.uld");
  WriteSession(session,
               TableSession(Kind().ShopSchema(), "customers", Path("wrong.xlsx"), "Customers"));
  Kind().WriteSourceDB(session, Port(), "wrong");
  const TRunResult run = RunTarvelo({"session=" + session, "logfile=" + Path("wrong.log")});
  const QString log = ReadText(Path("wrong.log"));
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_TRUE(log.contains("[error]\tCan not via ini login database shop. ")) << log;
  EXPECT_TRUE(log.contains(FactsOf(Kind()).WrongPasswordDetail)) << log;
  EXPECT_FALSE(QFile::exists(Path("wrong.xlsx")));
}

TEST_P(Logon, PasswordFromTheEnvironment) {
  // No password argument, and a session file without a stored password.
  QStringList arguments = Kind().LogonArguments(Port());
  arguments.removeLast();
  EXPECT_EQ(RunLogon("env_password", arguments, PasswordInEnvironment()).ExitCode, 0);
  EXPECT_EQ(RunLogon("no_password", arguments).ExitCode, 2);

  const QString session = Path("env.uld");
  const QString book = Path("env.xlsx");
  WriteSession(session, TableSession("history", "orders2024", book, "Orders"));
  Kind().WriteSourceDB(session, Port(), QString());
  EXPECT_FALSE(ReadText(session).contains("Password=" + Kind().Password()));
  EXPECT_TRUE(ReadText(session).contains("DBType=" + Kind().NewLogonOption()->GetDBType()));
  const TRunResult run =
      RunTarvelo({"session=" + session, "logfile=" + Path("env.log")}, PasswordInEnvironment());
  EXPECT_EQ(run.ExitCode, 0) << ReadText(Path("env.log"));
  EXPECT_EQ(SheetCells(book, "Orders").size(), 2);
}

TEST_P(Logon, OneLineExportSavesTheSessionWithoutThePassword) {
  const QString book = Path("one_line.xlsx");
  const QString saved = Path("one_line.uld");
  const TRunResult run =
      RunTarvelo(Kind().LogonArguments(Port()) + QStringList{"table=customers", "file=" + book,
                                                             "save_session=" + saved,
                                                             "logfile=" + Path("ol.log")});
  ASSERT_EQ(run.ExitCode, 0) << run.StdErr << ReadText(Path("ol.log"));
  EXPECT_EQ(SheetCells(book, "customers").size(), 4);
  const QString text = ReadText(saved);
  EXPECT_TRUE(text.contains("DBType=" + Kind().NewLogonOption()->GetDBType())) << text;
  EXPECT_FALSE(text.contains(Kind().Password())) << text;
  // Replayed with the password from the environment.
  QFile::remove(book);
  const TRunResult replay =
      RunTarvelo({"session=" + saved, "logfile=" + Path("replay.log")}, PasswordInEnvironment());
  EXPECT_EQ(replay.ExitCode, 0) << ReadText(Path("replay.log"));
  EXPECT_EQ(SheetCells(book, "customers").size(), 4);
}

TEST_P(Logon, ProductLogonDescribesAndRemembersTheConnection) {
  const TKindFacts& facts = FactsOf(Kind());
  auto factory = LoggedOnFactory();
  TDBLogon& logon = factory->GetLogon();
  ASSERT_TRUE(logon.IsConnected());
  EXPECT_EQ(logon.GetConnectionDescription(),
            Kind().User() + "@127.0.0.1:" + QString::number(Port()) + ":shop");
  EXPECT_TRUE(logon.CheckConnection());
  auto& dictionary = dynamic_cast<TUniDBDictionary&>(factory->GetDictionary());
  EXPECT_GE(dictionary.GetServerVersion(), facts.MinimumVersion);
  EXPECT_TRUE(
      dictionary.GetServerVersionText().startsWith(QString::number(dictionary.GetServerVersion())))
      << dictionary.GetServerVersionText();
  EXPECT_TRUE(dictionary.GetServerVersionText().contains(facts.VersionMark))
      << dictionary.GetServerVersionText();

  // The settings read back from the connection and kept in the kind's list.
  auto& option = dynamic_cast<TServerDBLogonOption&>(logon.GetLogonOption());
  option.ReadFromConnection(logon.GetConnection());
  option.FSavePassword = true;
  option.SaveToRegistry(logon.GetConnectionDescription());
  EXPECT_EQ(option.GetRegistryKey(), "Software\\Corvanta\\" + facts.RecentList);
  const std::unique_ptr<TServerDBLogonOption> loaded = Kind().NewLogonOption();
  EXPECT_TRUE(loaded->GetRecentNames().contains(logon.GetConnectionDescription()));
  loaded->LoadFromRegistry(logon.GetConnectionDescription());
  EXPECT_EQ(loaded->FServer, "127.0.0.1");
  EXPECT_EQ(loaded->FPort, QString::number(Port()));
  EXPECT_EQ(loaded->FDatabase, Kind().Database());
  EXPECT_EQ(loaded->FUsername, Kind().User());
  EXPECT_EQ(loaded->FPassword, Kind().Password());
  QSettings list("Corvanta", facts.RecentList);
  list.beginGroup(TLogonOption::EntryGroupName(logon.GetConnectionDescription()));
  EXPECT_NE(list.value("Password").toString(), Kind().Password());

  // After the server ends the session, the keep-alive fails and a new logon
  // is made.
  Kind().EndUserSessions(Server());
  EXPECT_TRUE(logon.CheckConnection());
  EXPECT_EQ(factory->GetDictionary().GetSchemas().value(0), facts.FirstSchema);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Logon, ::testing::ValuesIn(ServerKinds()), TKindName());

}  // namespace
}  // namespace testsupport
