/*
 * Tests TUniDBReader, the reader a TDBConvertObjectFactory makes for a logged-on connection,
 * against the fixture's kinds table. A reader gets a source kind, a table name and SQL, and is
 * then opened whole (Open), sampled (OpenFirst) or run early (OpenAhead). Rows are walked with
 * HasNext and Next and read as text by column index. The tests cover statement counting before
 * anything runs, each provider's read-only check, a connection that is read-only only while a
 * result is open, record counts that cannot be had, logging of failed SQL, forward-only
 * positioning, the rejected-rows file name, and the fetch size taken from the read settings.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include "../db_fixture/sqlite_fixture.h"
#include "base/app_folders.h"
#include "db/db_connection.h"
#include "db/db_convert_object_factory.h"
#include "db/db_error.h"
#include "db/db_logon.h"
#include "db/db_object_factory.h"
#include "db/db_query.h"
#include "db/db_read_settings.h"
#include "db/sql_server_uni_provider.h"
#include "db/uni_db_reader.h"
#include "logging/log.h"
#include "logging/logger.h"
#include "logging/memory_log_appender.h"
#include "qt_test_support.h"

namespace {

class UniDBReader : public ::testing::Test {
 protected:
  // The order matters: the logon comes first, then the convert factory gets the connection, and
  // only then is the reader made from that factory.
  void SetUp() override {
    ASSERT_TRUE(factory_.GetLogon().LogonFromParams({"database=" + db_.Path()}));
    convert_.SetConnection(&factory_.GetConnection());
    reader_ = convert_.NewReader();
  }

  // These helpers only set fields; nothing runs until Open or OpenFirst.
  void ReadTable(const QString& sql) {
    reader_->FSourceKind = "Table";
    reader_->FTableName = "kinds";
    reader_->FSql = sql;
  }
  void ReadQuery(const QString& sql) {
    reader_->FSourceKind = "Query";
    reader_->FSql = sql;
  }

  // Every row as "a|b|c", read the way the row loop reads.
  QStringList AllRows() {
    QStringList rows;
    QString value;
    // Reads the way the export's row loop does: check HasNext, read each column through
    // GetFilteredValue, then call Next. One value buffer is reused for every column.
    for (; reader_->HasNext(); reader_->Next()) {
      QStringList row;
      for (int i = 0; i < reader_->GetColumnCount(); ++i) {
        reader_->GetFilteredValue(i, value);
        row << value;
      }
      rows << row.join('|');
    }
    return rows;
  }

  dbtest::TestDatabase db_{QString::fromUtf8(dbtest::kTypesSql)};
  TDBObjectFactory factory_{"Sqlite"};
  TDBConvertObjectFactory convert_;
  std::unique_ptr<TDBReader> reader_;
};

TEST_F(UniDBReader, SamplesATableThroughItsFirstRows) {
  ReadTable("select \"id\",\"name\" from \"kinds\"");
  // OpenFirst(2) appends "limit 2" to the SQL itself, so FSql afterwards holds the text that
  // actually ran.
  reader_->OpenFirst(2);
  EXPECT_EQ(reader_->FSql, "select \"id\",\"name\" from \"kinds\" limit 2");
  EXPECT_EQ(reader_->GetColumnCount(), 2);
  EXPECT_EQ(reader_->GetColumnName(1), "name");
  EXPECT_EQ(reader_->GetRecordCount(), 2);
  // The null name in row 2 comes out as empty text, giving "2|". After Close, both counts fall
  // back to 0.
  EXPECT_EQ(AllRows(), QStringList({"1|" + QString::fromUtf8("Grüße 日本"), "2|"}));
  reader_->Close();
  EXPECT_EQ(reader_->GetRecordCount(), 0);
  EXPECT_EQ(reader_->GetColumnCount(), 0);
}

TEST_F(UniDBReader, ReadsATableRowByRowAsText) {
  ReadTable("select * from \"kinds\" order by id");
  reader_->Open();
  // RecNo is 1-based: it is 1 on the first row and 4, one past the last of the 3 rows, once all
  // rows are read. A table read runs one-directional.
  EXPECT_EQ(reader_->GetRecNo(), 1);
  EXPECT_EQ(reader_->GetRecordCount(), 3);
  EXPECT_TRUE(dynamic_cast<TUniDBReader&>(*reader_).GetQuery().GetUniDirectional());
  EXPECT_EQ(AllRows(), QStringList({"1|" + QString::fromUtf8("Grüße 日本") +
                                        "|12.5|1.5|2014-06-02 10:20:30|2014-06-01|True|0AFF|a;b",
                                    "2||||||False||",
                                    "3|it's|-3|2.25|2020-01-31 23:59:59.125|2020-02-29||00|"}));
  EXPECT_EQ(reader_->GetRecNo(), 4);
  EXPECT_EQ(reader_->GetSourceText(), "From Table: kinds");
  // Once a schema is set, the source text names schema.table.
  reader_->FSchema = "main";
  EXPECT_EQ(reader_->GetSourceText(), "From Table: main.kinds");
}

// The three statements are counted before any of them runs, so the temp table "picked" is never
// made, as the count of 0 shows. Open and OpenFirst give the same refusal, and HasNext stays
// false.
TEST_F(UniDBReader, AQueryOfSeveralStatementsIsRefusedBeforeAnythingRuns) {
  ReadQuery(
      "create temp table picked as select id, name from kinds where id > 1;\n"
      "insert into picked values (9, 'x;y');\n"
      "with ordered as (select * from picked) select id, name from ordered order by id;");
  const QString refusal = "An export's query must be one statement; this one holds 3.";
  EXPECT_EQ(dynamic_cast<TUniDBReader&>(*reader_).StatementCountProblem(), refusal);
  EXPECT_EQ(testsupport::FailureOf([&] { reader_->Open(); }), refusal);
  EXPECT_EQ(testsupport::FailureOf([&] { reader_->OpenFirst(10); }), refusal);
  EXPECT_FALSE(reader_->HasNext());
  TDBQuery made(&factory_.GetConnection());
  made.SetSql("select count(*) from sqlite_temp_master where name = 'picked'");
  made.Execute();
  EXPECT_EQ(made.FieldText(0), "0");

  // One statement, whatever its strings, names and comments hold.
  ReadQuery("select 'a;b' as \"c;d\" /* ; */ from kinds where id = 1 -- ;\n;\n-- done");
  EXPECT_TRUE(dynamic_cast<TUniDBReader&>(*reader_).StatementCountProblem().isEmpty());
  reader_->Open();
  EXPECT_EQ(reader_->GetColumnName(0), "c;d");
  EXPECT_EQ(AllRows(), QStringList{"a;b"});
}

