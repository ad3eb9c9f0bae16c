// Reading rows from the real server: field types and value texts of every
// column type, results that stream instead of being held, a result closed
// early, and a session the server ends while its rows are read.
#include <QThread>

#include "base/exception.h"
#include "db/db_connection.h"
#include "db/db_object_factory.h"
#include "db/db_query.h"
#include "db/uni_db_reader.h"
#include "pg_test_support.h"

namespace pgtest {
namespace {

class Rows : public ServerSuite {
 protected:
  void SetUp() override {
    ServerSuite::SetUp();
    if (IsSkipped()) return;
    FFactory = LoggedOnFactory();
  }
  TDBConnection& Connection() { return FFactory->GetConnection(); }
  // The server process of the product's connection.
  QString BackendPid() {
    TDBQuery query(&Connection());
    query.SetSql("select pg_backend_pid()");
    query.Execute();
    return query.FieldText(0);
  }
  // The state of a session on the server ("active", "idle", ...) and what it
  // waits for.
  static QString SessionState(const QString& pid) {
    return Server()
        .Column(
            "select state || '/' || coalesce(wait_event, '') from pg_stat_activity"
            " where pid = " +
            pid)
        .join(',');
  }
  std::unique_ptr<TDBObjectFactory> FFactory;
};

TEST_F(Rows, FieldTypesAndValueTextsOfEveryColumnType) {
  TDBQuery query(&Connection());
  query.SetSql("select * from public.all_types order by id");
  query.Execute();
  const auto& columns = AllTypesColumns();
  ASSERT_EQ(query.FieldCount(), int(columns.size()) + 1);
  EXPECT_EQ(query.FieldDataType(0), ftInteger);
  for (int row = 1; row <= 3; ++row) {
    ASSERT_FALSE(query.Eof());
    EXPECT_EQ(query.FieldText(0), QString::number(row));
    for (size_t c = 0; c < columns.size(); ++c) {
      const TColumnValues& column = columns[c];
      SCOPED_TRACE(std::string(column.column) + " row " + std::to_string(row));
      const int at = int(c) + 1;
      EXPECT_EQ(query.FieldName(at), column.column);
      EXPECT_EQ(FieldTypeName(query.FieldDataType(at)), FieldTypeName(column.type));
      const char* expected = row == 1 ? column.first : row == 2 ? column.second : "";
      EXPECT_EQ(query.FieldText(at), QString::fromUtf8(expected));
      EXPECT_EQ(query.IsNull(at), row == 3);
    }
    query.Next();
  }
  EXPECT_TRUE(query.Eof());
}

TEST_F(Rows, ALargeResultStreamsAndClosingEarlyCancelsIt) {
  const QString pid = BackendPid();
  TDBQuery query(&Connection());
  query.SetSql("select g, repeat('x', 200) from generate_series(1, 5000000) g");
  query.Execute();
  for (int i = 1; i <= 1000; ++i) {
    ASSERT_EQ(query.FieldText(0), QString::number(i));
    query.Next();
  }
  // The server is still sending: the result was not read in full first.
  EXPECT_TRUE(SessionState(pid).startsWith("active")) << SessionState(pid);
  query.Close();
  // The rest was not read either: the statement was cancelled, and the
  // connection takes the next one.
  EXPECT_TRUE(SessionState(pid).startsWith("idle")) << SessionState(pid);
  query.SetSql("select count(*) from public.customers");
  query.Execute();
  EXPECT_EQ(query.FieldText(0), "3");
}

TEST_F(Rows, TheReaderCountsAndReadsATableSample) {
  TUniDBReader reader;
  reader.SetConnection(&Connection());
  reader.FSourceKind = "Table";
  reader.FSql = "select * from \"public\".\"customers\"";
  reader.OpenFirst(2);
  EXPECT_EQ(reader.FSql, "select * from \"public\".\"customers\" limit 2");
  EXPECT_EQ(reader.GetRecordCount(), 2);
  reader.Close();
  reader.FSourceKind = "Query";
  reader.FSql = "select name from public.customers order by id";
  reader.Open();
  EXPECT_EQ(reader.GetRecordCount(), 3);
  QStringList names;
  QString value;
  for (; reader.HasNext(); reader.Next()) {
    reader.GetValue(0, value);
    names.append(value);
  }
  EXPECT_EQ(names, (QStringList{"Anna", "Bruno", "Chloé"}));
  reader.Close();
}

TEST_F(Rows, ASessionEndedByTheServerFailsTheReadWithTheServersMessage) {
  const QString pid = BackendPid();
  TDBQuery query(&Connection());
  // Rows made slowly, so the server is not in the middle of sending one when
  // it ends the session, and can say why.
  query.SetSql("select g, pg_sleep(0.001) from generate_series(1, 100000) g");
  query.Execute();
  query.Next();
  Server().Exec("select pg_terminate_backend(" + pid + ")");
  const QString failure = FailureOf([&] {
    while (!query.Eof()) query.Next();
  });
  EXPECT_EQ(failure.left(60), "FATAL: terminating connection due to administrator command [");
  EXPECT_TRUE(failure.endsWith("] QPSQL: Unable to get result")) << failure;
  EXPECT_FALSE(failure.contains('\n')) << failure;
  query.Close();
}

}  // namespace
}  // namespace pgtest
