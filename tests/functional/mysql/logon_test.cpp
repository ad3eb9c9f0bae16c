// Logons to the real server: the command line and session files, failures
// with the designed messages and exit status 2, the password from the
// environment, the recent-connections entry of a logon, the dictionary.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSettings>

#include "base/app_folders.h"
#include "db/db_connection.h"
#include "db/db_logon.h"
#include "db/db_object_factory.h"
#include "db/mysql_db_logon_option.h"
#include "db/table_info.h"
#include "db/uni_db_dictionary.h"
#include "my_test_support.h"
#include "socket_helpers.h"

namespace mytest {
namespace {

struct TLogonRun {
  int ExitCode;
  QString Log;
};

class Logon : public ServerSuite {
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
};

TEST_F(Logon, CommandLineFailuresExitWithStatusTwoAndTheServersMessage) {
  const int closedPort = sshtest::FreeLoopbackPort();
  const struct {
    const char* name;
    QStringList arguments;
    QString message;
    QString detail;
  } cases[] = {
      {"wrong_password", LogonArguments(Port(), "wrong"), "Can not via cmd login database shop. ",
       "Access denied for user 'tarvelo_user'@'127.0.0.1' (using password: YES) [1045]"},
      {"unknown_database", LogonArguments(Port(), kPassword, "nowhere"),
       "Can not via cmd login database nowhere. ", "[1044]"},
      {"closed_port", LogonArguments(closedPort), "Can not via cmd login database shop. ",
       "[2002]"},
      {"bad_sslmode", LogonArguments(Port()) + QStringList{"mysql_sslmode=required;x=1"},
       "Can not via cmd login database shop. Invalid SSL mode: required;x=1", ""},
      {"verify_sslmode", LogonArguments(Port()) + QStringList{"mysql_sslmode=VERIFY_IDENTITY"},
       "Can not via cmd login database shop. SSL mode verify_identity is not supported", ""},
      // The test server has no certificate: a required encryption fails.
      {"required_sslmode", LogonArguments(Port()) + QStringList{"mysql_sslmode=required"},
       "Can not via cmd login database shop. ", "SSL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TLogonRun run = RunLogon(c.name, c.arguments);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(run.Log.contains("[error]\t" + c.message)) << run.Log;
    EXPECT_TRUE(run.Log.contains(c.detail)) << run.Log;
    EXPECT_FALSE(run.Log.contains("start execute sql")) << run.Log;
    EXPECT_FALSE(run.Log.contains(kPassword)) << run.Log;
  }
}

TEST_F(Logon, UnreachableServerGivesUpWithinTheConnectTimeout) {
  // A routable address that never answers (TEST-NET-1), with a short timeout.
  QDir().mkpath(QFileInfo(GetConfigIniFileName()).path());
  QFile config(GetConfigIniFileName());
  ASSERT_TRUE(config.open(QIODevice::WriteOnly));
  config.write("[MySql]\nConnectTimeout=2\n");
  config.close();
  QElapsedTimer timer;
  timer.start();
  QStringList arguments = LogonArguments(Port());
  arguments[1] = "mysql_server=192.0.2.1";
  const TLogonRun run = RunLogon("timeout", arguments);
  config.remove();
  EXPECT_EQ(run.ExitCode, 2) << run.Log;
  EXPECT_LT(timer.elapsed(), 12000);
  EXPECT_TRUE(run.Log.contains("Can not via cmd login database shop. ")) << run.Log;
}

TEST_F(Logon, SessionFileFailureNamesTheIniLogon) {
  const QString session = Path("wrong.uld");
  WriteSession(session, TableSession("shop", "customers", Path("wrong.xlsx"), "Customers"));
  WriteSourceDB(session, Port(), "wrong");
  const TRunResult run = RunTarvelo({"session=" + session, "logfile=" + Path("wrong.log")});
  const QString log = ReadText(Path("wrong.log"));
  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_TRUE(log.contains("[error]\tCan not via ini login database shop. ")) << log;
  EXPECT_TRUE(log.contains("Access denied")) << log;
  EXPECT_FALSE(QFile::exists(Path("wrong.xlsx")));
}

TEST_F(Logon, PasswordFromTheEnvironment) {
  QStringList arguments = LogonArguments(Port());
  arguments.removeLast();
  EXPECT_EQ(RunLogon("env_password", arguments, {"TARVELO_MYSQL_PASSWORD=" + kPassword}).ExitCode,
            0);
  EXPECT_EQ(RunLogon("no_password", arguments).ExitCode, 2);

  const QString session = Path("env.uld");
  const QString book = Path("env.xlsx");
  WriteSession(session, TableSession("history", "orders2024", book, "Orders"));
  WriteSourceDB(session, Port(), QString());
  EXPECT_FALSE(ReadText(session).contains("Password=" + kPassword));
  EXPECT_TRUE(ReadText(session).contains("DBType=MySQL"));
  const TRunResult run = RunTarvelo({"session=" + session, "logfile=" + Path("env.log")},
                                    {"TARVELO_MYSQL_PASSWORD=" + kPassword});
  EXPECT_EQ(run.ExitCode, 0) << ReadText(Path("env.log"));
  EXPECT_EQ(SheetCells(book, "Orders").size(), 2);
}

TEST_F(Logon, OneLineExportSavesTheSessionWithoutThePassword) {
  const QString book = Path("one_line.xlsx");
  const QString saved = Path("one_line.uld");
  const TRunResult run = RunTarvelo(
      LogonArguments(Port()) + QStringList{"table=customers", "file=" + book,
                                           "save_session=" + saved, "logfile=" + Path("ol.log")});
  ASSERT_EQ(run.ExitCode, 0) << run.StdErr << ReadText(Path("ol.log"));
  EXPECT_EQ(SheetCells(book, "customers").size(), 4);
  const QString text = ReadText(saved);
  EXPECT_TRUE(text.contains("DBType=MySQL")) << text;
  EXPECT_FALSE(text.contains(kPassword)) << text;
  // Replayed with the password from the environment.
  QFile::remove(book);
  const TRunResult replay = RunTarvelo({"session=" + saved, "logfile=" + Path("replay.log")},
                                       {"TARVELO_MYSQL_PASSWORD=" + kPassword});
  EXPECT_EQ(replay.ExitCode, 0) << ReadText(Path("replay.log"));
  EXPECT_EQ(SheetCells(book, "customers").size(), 4);
}

TEST_F(Logon, ProductLogonDescribesRemembersAndReadsTheDictionary) {
  auto factory = LoggedOnFactory();
  TDBLogon& logon = factory->GetLogon();
  ASSERT_TRUE(logon.IsConnected());
  EXPECT_EQ(logon.GetConnectionDescription(),
            kUser + "@127.0.0.1:" + QString::number(Port()) + ":shop");
  EXPECT_TRUE(logon.CheckConnection());
  auto& dictionary = dynamic_cast<TUniDBDictionary&>(factory->GetDictionary());
  EXPECT_GE(dictionary.GetServerVersion(), 10);
  EXPECT_TRUE(dictionary.GetServerVersionText().contains("MariaDB"))
      << dictionary.GetServerVersionText();
  EXPECT_EQ(dictionary.GetDatabaseNames(), (QStringList{"archive", "history", "shop"}));
  EXPECT_EQ(dictionary.GetSchemas(), (QStringList{"archive", "history", "shop"}));
  EXPECT_EQ(dictionary.GetDefaultSchema(), "shop");
  EXPECT_EQ(dictionary.GetTableNames("shop"),
            (QStringList{"all_types", "customers", "Odd `Name`"}));
  EXPECT_EQ(dictionary.GetViewNames(""), (QStringList{"customer_cities"}));
  EXPECT_EQ(dictionary.GetTableNames("history"), (QStringList{"Orders 2023", "orders2024"}));
  const auto info = dictionary.GetTableInfo("shop", "customers");
  EXPECT_EQ(info->FColumns, (QStringList{"id", "name", "email", "city"}));
  EXPECT_EQ(info->FColumnTypes.Value("name"), "varchar(50)");
  EXPECT_EQ(info->FNullable.Value("name"), "0");
  EXPECT_EQ(info->FPrimaryKeys.Value("id"), "-1");
  EXPECT_EQ(info->FIdentityColumns.Value("id"), "-1");
  EXPECT_EQ(info->FIndexKinds.Value("email"), "UNIQUE");
  EXPECT_EQ(info->FIndexKinds.Value("customers_city_name"), "NON_UNIQUE");

  // The settings read back from the connection and kept in "MysqlList".
  auto& option = dynamic_cast<TMySQLDBLogonOption&>(logon.GetLogonOption());
  option.ReadFromConnection(logon.GetConnection());
  option.FSavePassword = true;
  option.SaveToRegistry(logon.GetConnectionDescription());
  EXPECT_EQ(option.GetRegistryKey(), "Software\\Corvanta\\MysqlList");
  TMySQLDBLogonOption loaded;
  EXPECT_TRUE(loaded.GetRecentNames().contains(logon.GetConnectionDescription()));
  loaded.LoadFromRegistry(logon.GetConnectionDescription());
  EXPECT_EQ(loaded.FServer, "127.0.0.1");
  EXPECT_EQ(loaded.FPort, QString::number(Port()));
  EXPECT_EQ(loaded.FDatabase, kDatabase);
  EXPECT_EQ(loaded.FUsername, kUser);
  EXPECT_EQ(loaded.FPassword, kPassword);
  QSettings list("Corvanta", "MysqlList");
  list.beginGroup(TLogonOption::EntryGroupName(logon.GetConnectionDescription()));
  EXPECT_NE(list.value("Password").toString(), kPassword);

  // After the server ends the session, the keep-alive fails and a new logon
  // is made.
  Server().Exec("kill connection " + Server()
                                         .Column("select id from information_schema.processlist"
                                                 " where user = '" +
                                                 kUser + "'")
                                         .value(0));
  EXPECT_TRUE(logon.CheckConnection());
  EXPECT_EQ(factory->GetDictionary().GetSchemas().value(0), "archive");
}

// A server of its own that offers TLS with a self-signed certificate.
class TlsLogon : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FServer = std::make_unique<TMyTestServer>();
    FSkipReason = FServer->Start(true);
    if (!FSkipReason.isEmpty()) return;
    FServer->Exec("create user 'tls_user'@'%' identified by 'Tls pw'");
  }
  static void TearDownTestSuite() { FServer.reset(); }
  void SetUp() override {
    if (!FSkipReason.isEmpty()) GTEST_SKIP() << FSkipReason.toStdString();
  }
  static inline std::unique_ptr<TMyTestServer> FServer;
  static inline QString FSkipReason;
  TempFolder FFolder;
};

TEST_F(TlsLogon, SslModesEncryptAsTheMySqlClientsDo) {
  const struct {
    const char* mode;
    bool encrypted;
  } cases[] = {{"", true}, {"preferred", true}, {"required", true}, {"disabled", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    const QString book = FFolder.file(QString("tls_%1.xlsx").arg(c.mode));
    const TRunResult run = RunTarvelo(
        {"dbtype=mysql", "mysql_server=127.0.0.1", "mysql_port=" + QString::number(FServer->Port()),
         "mysql_username=tls_user", "mysql_password=Tls pw", "mysql_database=information_schema",
         QString("mysql_sslmode=%1").arg(c.mode),
         "query=select variable_value from information_schema.session_status"
         " where variable_name = 'SSL_CIPHER'",
         "file=" + book, "sheet=S", "logfile=" + FFolder.file("tls.log")});
    ASSERT_EQ(run.ExitCode, 0) << ReadText(FFolder.file("tls.log"));
    const QList<QStringList> rows = SheetCells(book, "S");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(!rows[1].value(0).isEmpty(), c.encrypted) << rows[1].value(0);
  }
}

}  // namespace
}  // namespace mytest
