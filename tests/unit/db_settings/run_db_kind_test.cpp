/*
 * Checks the order RunDBKind follows to pick a kind. A dbtype argument in any letter case comes
 * first, then the SourceDB section of the session file. MsSql is used when neither gives a kind or
 * the file is missing.
 */
#include <gtest/gtest.h>

#include "db/run_db_kind.h"
#include "db/sqlite_db_logon_option.h"
#include "qt_test_support.h"

namespace {

TEST(RunDBKind, ArgumentThenSessionSectionThenSqlServer) {
  testsupport::TempFolder folder;
  const QString session = folder.file("s.uld");
  TSqliteDBLogonOption settings;
  settings.FDatabase = "/tmp/x.sqlite";
  settings.SaveToFile(session, "SourceDB");
  EXPECT_EQ(RunDBKind({"dbtype=sqlite"}), "Sqlite");
  EXPECT_EQ(RunDBKind({"DBTYPE=SQL Server", "session=" + session}), "MsSql");
  EXPECT_EQ(RunDBKind({"session=" + session}), "Sqlite");
  EXPECT_EQ(RunDBKind({"session=" + folder.file("none.uld")}), "MsSql");
  EXPECT_EQ(RunDBKind({}), "MsSql");
}

}  // namespace
