// An export only reads its PostgreSQL source (the exports that would write,
// for every kind, are in functional/server_kinds/): the connection is put
// back as it was afterwards, also inside a transaction the user began.
#include "base/exception.h"
#include "db/db_connection.h"
#include "db/db_convert_object_factory.h"
#include "db/db_object_factory.h"
#include "db/db_query.h"
#include "db/db_reader.h"
#include "pg_test_support.h"

namespace pgtest {
namespace {

class ReadOnly : public ServerSuite {
 protected:
  void SetUp() override {
    ServerSuite::SetUp();
    if (IsSkipped()) return;
    Server().Exec(
        "set role tarvelo_user;"
        "drop table if exists public.ledger;"
        "create table public.ledger (n integer);"
        "insert into public.ledger values (1), (2), (3)",
        kDatabase);
  }
  static QString Ledger() {
    return Server()
        .Column("select string_agg(n::text, ',' order by n) from public.ledger", kDatabase)
        .join('|');
  }
};

TEST_F(ReadOnly, TheConnectionWritesAgainAfterTheExportAndAUsersTransactionGoesOn) {
  const std::unique_ptr<TDBObjectFactory> factory = LoggedOnFactory();
  TDBConnection& connection = factory->GetConnection();
  const auto run = [&connection](const QString& sql) {
    TDBQuery query(&connection);
    query.SetSql(sql);
    query.Execute();
    return query.IsActive() ? query.FieldText(0) : QString();
  };
  TDBConvertObjectFactory convert;
  convert.SetConnection(&connection);
  const std::unique_ptr<TDBReader> reader = convert.NewReader();
  reader->FSourceKind = "Query";
  reader->FSql = "select n from public.ledger order by n";
  const auto readAll = [&reader] {
    int rows = 0;
    for (; reader->HasNext(); reader->Next()) ++rows;
    return rows;
  };

  reader->Open();
  EXPECT_EQ(readAll(), 3);
  EXPECT_TRUE(testsupport::FailureOf([&] {
                run("insert into public.ledger values (4)");
              }).contains("read-only transaction"));
  reader->Close();
  EXPECT_EQ(run("show default_transaction_read_only"), "off");
  run("insert into public.ledger values (4)");

  // Inside the user's own transaction: the export reads in a savepoint of
  // its own, and the transaction goes on as it was afterwards.
  run("begin");
  run("insert into public.ledger values (5)");
  reader->Open();
  EXPECT_EQ(readAll(), 5);
  reader->Close();
  EXPECT_EQ(run("show transaction_read_only"), "off");
  run("insert into public.ledger values (6)");
  run("commit");
  EXPECT_EQ(Ledger(), "1,2,3,4,5,6");

  // A "begin" of the export's own is ended with it.
  reader->FSql = "begin";
  reader->Open();
  reader->Close();
  run("insert into public.ledger values (7)");  // seen by another session: committed
  EXPECT_EQ(Ledger(), "1,2,3,4,5,6,7");
}

}  // namespace
}  // namespace pgtest
