/*
 * Exercises TDBLogon through one factory per test. A logon can come from command-line arguments,
 * from a section of a session file, or, for SQL Server, from a dialog class looked up by name. A
 * failed logon throws an Exception whose message names the route ("via cmd" or "via ini") and the
 * database, followed by the driver's own text. The last test runs a script of several statements
 * through the factory's TSqlExecutor, then reads back what was written with a TDBQuery on the same
 * connection.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "../db_fixture/sqlite_fixture.h"
#include "base/exception.h"
#include "db/db_class_registration.h"
#include "db/db_connection.h"
#include "db/db_logon.h"
#include "db/db_logon_option.h"
#include "db/db_object_factory.h"
#include "db/db_query.h"
#include "db/sql_executor.h"
#include "db/sqlite_db_logon_option.h"

namespace {

// Turns the outcome of an action into text so a test can compare messages. Only Exception is
// caught; any other exception passes through, and a normal return gives "no exception".
QString MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "no exception";
}

TEST(DBLogon, LogsOnFromCommandLineArgumentsAndOff) {
  dbtest::TestDatabase db("create table t(a);");
  TDBObjectFactory factory("Sqlite");
  TDBLogon& logon = factory.GetLogon();
  EXPECT_FALSE(logon.IsConnected());
  // The plain "database" key works for SQLite just as the sqlite_database form used elsewhere
  // does.
  EXPECT_TRUE(logon.LogonFromParams({"dbtype=sqlite", "database=" + db.Path()}));
  EXPECT_TRUE(logon.IsConnected());
  EXPECT_EQ(logon.GetConnectionDescription(), db.Path());
  EXPECT_TRUE(logon.CheckConnection());
  logon.Logoff();
  EXPECT_FALSE(logon.IsConnected());
  // CheckConnection connects again after Logoff, so it returns true and the logon is connected
  // once more.
  EXPECT_TRUE(logon.CheckConnection());  // reconnects
  EXPECT_TRUE(logon.IsConnected());
}

TEST(DBLogon, AFailedLogonCarriesTheDriverText) {
  dbtest::TestDatabase db;
  // The file is named inside the temporary folder but never created, so the driver answers "unable
  // to open database file".
  const QString missing = db.Folder().file("missing.sqlite");
  TDBObjectFactory factory("Sqlite");
  const QString message =
      MessageOf([&] { factory.GetLogon().LogonFromParams({"sqlite_database=" + missing}); });
  EXPECT_TRUE(message.startsWith("Can not via cmd login database " + missing +
                                 ". unable to open database file"))
      << message.toStdString();

  QString shown;
  // Once a show-message callback is set, CheckConnection reports the failure through it and
  // returns false instead of throwing.
  factory.GetLogon().SetShowMessage([&](const QString& text) { shown = text; });
  EXPECT_FALSE(factory.GetLogon().CheckConnection());
  EXPECT_TRUE(shown.contains("unable to open database file")) << shown.toStdString();
}

TEST(DBLogon, LogsOnFromASessionFileSection) {
  dbtest::TestDatabase db("create table t(a);");
  const QString session = db.Folder().file("s.uld");
  TSQLiteDBLogonOption settings;
  settings.FDatabase = db.Path();
  settings.SaveToFile(session, "SourceDB");
  TDBObjectFactory factory("Sqlite");
  EXPECT_TRUE(factory.GetLogon().LogonFromFile(session, "SourceDB"));

  // The second save points the same section at a file that does not exist. A fresh factory then
  // fails, and its message says "via ini".
  settings.FDatabase = db.Folder().file("gone.sqlite");
  settings.SaveToFile(session, "SourceDB");
  TDBObjectFactory other("Sqlite");
  EXPECT_TRUE(MessageOf([&] {
                other.GetLogon().LogonFromFile(session, "SourceDB");
              }).startsWith("Can not via ini login database " + settings.FDatabase + ". "));
}

TEST(DBLogon, AMalformedStoredPasswordStopsAFileLogon) {
  dbtest::TestDatabase db;
  const QString session = db.Folder().file("s.uld");
  QFile file(session);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The section is written by hand with PasswordEncrypted=1 and a password that is not
  // hexadecimal. Loading it fails with the hex error before any server is contacted.
  file.write("[SourceDB]\r\nPasswordEncrypted=1\r\nPassword=XYZ\r\nServer=127.0.0.1\r\n");
  file.close();
  TDBObjectFactory factory("MsSql");
  EXPECT_EQ(MessageOf([&] { factory.GetLogon().LogonFromFile(session, "SourceDB"); }),
            "Error: not a Hex String");
}

TEST(DBLogon, AnUnreachableSqlServerGivesTheDriverText) {
  // Port 1 on the loopback address has no server behind it, so the driver's "Unable to connect"
  // comes back inside the logon message.
  RegisterDBClasses();
  TDBObjectFactory factory("MsSql");
  const QString message = MessageOf([&] {
    factory.GetLogon().LogonFromParams({"mssql_server=127.0.0.1", "mssql_port=1",
                                        "mssql_database=Sales", "mssql_auth=server",
                                        "mssql_username=sa", "mssql_password=secret"});
  });
  EXPECT_TRUE(message.startsWith("Can not via cmd login database Sales. "))
      << message.toStdString();
  EXPECT_TRUE(message.contains("Unable to connect")) << message.toStdString();
  // The password given as an argument must not appear in the message. mssql_auth=server still
  // reaches the connection as auServer, even though the logon failed.
  EXPECT_FALSE(message.contains("secret"));
  EXPECT_EQ(factory.GetConnection().GetSpecificOption("Authentication"), "auServer");
}

TEST(DBLogon, TheDialogIsFoundByNameOnlyWhenAskedFor) {
  RegisterDBClasses();
  TDBObjectFactory factory("MsSql");
  // The factory is built without the dialog class. Only LogonWithDialog looks the class up, and
  // then fails because no such class is registered.
  EXPECT_EQ(MessageOf([&] { factory.GetLogon().LogonWithDialog(); }),
            "Can not find class type: UMsSqlLogonForm.TMsSqlLogonForm");
}

TEST(UniSqlExecutor, RunsAScriptAndStopsAtTheFirstFailure) {
  dbtest::TestDatabase db("create table t(a);");
  TDBObjectFactory factory("Sqlite");
  ASSERT_TRUE(factory.GetLogon().LogonFromParams({"database=" + db.Path()}));
  TSqlExecutor& executor = factory.GetSqlExecutor();
  // The second statement has a semicolon inside a string, which must not split it.
  EXPECT_TRUE(executor.Execute("insert into t values (1);\ninsert into t values ('x;y');"));
  // Execution stops at the failing statement, but the insert of 2 before it stays, as the final
  // "1|x;y|2" shows.
  EXPECT_TRUE(MessageOf([&] {
                executor.Execute("insert into t values (2); insert into nope values (3);");
              }).contains("no such table: nope"));
  TDBQuery check(&factory.GetConnection());
  check.SetSql("select group_concat(a, '|') from t");
  check.Execute();
  EXPECT_EQ(check.FieldText(0), "1|x;y|2");
}

}  // namespace