TEST_F(UniDBReader, CountsThatCannotBeHadGiveMinusOneOrTheRowsReadSoFar) {
  ReadQuery("pragma table_info('kinds')");  // rows that no count can wrap
  reader_->Open();
  EXPECT_EQ(reader_->GetRecordCount(), -1);
  EXPECT_EQ(AllRows().size(), 9);
  reader_->Close();

  // Right after Open this query's count reads 1, the rows read so far, while reading yields all 3
  // rows.
  ReadQuery("select id, ' pivot' as p from kinds");
  reader_->Open();
  EXPECT_EQ(reader_->GetRecordCount(), 1);  // counted as read
  EXPECT_EQ(AllRows().size(), 3);
  reader_->Close();

  // With "declare" in the text, even inside a line comment, the query is not opened
  // one-directional; the rows still come back in order.
  ReadQuery("select id from kinds -- declare x");
  reader_->Open();
  EXPECT_FALSE(dynamic_cast<TUniDBReader&>(*reader_).GetQuery().GetUniDirectional());
  EXPECT_EQ(AllRows(), QStringList({"1", "2", "3"}));
}

TEST_F(UniDBReader, OnlyTextsThatReadAreCountedOrSampled) {
  TDBConnection& connection = factory_.GetConnection();
  struct Case {
    const char* sql;
    bool sqlite;      // SQLite's own answer
    bool prefixRule;  // the rule of SQL Server: "select"/"with" first
  };
  // Each case carries two expected answers. SQLite's answer comes from the database itself, so a
  // text that does not prepare gives false. The SQL Server rule looks only at the first word, so
  // "select 1; delete..." and "select nope from" pass it.
  const Case cases[] = {
      {"select id from kinds", true, true},
      {"  -- the names\n/* all */ WITH k AS (select id from kinds) select * from k", true, true},
      {"insert into kinds(id) values (9) returning id", false, false},
      {"select 1; delete from kinds", false, true},
      {"update kinds set name = 'x'", false, false},
      {"select nope from", false, true},  // does not prepare
      // Change no table, but must not run twice.
      {"attach 'other.db' as other", false, false},
      {"begin", false, false},
      {"", false, false},
  };
  TSQLServerUniProvider sqlServer;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(connection.GetProvider().IsReadOnlyScript(connection.GetSqlDatabase(), c.sql),
              c.sqlite);
    // The SQL Server provider is asked with a default QSqlDatabase; its prefix rule needs no
    // connection.
    EXPECT_EQ(sqlServer.IsReadOnlyScript(QSqlDatabase(), c.sql), c.prefixRule);
  }
}

