// What logons to MariaDB meet of their own (the logons every kind shares are
// in functional/server_kinds/): the connect timeout of a server that never
// answers, the dictionary's databases as schemas, and the SSL modes against a
// server that offers TLS.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include "base/app_folders.h"
#include "db/db_object_factory.h"
#include "db/table_info.h"
#include "db/uni_db_dictionary.h"
#include "my_test_support.h"

namespace mytest {
namespace {

using MariaDbLogon = ServerSuite;

// The program runs as a child process against an address that never answers, with ConnectTimeout=2
// in the MySql section of its config ini, and it has to give up with exit code 2 within 12
// seconds.
TEST_F(MariaDbLogon, UnreachableServerGivesUpWithinTheConnectTimeout) {
  // A routable address that never answers (TEST-NET-1), with a short timeout.
  QDir().mkpath(QFileInfo(GetConfigIniFileName()).path());
  // The folder is made first so that the open below also succeeds when the config folder does not
  // exist yet.
  QFile config(GetConfigIniFileName());
  ASSERT_TRUE(config.open(QIODevice::WriteOnly));
  config.write("[MySql]\nConnectTimeout=2\n");
  config.close();
  QElapsedTimer timer;
  timer.start();
  QStringList arguments = LogonArguments(Port());
  // Element 1 of LogonArguments is the server argument (element 0 is dbtype), so only the host
  // changes and the port, user, password and database stay.
  arguments[1] = "mysql_server=192.0.2.1";
  const TRunResult run =
      RunTarvelo(arguments + QStringList{"query=select 1", "file=" + Path("timeout.xlsx"),
                                         "logfile=" + Path("timeout.log")});
  const QString log = ReadText(Path("timeout.log"));
  // The config is removed right after the run and before any expectation, so the other tests in
  // the suite never read the short timeout.
  config.remove();
  EXPECT_EQ(run.ExitCode, 2) << log;
  // 12000 ms is six times the 2 s timeout, which leaves room for process start and logging.
  EXPECT_LT(timer.elapsed(), 12000);
  EXPECT_TRUE(log.contains("Can not via cmd login database shop. ")) << log;
}

// MariaDB databases double as schemas, so both lists hold the three fixture databases and the
// default schema is the logon database.
TEST_F(MariaDbLogon, TheDictionaryListsTheDatabasesAsSchemas) {
  auto factory = LoggedOnFactory();
  auto& dictionary = dynamic_cast<TUniDBDictionary&>(factory->GetDictionary());
  EXPECT_EQ(dictionary.GetDatabaseNames(), (QStringList{"archive", "history", "shop"}));
  EXPECT_EQ(dictionary.GetSchemas(), (QStringList{"archive", "history", "shop"}));
  EXPECT_EQ(dictionary.GetDefaultSchema(), "shop");
  // The expected order ignores case: plain code-point order would put "Odd `Name`" before
  // "all_types".
  EXPECT_EQ(dictionary.GetTableNames("shop"),
            (QStringList{"all_types", "customers", "Odd `Name`"}));
  // An empty schema stands for the default one, shop, where the view is created.
  EXPECT_EQ(dictionary.GetViewNames(""), (QStringList{"customer_cities"}));
  EXPECT_EQ(dictionary.GetTableNames("history"), (QStringList{"Orders 2023", "orders2024"}));
  const auto info = dictionary.GetTableInfo("shop", "customers");
  EXPECT_EQ(info->FColumns, (QStringList{"id", "name", "email", "city"}));
  EXPECT_EQ(info->FColumnTypes.Value("name"), "varchar(50)");
  // Flags come back as texts, "0" for false and "-1" for true; id is the auto_increment primary
  // key of kShopScript.
  EXPECT_EQ(info->FNullable.Value("name"), "0");
  EXPECT_EQ(info->FPrimaryKeys.Value("id"), "-1");
  EXPECT_EQ(info->FIdentityColumns.Value("id"), "-1");
  // The unnamed unique key on email appears under its index name, which MariaDB takes from the
  // column; the composite index keeps the name it was created with.
  EXPECT_EQ(info->FIndexKinds.Value("email"), "UNIQUE");
  EXPECT_EQ(info->FIndexKinds.Value("customers_city_name"), "NON_UNIQUE");
}

// A server of its own that offers TLS with a self-signed certificate.
class TlsLogon : public ::testing::Test {
 protected:
  // The suite starts its own server once; a non-empty text from Start becomes the reason SetUp
  // skips each test.
  static void SetUpTestSuite() {
    FServer = std::make_unique<TMyTestServer>();
    FSkipReason = FServer->Start(true);
    if (!FSkipReason.isEmpty()) return;
    // tls_user gets no grants, so the test logs on to information_schema, which needs none.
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

// The SSL_CIPHER session status is empty on a plain connection and names the cipher on an
// encrypted one, so a non-empty cell marks encryption; the empty mode checks the default, which is
// expected to encrypt like preferred when the server offers TLS.
TEST_F(TlsLogon, SslModesEncryptAsTheMySqlClientsDo) {
  const struct {
    const char* mode;
    bool encrypted;
  } cases[] = {{"", true}, {"preferred", true}, {"required", true}, {"disabled", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // An empty mode gives the book the name tls_.xlsx.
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
    // One header row plus the single value row.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(!rows[1].value(0).isEmpty(), c.encrypted) << rows[1].value(0);
  }
}

}  // namespace
}  // namespace mytest
