/*
 * Checks the statement splitters for SQLite, PostgreSQL, MySQL and GO-separated scripts, then
 * checks TDBScript running a split script on SQLite. Each splitter test runs a table of named
 * cases and compares the list of statements returned. The TDBScript tests check the order in which
 * statements run, where a select's rows end up, and how the error handler's action decides whether
 * the run stops or goes on.
 */
#include <gtest/gtest.h>

#include "../db_fixture/sqlite_fixture.h"
#include "db/db_error.h"
#include "db/db_query.h"
#include "db/db_script.h"
#include "db/script_splitter.h"

namespace {

// One splitter case: a label shown on failure, the script, and the statements expected from it, in
// order.
struct SplitCase {
  const char* name;
  const char* script;
  QStringList statements;
};

// SQLite statements keep their closing semicolon, and a comment before a statement stays attached
// to it. A trigger's begin ... end body stays one statement despite the semicolons inside it.
// Pieces holding only blanks or comments are dropped.
TEST(SplitSqliteScript, RespectsStringsCommentsAndTriggerBodies) {
  const SplitCase cases[] = {
      {"plain", "select 1; select 2;", {"select 1;", "select 2;"}},
      {"no final semicolon", "select 1;\nselect 2", {"select 1;", "select 2"}},
      {"semicolon in string",
       "insert into t values ('a;b'); select 1;",
       {"insert into t values ('a;b');", "select 1;"}},
      {"semicolon in comments",
       "select 1 -- not; here\n; /* nor; here */ select 2;",
       {"select 1 -- not; here\n;", "/* nor; here */ select 2;"}},
      {"trigger body",
       "create trigger tr after insert on t begin update t set a = 1; delete from u; end; select "
       "3;",
       {"create trigger tr after insert on t begin update t set a = 1; delete from u; end;",
        "select 3;"}},
      {"blank and comment-only pieces",
       " ;\n-- only a comment\n;  select 1;  /* tail */ ",
       {"select 1;"}},
      {"quoted identifier",
       "select \"a;b\" from t; select 2;",
       {"select \"a;b\" from t;", "select 2;"}},
  };
  for (const SplitCase& c : cases)
    EXPECT_EQ(SplitSqliteScript(QString::fromUtf8(c.script)), c.statements) << c.name;
}

// PostgreSQL statements lose their closing semicolon. A backslash escapes a quote only after E:
// E'a\';b' is one string, while in 'c\' the quote ends it. In name'x;y' the trailing e is no E
// prefix, but the string still hides its semicolon. Block comments nest. Dollar-quoted bodies,
// tagged or not, hide semicolons. $1 and a$b open no quote. An unclosed string swallows the rest
// of the script.
TEST(SplitPostgresScript, RespectsQuotesDollarBodiesAndComments) {
  const SplitCase cases[] = {
      {"plain", "select 1; select 2;", {"select 1", "select 2"}},
      {"no final semicolon", "select 1;\nselect 2", {"select 1", "select 2"}},
      {"semicolon in strings and names",
       "insert into t values ('a;b', 'it''s;'); select \"x;y\" from t;",
       {"insert into t values ('a;b', 'it''s;')", "select \"x;y\" from t"}},
      {"backslash escapes only in E strings",
       "select E'a\\';b'; select 'c\\'; select 3",
       {"select E'a\\';b'", "select 'c\\'", "select 3"}},
      {"a name ending in e is no E string",
       "select name'x;y' from t; select 2",
       {"select name'x;y' from t", "select 2"}},
      {"comments, nested ones too",
       "select 1 -- not; here\n; /* a /* nested; */ still; */ select 2;",
       {"select 1 -- not; here", "/* a /* nested; */ still; */ select 2"}},
      {"dollar-quoted bodies",
       "create function f() returns int as $$ select 1; $$ language sql;"
       " do $body$ begin perform 1; end $body$; select 3",
       {"create function f() returns int as $$ select 1; $$ language sql",
        "do $body$ begin perform 1; end $body$", "select 3"}},
      {"parameters and names with $ are no quotes",
       "prepare p as select $1; select a$b; from t; select 4",
       {"prepare p as select $1", "select a$b", "from t", "select 4"}},
      {"blank and comment-only pieces",
       " ;\n-- only a comment\n;  select 1;  /* tail */ ",
       {"select 1"}},
      {"unterminated string runs to the end", "select 'open; select 2", {"select 'open; select 2"}},
  };
  for (const SplitCase& c : cases)
    EXPECT_EQ(SplitPostgresScript(QString::fromUtf8(c.script)), c.statements) << c.name;
}

TEST(SplitMySqlScript, RespectsQuotesBackquotesAndComments) {
  const SplitCase cases[] = {
      {"plain", "select 1; select 2", {"select 1", "select 2"}},
      {"semicolons in strings with both escapes and in names",
       "select 'a\\';b', \"c\\\";d\", 'it''s;' from `x;y`; select 2",
       {"select 'a\\';b', \"c\\\";d\", 'it''s;' from `x;y`", "select 2"}},
      {"a doubled backquote stays in the name",
       "select 1 from `a``;b`; select 2",
       {"select 1 from `a``;b`", "select 2"}},
      {"hash and dash comments (the dash one needs a blank)",
       "select 1 # not; here\n; select 2 -- no; here\n; select 3--1;",
       {"select 1 # not; here", "select 2 -- no; here", "select 3--1"}},
      {"a piece of comments only is no statement",
       "select 1; # the end\n-- really;\n/* ; */",
       {"select 1"}},
      {"block comments do not nest",
       "select /* a /* b; */ 1; select 2",
       {"select /* a /* b; */ 1", "select 2"}},
      {"the client's DELIMITER lines keep bodies whole",
       "DELIMITER //\ncreate procedure p() begin select 1; select 2; end//\n"
       "delimiter ;\nselect 'delimiter x'; call p()",
       {"create procedure p() begin select 1; select 2; end", "select 'delimiter x'", "call p()"}},
      {"a column named delimiter is no command",
       "select delimiter from t; select 2",
       {"select delimiter from t", "select 2"}},
  };
  for (const SplitCase& c : cases)
    EXPECT_EQ(SplitMySqlScript(QString::fromUtf8(c.script)), c.statements) << c.name;
}

// A batch ends at a line holding only GO, in any case and with blanks around it. CR LF line ends
// are handled, line breaks around each batch are dropped, and empty batches are discarded.
TEST(SplitGoBatches, CutsAtLinesHoldingOnlyGo) {
  const SplitCase cases[] = {
      {"one batch", "select 1; select 2", {"select 1; select 2"}},
      {"two batches",
       "create table t(a int)\r\nGO\r\ninsert into t values(1)\r\n",
       {"create table t(a int)", "insert into t values(1)"}},
      {"go in any case with blanks", "select 1\n  go  \nselect 2\nGo\n", {"select 1", "select 2"}},
      {"go inside a line is text", "select 'go' as go\nselect 2", {"select 'go' as go\nselect 2"}},
      {"empty batches dropped", "GO\n\nGO\nselect 1\nGO", {"select 1"}},
  };
  for (const SplitCase& c : cases)
    EXPECT_EQ(SplitGoBatches(QString::fromUtf8(c.script)), c.statements) << c.name;
}

// The trigger is created between the two inserts, so it fires only for row 2: its b becomes z!
// while row 1 keeps x;y. The select's rows stay in the data set, which still holds exactly those
// two rows after the last insert.
TEST(DBScript, RunsStatementsInOrderAndKeepsTheRowsOfTheSelect) {
  dbtest::TestDatabase db("create table t(a integer, b text);");
  auto connection = db.Connect();
  TDBQuery dataSet(connection.get());
  dataSet.SetQueryRecCount(true);
  TDBScript script(connection.get());
  // The select's result goes into this data set. Because SetQueryRecCount was set on it, the count
  // is known without reading the rows.
  script.SetDataSet(&dataSet);
  script.SetSql(
      "insert into t values (1, 'x;y');\n"
      "create trigger tr after insert on t begin update t set b = b || '!' where a = new.a; end;\n"
      "insert into t values (2, 'z');\n"
      "select a, b from t order by a;\n"
      "insert into t values (3, 'later');");
  script.Execute();
  ASSERT_TRUE(dataSet.IsActive());
  EXPECT_EQ(dataSet.RecordCount(), 2);  // counted when the select ran
  EXPECT_EQ(dataSet.FieldText(1), "x;y");
  dataSet.Next();
  EXPECT_EQ(dataSet.FieldText(1), "z!");
  dataSet.Next();
  EXPECT_TRUE(dataSet.Eof());
}

// The handler receives the error and the failing statement, semicolon included. Since it leaves
// the action alone, Execute rethrows and the third insert never runs, so only one row remains.
TEST(DBScript, AFailingStatementReachesTheHandlerAndEndsTheScript) {
  dbtest::TestDatabase db("create table t(a integer);");
  auto connection = db.Connect();
  TDBScript script(connection.get());
  QString failedStatement;
  QString failedMessage;
  script.SetOnError([&](const EDBError& error, const QString& statement, TScriptErrorAction&) {
    failedStatement = statement;
    failedMessage = error.Message();
  });
  script.SetSql(
      "insert into t values (1); insert into missing values (2); insert into t values (3);");
  EXPECT_THROW(script.Execute(), EDBError);
  EXPECT_EQ(failedStatement, "insert into missing values (2);");
  EXPECT_TRUE(failedMessage.contains("no such table: missing")) << failedMessage.toStdString();

  TDBQuery check(connection.get());
  check.SetSql("select count(*) from t");
  check.Execute();
  EXPECT_EQ(check.FieldText(0), "1");  // the statement after the failure never ran
}

TEST(DBScript, ContinueSkipsTheFailingStatement) {
  dbtest::TestDatabase db("create table t(a integer);");
  auto connection = db.Connect();
  TDBScript script(connection.get());
  // Setting Continue skips the bogus statement and lets the run go on, so both rows 1 and 3 are
  // inserted.
  script.SetOnError([](const EDBError&, const QString&, TScriptErrorAction& action) {
    action = TScriptErrorAction::Continue;
  });
  script.SetSql("insert into t values (1); bogus; insert into t values (3);");
  script.Execute();
  TDBQuery check(connection.get());
  check.SetSql("select group_concat(a) from t");
  check.Execute();
  EXPECT_EQ(check.FieldText(0), "1,3");
}

}  // namespace
