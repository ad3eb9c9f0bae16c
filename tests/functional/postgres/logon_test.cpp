// Logons to the real server: the command line and session files, failures
// with the designed messages and exit status 2, the password from the
// environment, the recent-connections entry of a logon.
#include <QSettings>

#include "db/db_connection.h"
#include "db/db_logon.h"
#include "db/db_object_factory.h"
#include "db/postgresql_db_logon_option.h"
#include "db/uni_db_dictionary.h"
#include "pg_test_support.h"
#include "socket_helpers.h"

namespace pgtest {
namespace {

// A run that only logs on (a SQL file that does nothing): its exit status and
// log.
struct TLogonRun {
  int ExitCode;
  QString Log;
};

class Logon : public ServerSuite {
 protected:
  // Writes a one-statement SQL file and runs the binary with it, so the only thing under test is
  // the logon. The name keys both the script and the log, so each case needs a distinct name or
  // the cases overwrite each other's files.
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
    // The log file is read rather than the process output, because the checks look at its [error]
    // lines.
    return {run.ExitCode, ReadText(logFile)};
  }
};

TEST_F(Logon, CommandLineFailuresExitWithStatusTwoAndTheServersMessage) {
  // A free loopback port with nothing listening on it, so the logon meets "Connection refused".
  const int closedPort = sshtest::FreeLoopbackPort();
  const struct {
    const char* name;
    QStringList arguments;
    QString message;
  } cases[] = {
      {"wrong_password", LogonArguments(Port(), "wrong"), "Can not via cmd login database shop. "},
      {"unknown_database", LogonArguments(Port(), kPassword, "nowhere"),
       "Can not via cmd login database nowhere. "},
      {"closed_port", LogonArguments(closedPort), "Can not via cmd login database shop. "},
      {"bad_sslmode", LogonArguments(Port()) + QStringList{"pg_sslmode=require host=evil"},
       "Can not via cmd login database shop. Invalid SSL mode: require host=evil"},
  };
  // Indexed in step with cases, so both lists must keep the same order and length. The empty last
  // entry matches any log; bad_sslmode's whole text is already in its message.
  const QStringList details = {"password authentication failed for user \"tarvelo_user\"",
                               "database \"nowhere\" does not exist", "Connection refused", ""};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const TLogonRun run = RunLogon(cases[i].name, cases[i].arguments);
    // Status 2 marks a failed logon.
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(run.Log.contains("[error]\t" + cases[i].message)) << run.Log;
    EXPECT_TRUE(run.Log.contains(details[int(i)])) << run.Log;
    // No SQL was started: the run stopped at the logon.
    EXPECT_FALSE(run.Log.contains("start execute sql")) << run.Log;
  }
}

TEST_F(Logon, SessionFileFailureNamesTheIniLogon) {
  const QString session = Path("wrong.uld");
  WriteSession(session, TableSession("public", "customers", Path("wrong.xlsx"), "Customers"));
  // Overwrites the session's logon with a wrong password, so the failure is reported as an ini
  // logon rather than a cmd one.
  WriteSourceDB(session, Port(), "wrong");
  const TRunResult run = RunTarvelo({"session=" + session, "logfile=" + Path("wrong.log")});
  const QString log = ReadText(Path("wrong.log"));
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_TRUE(log.contains("[error]\tCan not via ini login database shop. ")) << log;
  EXPECT_TRUE(log.contains("password authentication failed")) << log;
  // No workbook is created when the logon fails.
  EXPECT_FALSE(QFile::exists(Path("wrong.xlsx")));
}

TEST_F(Logon, PasswordFromTheEnvironment) {
  // No password argument, and a session file without a stored password.
  QStringList arguments = LogonArguments(Port());
  // LogonArguments puts pg_password last, so removing the last item drops the password argument.
  arguments.removeLast();
  EXPECT_EQ(RunLogon("env_password", arguments, {"TARVELO_PG_PASSWORD=" + kPassword}).ExitCode, 0);
  // The same arguments succeed only when TARVELO_PG_PASSWORD supplies the password.
  EXPECT_EQ(RunLogon("no_password", arguments).ExitCode, 2);

  const QString session = Path("env.uld");
  const QString book = Path("env.xlsx");
  WriteSession(session, TableSession("history", "orders2024", book, "Orders"));
  // An empty password turns FSavePassword off in WriteSourceDB, so the file keeps no password.
  WriteSourceDB(session, Port(), QString());
  EXPECT_FALSE(ReadText(session).contains("Password=" + kPassword));
  const TRunResult run = RunTarvelo({"session=" + session, "logfile=" + Path("env.log")},
                                    {"TARVELO_PG_PASSWORD=" + kPassword});
  EXPECT_EQ(run.ExitCode, 0) << ReadText(Path("env.log"));
  // The header plus orders2024's single row.
  EXPECT_EQ(SheetCells(book, "Orders").size(), 2);
}

TEST_F(Logon, ProductLogonDescribesAndRemembersTheConnection) {
  auto factory = LoggedOnFactory();
  TDBLogon& logon = factory->GetLogon();
  ASSERT_TRUE(logon.IsConnected());
  // The description has the form user@server:port:database.
  EXPECT_EQ(logon.GetConnectionDescription(),
            kUser + "@127.0.0.1:" + QString::number(Port()) + ":shop");
  EXPECT_TRUE(logon.CheckConnection());
  auto& dictionary = dynamic_cast<TUniDBDictionary&>(factory->GetDictionary());
  EXPECT_GE(dictionary.GetServerVersion(), 11);
  EXPECT_TRUE(
      dictionary.GetServerVersionText().startsWith(QString::number(dictionary.GetServerVersion())))
      << dictionary.GetServerVersionText();

  // The settings read back from the connection and kept in "PostgresList".
  auto& option = dynamic_cast<TPostgreSQLDBLogonOption&>(logon.GetLogonOption());
  // The option is filled from the live connection before saving, so the stored entry matches this
  // logon.
  option.ReadFromConnection(logon.GetConnection());
  option.FSavePassword = true;
  option.SaveToRegistry(logon.GetConnectionDescription());
  EXPECT_EQ(option.GetRegistryKey(), "Software\\Corvanta\\PostgresList");
  // A fresh option, so the recent list and the fields can only come from the saved settings.
  TPostgreSQLDBLogonOption loaded;
  EXPECT_TRUE(loaded.GetRecentNames().contains(logon.GetConnectionDescription()));
  loaded.LoadFromRegistry(logon.GetConnectionDescription());
  EXPECT_EQ(loaded.FServer, "127.0.0.1");
  EXPECT_EQ(loaded.FPort, QString::number(Port()));
  EXPECT_EQ(loaded.FDatabase, kDatabase);
  EXPECT_EQ(loaded.FUsername, kUser);
  EXPECT_EQ(loaded.FPassword, kPassword);
  // Reads the raw stored entry: its value differs from the plain password, while LoadFromRegistry
  // above gave the plain password back.
  QSettings list("Corvanta", "PostgresList");
  list.beginGroup(TLogonOption::EntryGroupName(logon.GetConnectionDescription()));
  EXPECT_NE(list.value("Password").toString(), kPassword);

  // After the server ends the session, the keep-alive fails and a new logon
  // is made.
  Server().Exec("select pg_terminate_backend(pid) from pg_stat_activity where usename = '" + kUser +
                "' and application_name = 'Tarvelo'");
  EXPECT_TRUE(logon.CheckConnection());
  // A dictionary query on the renewed session; "history" sorts before "public".
  EXPECT_EQ(factory->GetDictionary().GetSchemas().value(0), "history");
}

}  // namespace
}  // namespace pgtest
