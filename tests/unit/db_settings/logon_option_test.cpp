/*
 * Tests the logon option classes for SQL Server, SQLite, PostgreSQL, MySQL and ODBC. It covers
 * validation, the recent-connection list kept in QSettings, session file sections, command-line
 * arguments with aliases, and the round trip to and from a TDBConnection. Saved files are compared
 * byte for byte, which fixes key order and CRLF line endings. Passwords are stored through
 * EncryptPassword, and a malformed stored password throws on load. Some classes take a password
 * from an environment variable when none is given.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>

#include "base/exception.h"
#include "db/db_connection.h"
#include "db/ms_sql_db_logon_option.h"
#include "db/mysql_db_logon_option.h"
#include "db/odbc_db_logon_option.h"
#include "db/password_cipher.h"
#include "db/postgresql_db_logon_option.h"
#include "db/sqlite_db_logon_option.h"
#include "qt_test_support.h"

namespace {

// Opens the same QSettings store the SQL Server option writes its recent list to, so tests can
// seed and read entries directly.
QSettings SqlServerList() {
  return QSettings("Corvanta", "SqlServerList");
}

// Clears and syncs the list so entries left by earlier tests or runs do not show up in
// GetRecentNames.
void ClearList() {
  QSettings list = SqlServerList();
  list.clear();
  list.sync();
}

// If the file cannot be opened, that counts as an expectation failure and the function returns
// empty text.
QString ReadAll(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return QString::fromUtf8(file.readAll());
}

// A full server-authentication login with a saved password. The backslash in the server name must
// survive both the list form and the file form.
TMsSqlDBLogonOption ServerLogin() {
  TMsSqlDBLogonOption o;
  o.FServer = "host\\SQLEXPRESS";
  o.FPort = "1433";
  o.FDatabase = "Sales";
  o.FUsername = "sa";
  o.FPassword = "password";
  o.FAuthentication = "SQL Server Authentication";
  o.FSavePassword = true;
  return o;
}

// Validate checks Server, then Database, then Authentication, stops at the first empty one and
// puts its message in FLastError. Any non-empty authentication text, such as "server", passes.
TEST(MsSqlLogonOption, ValidateNamesTheFirstMissingSetting) {
  TMsSqlDBLogonOption o;
  EXPECT_FALSE(o.Validate());
  EXPECT_EQ(o.FLastError, "Please choose Server.");
  o.FServer = "s";
  EXPECT_FALSE(o.Validate());
  EXPECT_EQ(o.FLastError, "Please choose Database.");
  o.FDatabase = "d";
  EXPECT_FALSE(o.Validate());
  EXPECT_EQ(o.FLastError, "Please choose Authentication.");
  o.FAuthentication = "server";
  EXPECT_TRUE(o.Validate());
  EXPECT_EQ(o.GetRegistryKey(), "Software\\Corvanta\\SqlServerList");
  EXPECT_EQ(TSQLiteDBLogonOption().GetRegistryKey(), "Software\\Corvanta\\SqliteList");
  EXPECT_EQ(o.GetTitle(), "SQL Server");
}

TEST(MsSqlLogonOption, RecentListKeepsBackslashNamesAndTheLastName) {
  ClearList();
  TMsSqlDBLogonOption saved = ServerLogin();
  // The entry name holds a backslash. In the store it is written with "_$slash$_" in its place, as
  // the direct reads below show. SetLastName records the name under LastServer.
  saved.SaveToRegistry("sa@host\\SQLEXPRESS:1433:Sales");
  saved.SetLastName("sa@host\\SQLEXPRESS:1433:Sales", "");
  {
    QSettings list = SqlServerList();
    // An entry written straight into the store under an escaped name, plus a LastTime group, test
    // the listing: the entry comes back as "old\\entry", and LastTime is not listed.
    list.setValue("old_$slash$_entry/Server", "legacy");
    list.setValue("LastTime/x", "1");
    EXPECT_EQ(list.value("LastServer").toString(), "sa@host\\SQLEXPRESS:1433:Sales");
    EXPECT_EQ(list.value("sa@host_$slash$_SQLEXPRESS:1433:Sales/Password").toString(),
              EncryptPassword("password"));
  }
  EXPECT_EQ(saved.GetRecentNames(), QStringList({"old\\entry", "sa@host\\SQLEXPRESS:1433:Sales"}));
  EXPECT_EQ(saved.GetLastName(""), "sa@host\\SQLEXPRESS:1433:Sales");
  // GetEntryKey writes a backslash in an entry name as "//". UnescapeEntryName turns both "//" and
  // "_$slash$_" back into backslashes.
  EXPECT_EQ(saved.GetEntryKey("a\\b"), "Software\\Corvanta\\SqlServerList\\a//b");
  EXPECT_EQ(TLogonOption::UnescapeEntryName("a//b_$slash$_c"), "a\\b\\c");

  TMsSqlDBLogonOption loaded;
  loaded.LoadFromRegistry("sa@host\\SQLEXPRESS:1433:Sales");
  EXPECT_EQ(loaded.FServer, "host\\SQLEXPRESS");
  EXPECT_EQ(loaded.FPassword, "password");
  EXPECT_TRUE(loaded.FPasswordEncrypted);
  EXPECT_TRUE(loaded.FSavePassword);
  EXPECT_EQ(loaded.FUsername, "sa");
  // FUseUnicode is never set by ServerLogin, so it loads as "False".
  EXPECT_EQ(loaded.FUseUnicode, "False");
}

// With Windows authentication, neither username nor password is stored and Save Password is false.
// With FSavePassword false, the username is kept but the password is empty, while
// PasswordEncrypted still reads true.
TEST(MsSqlLogonOption, RegistryKeepsNoLoginOfAnIntegratedLoginNorAnUnsavedPassword) {
  ClearList();
  TMsSqlDBLogonOption windows = ServerLogin();
  windows.FAuthentication = "Windows Authentication";
  windows.SaveToRegistry("w");
  TMsSqlDBLogonOption unsaved = ServerLogin();
  unsaved.FSavePassword = false;
  unsaved.SaveToRegistry("u");
  QSettings list = SqlServerList();
  EXPECT_EQ(list.value("w/Username").toString(), "");
  EXPECT_EQ(list.value("w/Password").toString(), "");
  EXPECT_FALSE(list.value("w/Save Password").toBool());
  EXPECT_EQ(list.value("u/Username").toString(), "sa");
  EXPECT_EQ(list.value("u/Password").toString(), "");
  EXPECT_TRUE(list.value("u/PasswordEncrypted").toBool());
}

TEST(MsSqlLogonOption, SessionSectionKeepsKeysInOrderAndThePasswordEnciphered) {
  testsupport::TempFolder folder;
  const QString path = folder.file("s.uld");
  TMsSqlDBLogonOption saved = ServerLogin();
  saved.FSavePassword = false;  // the section keeps the password all the same
  saved.SaveToFile(path, "SourceDB");
  // Keys come in a fixed order: the shared flags and password first, then DBType, then the SQL
  // Server keys. Every line ends in CRLF.
  EXPECT_EQ(ReadAll(path),
            "[SourceDB]\r\nSavePassword=0\r\nPasswordEncrypted=1\r\nPassword=2DFE22B66AA53F4C\r\n"
            "UseUnicode=0\r\nUseSSH=0\r\nDBType=SQL Server\r\nServer=host\\SQLEXPRESS\r\n"
            "Port=1433\r\nAuthentication=SQL Server Authentication\r\nUsername=sa\r\n"
            "Database=Sales\r\n");
  TMsSqlDBLogonOption loaded;
  loaded.LoadFromFile(path, "SourceDB");
  EXPECT_EQ(loaded.FPassword, "password");
  EXPECT_EQ(loaded.FServer, "host\\SQLEXPRESS");
  EXPECT_EQ(loaded.FAuthentication, "SQL Server Authentication");

  TMsSqlDBLogonOption defaults;
  // A missing section loads defaults: port 1433 and an empty password.
  defaults.LoadFromFile(path, "Missing");
  EXPECT_EQ(defaults.FPort, "1433");
  EXPECT_EQ(defaults.FPassword, "");
}

TEST(MsSqlLogonOption, TunnelSettingsTravelOnlyWhenTheTunnelIsUsed) {
  testsupport::TempFolder folder;
  const QString path = folder.file("s.uld");
  TMsSqlDBLogonOption saved = ServerLogin();
  saved.FUseSSH = true;
  saved.FSSHOption.FSSHHost = "gate";
  saved.FSSHOption.FSSHPort = 2222;
  saved.FSSHOption.FSSHUserName = "me";
  saved.FSSHOption.FSSHPassword = "secret123";
  saved.SaveToFile(path, "SourceDB");
  const QString text = ReadAll(path);
  // SSH keys are written only because FUseSSH is true. They appear after DBType and before Server,
  // with the SSH password enciphered, and load back with the port as a number.
  EXPECT_TRUE(
      text.contains("UseSSH=1\r\nDBType=SQL Server\r\nSSHHost=gate\r\nSSHPort=2222\r\n"
                    "SSHUserName=me\r\nSSHSavePassword=0\r\nSSHPasswordEncrypted=1\r\n"
                    "SSWBpofrlnd=0AB9Q5164N7K17OB05C5K1046O23B6V6\r\nStkawk="))
      << text.toStdString();
  TMsSqlDBLogonOption loaded;
  loaded.LoadFromFile(path, "SourceDB");
  EXPECT_TRUE(loaded.FUseSSH);
  EXPECT_EQ(loaded.FSSHOption.FSSHPassword, "secret123");
  EXPECT_EQ(loaded.FSSHOption.FSSHPort, 2222);
}

TEST(MsSqlLogonOption, AMalformedStoredPasswordFailsTheLoad) {
  testsupport::TempFolder folder;
  const QString path = folder.file("s.uld");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // A password that is not hex under PasswordEncrypted=1 makes LoadFromFile throw.
  file.write("[SourceDB]\r\nPasswordEncrypted=1\r\nPassword=not-hex\r\n");
  file.close();
  TMsSqlDBLogonOption o;
  try {
    o.LoadFromFile(path, "SourceDB");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Error: not a Hex String");
  }
}

TEST(MsSqlLogonOption, CommandLineArgumentsWithAliases) {
  TMsSqlDBLogonOption o;
  // Traced rules: a key with the provider prefix beats its plain alias whatever the order
  // (MSSQL_SERVER beats server), and keys match without case. Values are trimmed, so " db1 "
  // becomes "db1". An empty mssql_port lets port=1500 through. mssql_auth is lowercased. A value
  // splits at its first "=", so "Sales=2" stays whole.
  o.LoadFromParams({"session=a.uld", "MSSQL_SERVER= db1 ", "server=ignored",
                    "mssql_port=", "port=1500", "mssql_auth=SERVER", "username=sa",
                    "mssql_password=p w", "database=Sales=2"});
  EXPECT_EQ(o.FServer, "db1");
  EXPECT_EQ(o.FPort, "1500");
  EXPECT_EQ(o.FAuthentication, "server");
  EXPECT_EQ(o.FUsername, "sa");
  EXPECT_EQ(o.FPassword, "p w");
  EXPECT_EQ(o.FDatabase, "Sales=2");
  // Only prefixed keys are written, in a fixed order, each value in double quotes after a leading
  // space.
  EXPECT_EQ(o.GetCmdLineParams(),
            " mssql_username=\"sa\" mssql_password=\"p w\" mssql_server=\"db1\" "
            "mssql_port=\"1500\" mssql_database=\"Sales=2\" mssql_auth=\"server\"");

  o.LoadFromParams({"auth=Windows"});
  EXPECT_EQ(o.FAuthentication, "Windows");  // the alias keeps its letter case
}

TEST(MsSqlLogonOption, AppliesToAndReadsBackFromTheConnection) {
  struct Case {
    const char* auth;
    const char* port;
    bool server;
    int expectedPort;
  };
  // "SQL Server Authentication" and any letter case of "server" map to auServer and pass the
  // username and password on. "windows" and an empty text map to auWindows and pass neither. A
  // port that is not a number, or an empty one, becomes 1433. ReadFromConnection gives the full
  // authentication names and the port as text.
  const Case cases[] = {{"SQL Server Authentication", "1433", true, 1433},
                        {"sErVeR", "abc", true, 1433},
                        {"windows", "1500", false, 1500},
                        {"", "", false, 1433}};
  for (const Case& c : cases) {
    TMsSqlDBLogonOption o = ServerLogin();
    o.FAuthentication = c.auth;
    o.FPort = c.port;
    TDBConnection connection;
    o.ApplyToConnection(connection);
    EXPECT_EQ(connection.GetPort(), c.expectedPort) << c.auth;
    EXPECT_EQ(connection.GetSpecificOption("Authentication"), c.server ? "auServer" : "auWindows");
    EXPECT_EQ(connection.GetUsername(), c.server ? "sa" : "");
    EXPECT_EQ(connection.GetPassword(), c.server ? "password" : "");

    TMsSqlDBLogonOption back;
    back.ReadFromConnection(connection);
    EXPECT_EQ(back.FAuthentication,
              c.server ? "SQL Server Authentication" : "Windows Authentication");
    EXPECT_EQ(back.FPort, QString::number(c.expectedPort));
  }
  TDBConnection empty;
  TMsSqlDBLogonOption back;
  back.ReadFromConnection(empty);
  // A connection with nothing set reads back port 1433.
  EXPECT_EQ(back.FPort, "1433");
}

TEST(DBLogonOption, DescribesTheConnectionFromItsParts) {
  TMsSqlDBLogonOption o;
  TDBConnection c;
  c.SetServer("srv");
  // The description is the server, then ":db" once a database is set. With a port and a username
  // it becomes "user@server:port:db". GetDebugText writes UseSSH true as -1 and UseUnicode as its
  // stored text.
  EXPECT_EQ(o.GetConnectionDescription(c), "srv");
  c.SetDatabase("db");
  EXPECT_EQ(o.GetConnectionDescription(c), "srv:db");
  c.SetPort(1433);
  c.SetUsername("sa");
  EXPECT_EQ(o.GetConnectionDescription(c), "sa@srv:1433:db");
  o.FUseSSH = true;
  o.FUseUnicode = "True";
  EXPECT_EQ(o.GetDebugText(), "DBType: SQL Server, UseSSH: -1, UseUnicode: True");
}

TEST(SqliteLogonOption, FileSettingsAndTheirForms) {
  TSQLiteDBLogonOption o;
  // SQLite needs only a database. sqlite_database beats database, and the command line writes only
  // the prefixed key.
  EXPECT_FALSE(o.Validate());
  EXPECT_EQ(o.FLastError, "Please choose Database.");
  o.LoadFromParams({"database=/tmp/a.sqlite"});
  EXPECT_EQ(o.FDatabase, "/tmp/a.sqlite");
  o.LoadFromParams({"sqlite_database=/tmp/b.sqlite", "database=/tmp/a.sqlite"});
  EXPECT_EQ(o.GetCmdLineParams(), " sqlite_database=\"/tmp/b.sqlite\"");
  TDBConnection c;
  o.ApplyToConnection(c);
  EXPECT_EQ(c.GetDatabase(), "/tmp/b.sqlite");
  EXPECT_EQ(o.GetConnectionDescription(c), "/tmp/b.sqlite");
  EXPECT_EQ(o.GetDBType(), "SQLite");

  testsupport::TempFolder folder;
  o.SaveToFile(folder.file("s.uld"), "SourceDB");
  TSQLiteDBLogonOption loaded;
  loaded.LoadFromFile(folder.file("s.uld"), "SourceDB");
  EXPECT_EQ(loaded.FDatabase, "/tmp/b.sqlite");
}

TEST(PostgresLogonOption, CommandLineAliasesAndThePasswordFromTheEnvironment) {
  TPostgreSQLDBLogonOption o;
  EXPECT_FALSE(o.Validate());
  EXPECT_EQ(o.FLastError, "Please choose Server.");
  // The environment password is used because no password argument is given. pg_server is trimmed
  // and beats the server alias, and the SSL mode is lowercased.
  qputenv(TPostgreSQLDBLogonOption::kPasswordVariable, "from env");
  o.LoadFromParams({"server=alias", "pg_server= db.example.org ", "database=shop",
                    "pg_username=report", "pg_port=x", "pg_sslmode=Require"});
  EXPECT_EQ(o.FServer, "db.example.org");
  EXPECT_EQ(o.FDatabase, "shop");
  EXPECT_EQ(o.FPassword, "from env");
  EXPECT_EQ(o.FSSLMode, "require");
  EXPECT_TRUE(o.Validate());
  // Each LoadFromParams starts again from defaults. This call gives no username, so it comes out
  // empty, and no port, so it is 5432. The password argument wins over the environment variable.
  o.LoadFromParams({"pg_server=h", "pg_database=d", "password=given"});
  EXPECT_EQ(o.FPassword, "given");
  EXPECT_EQ(o.FPort, "5432");
  EXPECT_EQ(o.GetCmdLineParams(),
            " dbtype=\"postgres\" pg_username=\"\" pg_password=\"given\" pg_server=\"h\""
            " pg_port=\"5432\" pg_database=\"d\"");
  // The variable is removed so it does not reach other tests.
  qunsetenv(TPostgreSQLDBLogonOption::kPasswordVariable);

  // A port that is no number connects to 5432; the SSL mode is a provider option.
  o.FPort = "x";
  o.FSSLMode = "verify-full";
  TDBConnection c;
  o.ApplyToConnection(c);
  // ApplyToConnection sends 5432 in place of "x", and ReadFromConnection reads back "5432", not
  // the original text.
  EXPECT_EQ(c.GetPort(), 5432);
  EXPECT_EQ(c.GetSpecificOption("SSLMode"), "verify-full");
  TPostgreSQLDBLogonOption back;
  back.ReadFromConnection(c);
  EXPECT_EQ(back.FPort, "5432");
  EXPECT_EQ(back.FSSLMode, "verify-full");
  EXPECT_EQ(back.GetRegistryKey(), "Software\\Corvanta\\PostgresList");
}

TEST(PostgresLogonOption, SessionSectionKeysAndDefaults) {
  testsupport::TempFolder folder;
  const QString path = folder.file("s.uld");
  TPostgreSQLDBLogonOption saved;
  saved.FServer = "db";
  saved.FDatabase = "shop";
  saved.FUsername = "report";
  saved.FPassword = "password";
  saved.FSSLMode = "require";
  saved.SaveToFile(path, "SourceDB");
  // The PostgreSQL section has no Authentication key and puts SSLMode last. A missing section
  // defaults to port 5432.
  EXPECT_EQ(ReadAll(path),
            "[SourceDB]\r\nSavePassword=0\r\nPasswordEncrypted=1\r\nPassword=2DFE22B66AA53F4C\r\n"
            "UseUnicode=0\r\nUseSSH=0\r\nDBType=PostgreSQL\r\nServer=db\r\nPort=5432\r\n"
            "Username=report\r\nDatabase=shop\r\nSSLMode=require\r\n");
  TPostgreSQLDBLogonOption loaded;
  loaded.LoadFromFile(path, "SourceDB");
  EXPECT_EQ(loaded.FPassword, "password");
  EXPECT_EQ(loaded.FSSLMode, "require");
  TPostgreSQLDBLogonOption defaults;
  defaults.LoadFromFile(path, "Missing");
  EXPECT_EQ(defaults.FPort, "5432");
  EXPECT_EQ(defaults.FPassword, "");
}

TEST(MySqlLogonOption, CommandLineSessionSectionAndConnection) {
  TMySQLDBLogonOption o;
  EXPECT_FALSE(o.Validate());
  EXPECT_EQ(o.FLastError, "Please choose Server.");
  // The variable is removed right after loading, since the password has already been copied into
  // FPassword. The SSL mode is lowercased, "REQUIRED" becoming "required".
  qputenv(TMySQLDBLogonOption::kPasswordVariable, "from env");
  o.LoadFromParams({"server=alias", "mysql_server= db.example.org ", "database=shop",
                    "mysql_username=report", "mysql_port=x", "mysql_sslmode=REQUIRED"});
  qunsetenv(TMySQLDBLogonOption::kPasswordVariable);
  EXPECT_EQ(o.FServer, "db.example.org");
  EXPECT_EQ(o.FDatabase, "shop");
  EXPECT_EQ(o.FPassword, "from env");
  EXPECT_EQ(o.FSSLMode, "required");
  o.LoadFromParams({"mysql_server=h", "mysql_database=d", "password=given"});
  EXPECT_EQ(o.FPort, "3306");
  EXPECT_EQ(o.GetCmdLineParams(),
            " dbtype=\"mysql\" mysql_username=\"\" mysql_password=\"given\" mysql_server=\"h\""
            " mysql_port=\"3306\" mysql_database=\"d\"");
  EXPECT_EQ(o.GetRegistryKey(), "Software\\Corvanta\\MysqlList");

  o.FPort = "x";
  TDBConnection c;
  o.ApplyToConnection(c);
  EXPECT_EQ(c.GetPort(), 3306);

  testsupport::TempFolder folder;
  const QString path = folder.file("s.uld");
  o.FPassword = "password";
  o.FSSLMode = "required";
  o.SaveToFile(path, "SourceDB");
  // The file keeps Port=x as typed even though the connection got 3306. Username is empty because
  // the second load reset it.
  EXPECT_EQ(ReadAll(path),
            "[SourceDB]\r\nSavePassword=0\r\nPasswordEncrypted=1\r\nPassword=2DFE22B66AA53F4C\r\n"
            "UseUnicode=0\r\nUseSSH=0\r\nDBType=MySQL\r\nServer=h\r\nPort=x\r\n"
            "Username=\r\nDatabase=d\r\nSSLMode=required\r\n");
  TMySQLDBLogonOption defaults;
  defaults.LoadFromFile(path, "Missing");
  EXPECT_EQ(defaults.FPort, "3306");
}

TEST(OdbcLogonOption, CommandLineSessionSectionAndConnection) {
  TOdbcDBLogonOption o;
  EXPECT_FALSE(o.Validate());
  EXPECT_EQ(o.FLastError, "Please choose Data Source.");
  qputenv(TOdbcDBLogonOption::kPasswordVariable, "from env");
  // odbc_dsn is trimmed into FDataSource. With no password given, the environment variable
  // supplies it.
  o.LoadFromParams({"odbc_dsn= Sales ", "username=report"});
  EXPECT_EQ(o.FDataSource, "Sales");
  EXPECT_EQ(o.FUsername, "report");
  EXPECT_EQ(o.FPassword, "from env");
  // A password in the string wins over the environment; an argument over both.
  o.LoadFromParams({"odbc_connect=DRIVER={D};PWD=in string;Database=x"});
  EXPECT_EQ(o.FPassword, "in string");
  o.LoadFromParams({"odbc_connect=DRIVER={D};PWD=in string;Database=x", "odbc_password=arg"});
  qunsetenv(TOdbcDBLogonOption::kPasswordVariable);
  EXPECT_EQ(o.FPassword, "arg");
  // The PWD part is cut out of the connect string and the rest keeps its order. ReadFromConnection
  // gives back the connect string but no data source.
  EXPECT_EQ(o.FConnectString, "DRIVER={D};Database=x");
  EXPECT_TRUE(o.Validate());
  EXPECT_EQ(o.GetCmdLineParams(),
            " dbtype=\"odbc\" odbc_connect=\"DRIVER={D};Database=x\" odbc_username=\"\""
            " odbc_password=\"arg\"");
  EXPECT_EQ(o.GetRegistryKey(), "Software\\Corvanta\\OdbcList");

  TDBConnection c;
  o.ApplyToConnection(c);
  EXPECT_EQ(c.GetDatabase(), "DRIVER={D};Database=x");
  EXPECT_EQ(c.GetSpecificOption("ConnectString"), "DRIVER={D};Database=x");
  TOdbcDBLogonOption back;
  back.ReadFromConnection(c);
  EXPECT_EQ(back.FConnectString, "DRIVER={D};Database=x");
  EXPECT_EQ(back.FDataSource, "");

  // A string written by hand into a session file gives its password up on loading.
  testsupport::TempFolder folder;
  const QString path = folder.file("s.uld");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[SourceDB]\r\nDBType=ODBC\r\nConnectString=DSN=x;PWD=hand\r\n");
  file.close();
  TOdbcDBLogonOption loaded;
  loaded.LoadFromFile(path, "SourceDB");
  EXPECT_EQ(loaded.FConnectString, "DSN=x");
  EXPECT_EQ(loaded.FPassword, "hand");
  loaded.FPassword.clear();
  loaded.SaveToFile(path, "SourceDB");
  // The password taken out of the hand-written string is not put back into it, so after it is
  // cleared, saving leaves no trace of it in the file.
  EXPECT_FALSE(ReadAll(path).contains("hand"));
}

}  // namespace