TEST_F(UniDBReader, ReadsOnlyWhileOpenAndLeavesTheConnectionAsItWas) {
  TDBConnection& connection = factory_.GetConnection();
  // run executes on the shared connection and returns the first field of the result, or empty text
  // when no result is active.
  const auto run = [&connection](const QString& sql) {
    TDBQuery query(&connection);
    query.SetSql(sql);
    query.Execute();
    return query.IsActive() ? query.FieldText(0) : QString();
  };
  run("create table runs(x integer)");
  // Each writing text fails at Open with the readonly error. Nothing is written, as the counts of
  // 0 in runs and 3 in kinds show, and after Close the connection is no longer read-only.
  for (const char* sql : {"insert into runs values (7) returning x", "delete from kinds",
                          "pragma user_version = 7", "begin immediate"}) {
    SCOPED_TRACE(sql);
    ReadQuery(sql);
    EXPECT_TRUE(testsupport::FailureOf([&] {
                  reader_->Open();
                }).contains("attempt to write a readonly database"));
    reader_->Close();
    EXPECT_FALSE(connection.IsReadOnly());
  }
  EXPECT_EQ(run("select count(*) from runs"), "0");
  EXPECT_EQ(run("select count(*) from kinds"), "3");
  // Read-only while a result is open, writing again after Close (the SQL
  // window shares the connection); a transaction the export began is ended.
  ReadQuery("begin");
  reader_->Open();
  EXPECT_TRUE(connection.IsReadOnly());
  EXPECT_EQ(testsupport::FailureOf([&] { run("insert into runs values (1)"); }).left(36),
            "attempt to write a readonly database");
  reader_->Close();
  EXPECT_EQ(run("pragma query_only"), "0");
  EXPECT_TRUE(testsupport::FailureOf([&] { run("commit"); }).contains("no transaction is active"));
  run("insert into runs values (1)");
  EXPECT_EQ(run("select count(*) from runs"), "1");
  // A connection already set read-only stays so.
  run("pragma query_only = 1");
  ReadQuery("select 1");
  reader_->Open();
  reader_->Close();
  EXPECT_EQ(run("pragma query_only"), "1");
}

TEST_F(UniDBReader, AResultOpenedAheadIsReadByTheNextOpen) {
  TDBQuery create(&factory_.GetConnection());
  create.SetSql("create table runs(x integer)");
  create.Execute();
  create.SetSql("insert into runs values (7)");
  create.Execute();
  ReadQuery("select x from runs");
  auto& reader = dynamic_cast<TUniDBReader&>(*reader_);
  // OpenAhead runs the query early. The next Open keeps that result; an Open after its rows were
  // read runs the query again.
  reader.OpenAhead();
  EXPECT_TRUE(reader.IsOpenedAhead());
  reader.Open();  // keeps the result
  EXPECT_EQ(AllRows(), QStringList{"7"});
  reader.Open();  // rows were read: runs again
  EXPECT_EQ(AllRows(), QStringList{"7"});
  reader.Close();

  // A text without a result ran all the same: ATTACH would fail a second time.
  QTemporaryDir folder;
  // ATTACH has no result, yet it ran at OpenAhead. Open must not run it again, because a second
  // ATTACH under the same name would fail; it opens with zero columns.
  ReadQuery("attach '" + folder.filePath("other.db") + "' as other");
  reader.OpenAhead();
  EXPECT_TRUE(reader.IsOpenedAhead());
  EXPECT_NO_THROW(reader.Open());
  EXPECT_EQ(reader.GetColumnCount(), 0);
  reader.Close();
}

