// Results read through the product's query class: a result left early is
// stopped on the server when many rows are still to come (and read to its end
// when few are), and the connection goes on with the next statement either
// way; a read-only use of the connection refuses every write and leaves the
// session as it found it.
#include "db/db_connection.h"
#include "db/db_logon.h"
#include "db/db_object_factory.h"
#include "db/db_query.h"
#include "my_test_support.h"

namespace mytest {
namespace {

using Rows = ServerSuite;

int Kills(const TThrowAwayServer& server) {
  return server
      .Column(
          "select variable_value from information_schema.global_status"
          " where variable_name = 'COM_KILL'")
      .value(0)
      .toInt();
}

TEST_F(Rows, AResultLeftEarlyIsStoppedOnlyWhenManyRowsAreToCome) {
  auto factory = LoggedOnFactory();
  TDBQuery query(&factory->GetConnection());
  const struct {
    const char* sql;
    int kills;
  } cases[] = {{"select seq from seq_1_to_500", 0}, {"select seq from seq_1_to_100000000", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    const int before = Kills(Server());
    query.SetSql(c.sql);
    query.Execute();
    for (int i = 1; i <= 3; ++i, query.Next()) EXPECT_EQ(query.FieldText(0), QString::number(i));
    query.Close();
    EXPECT_EQ(Kills(Server()) - before, c.kills);
    query.SetSql("select @@in_transaction, 42");
    query.Execute();
    EXPECT_EQ(query.FieldText(1), "42");
    query.Close();
  }
}

TEST_F(Rows, ReadOnlyUseRefusesWritesAndPutsTheSessionBack) {
  auto factory = LoggedOnFactory();
  TDBConnection& connection = factory->GetConnection();
  const auto run = [&connection](const QString& sql) {
    TDBQuery query(&connection);
    query.SetSql(sql);
    query.Execute();
    return query.IsActive() ? query.FieldText(0) : QString();
  };
  const auto notes = [] {
    return Server().Column("select group_concat(t order by t) from shop.notes").join('|');
  };
  run("create table if not exists shop.notes (t varchar(20))");
  run("delete from shop.notes");

  {
    const TReadOnlyScope readOnly(&connection);
    EXPECT_EQ(run("select @@session.tx_read_only"), "1");
    for (const char* sql : {"insert into shop.notes values ('no')", "drop table shop.notes",
                            "create temporary table scratch (n integer)"}) {
      SCOPED_TRACE(sql);
      EXPECT_TRUE(testsupport::FailureOf([&] {
                    run(sql);
                  }).contains("Cannot execute statement in a READ ONLY transaction"));
    }
    // A transaction the export's own statement begins ends with the read-only use.
    run("start transaction");
  }
  EXPECT_EQ(run("select @@session.tx_read_only"), "0");
  EXPECT_EQ(run("select @@in_transaction"), "0");
  run("insert into shop.notes values ('a')");

  // Inside the session's own transaction: what the export's statements wrote
  // is rolled back to where it began, the transaction goes on.
  run("start transaction");
  run("insert into shop.notes values ('b')");
  {
    const TReadOnlyScope readOnly(&connection);
    run("insert into shop.notes values ('undone')");
  }
  run("insert into shop.notes values ('c')");
  run("commit");
  EXPECT_EQ(notes(), "a,b,c");

  // A session that was read only already stays so.
  run("set session transaction read only");
  { const TReadOnlyScope readOnly(&connection); }
  EXPECT_EQ(run("select @@session.tx_read_only"), "1");
}

}  // namespace
}  // namespace mytest
