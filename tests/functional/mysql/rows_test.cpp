// Results read through the product's query class: a result left early is
// stopped on the server when many rows are still to come (and read to its end
// when few are), and the connection goes on with the next statement either
// way; a reading statement runs in a read-only transaction.
#include "db/db_connection.h"
#include "db/db_logon.h"
#include "db/db_object_factory.h"
#include "db/db_query.h"
#include "my_test_support.h"

namespace mytest {
namespace {

using Rows = ServerSuite;

int Kills(TMyTestServer& server) {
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

TEST_F(Rows, ReadingStatementsRunInAReadOnlyTransactionUnlessOneIsOpen) {
  auto factory = LoggedOnFactory();
  TDBQuery query(&factory->GetConnection());
  query.SetSql("select @@in_transaction");
  query.Execute();
  EXPECT_EQ(query.FieldText(0), "1");
  query.Close();
  // Ended with the result.
  query.SetSql("set @after = @@in_transaction");
  query.Execute();
  query.SetSql("select @after");
  query.Execute();
  EXPECT_EQ(query.FieldText(0), "0");
  query.Close();
  // The session's own transaction is left as it is: its writes stay possible.
  for (const char* sql : {"create table if not exists shop.notes (t text)", "start transaction",
                          "insert into shop.notes values ('kept')"}) {
    query.SetSql(sql);
    query.Execute();
  }
  query.SetSql("select t from shop.notes");
  query.Execute();
  EXPECT_EQ(query.FieldText(0), "kept");
  query.Close();
  query.SetSql("rollback");
  query.Execute();
}

}  // namespace
}  // namespace mytest