TEST_F(UniDBReader, AFailingStatementLogsItAndFailsTheOpen) {
  // Both loggers receive the failure: the global one at debug as "Script Error", and "cmdline" at
  // error as "Run sql error", each with the SQL, then CRLF, then the driver's message. The
  // appenders are locals, so they are removed before the test ends.
  TMemoryLogAppender global;
  TMemoryLogAppender cmdline;
  TLog::GetLogger().AddAppender(&global);
  TLog::GetLogger("cmdline").AddAppender(&cmdline);
  ReadQuery("select nope from kinds");
  EXPECT_THROW(reader_->Open(), EDBError);
  TLog::GetLogger().RemoveAppender(&global);
  TLog::GetLogger("cmdline").RemoveAppender(&cmdline);
  EXPECT_TRUE(
      global.GetText().contains("[debug]\tScript Error: select nope from kinds\r\n"
                                "no such column: nope"))
      << global.GetText().toStdString();
  EXPECT_TRUE(
      cmdline.GetText().contains("[error]\tRun sql error: select nope from kinds\r\n"
                                 "no such column: nope"))
      << cmdline.GetText().toStdString();

  ReadTable("select nope from kinds");
  // A failing OpenFirst throws nothing and leaves an empty sample: zero columns, zero records, no
  // rows.
  reader_->OpenFirst(10);  // a failing sample is an empty sample
  EXPECT_EQ(reader_->GetColumnCount(), 0);
  EXPECT_EQ(reader_->GetRecordCount(), 0);
  EXPECT_FALSE(reader_->HasNext());
}

TEST_F(UniDBReader, GoesForwardToARowAndRefusesWhatCannotBeRead) {
  ReadTable("select id from kinds order by id");
  reader_->Open();
  // GotoIndex moves forward to the 1-based row 3. Asking for row 2 afterwards does not move back,
  // so RecNo stays 3.
  reader_->GotoIndex(3);
  QString value;
  reader_->GetValue(0, value);
  EXPECT_EQ(value, "3");
  reader_->GotoIndex(2);  // never backwards
  EXPECT_EQ(reader_->GetRecNo(), 3);
  reader_->Next();
  // Past the last row, GotoIndex throws "Query is end"; after Close it throws "Query is not
  // active".
  try {
    reader_->GotoIndex(1);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Query is end");
  }
  reader_->Close();
  try {
    reader_->GotoIndex(1);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Query is not active");
  }
}

TEST_F(UniDBReader, RejectedRowsFileIsNamedAfterTheTableInTheDocumentsFolder) {
  // The file name is the table name in lower case plus "_bad.csv", in the documents folder. An
  // empty name gives "_bad.csv". Slashes, backslashes and colons turn into "_" while dots stay, so
  // "../..\\Up:x" becomes ".._.._up_x_bad.csv".
  const QString folder = GetDocumentsAppFolder();
  reader_->FTableName = "Orders";
  EXPECT_EQ(reader_->GetBadFileName(), folder + "orders_bad.csv");
  reader_->FTableName = "";
  EXPECT_EQ(reader_->GetBadFileName(), folder + "_bad.csv");
  reader_->FTableName = "../..\\Up:x";
  EXPECT_EQ(reader_->GetBadFileName(), folder + ".._.._up_x_bad.csv");
}

TEST_F(UniDBReader, FetchesTheReadBufferOfTheSettings) {
  // A read buffer of 200 is taken as it is, while 0 and 70000 both fall back to 50 rows. The
  // setting is static, so the test leaves it at 50 for the tests that follow.
  TDBReadSettings::SetReadBuffer(200);
  EXPECT_EQ(convert_.NewReader()->GetFetchRows(), 200);
  TDBReadSettings::SetReadBuffer(0);
  EXPECT_EQ(convert_.NewReader()->GetFetchRows(), 50);
  TDBReadSettings::SetReadBuffer(70000);
  EXPECT_EQ(convert_.NewReader()->GetFetchRows(), 50);
  TDBReadSettings::SetReadBuffer(50);
}

}  // namespace
