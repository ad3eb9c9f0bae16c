// The SQL window on a MariaDB server started by the test: a streamed result
// in the grid with its count, statements run while it is still open (the grid
// reads on a connection of its own), and failures with the server's message.
#include <QHeaderView>

#include "db/db_logon.h"
#include "db/db_object_factory.h"
#include "db/db_query.h"
#include "my_test_server.h"
#include "ui/sql/sql_form.h"
#include "ui/sql/sql_result_model.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

class SqlWindowOnMariaDb : public InteractiveRun {
 protected:
  static void SetUpTestSuite() {
    server = std::make_unique<mytest::TMyTestServer>();
    startError = server->Start();
    if (!startError.isEmpty()) return;
    server->Exec("create user 'sql_user'@'%' identified by 'Sql pw'");
    server->Exec("create database shop");
    server->Exec("grant all on shop.* to 'sql_user'@'%'");
    // seq_1_to_5000 is the MariaDB sequence table. It fills 5000 rows, n from 1 to 5000, each
    // labelled n1 to n5000.
    server->Exec(
        "create table shop.numbers (n integer primary key, label varchar(20));"
        " insert into shop.numbers select seq, concat('n', seq) from seq_1_to_5000",
        "shop");
  }
  static void TearDownTestSuite() { server.reset(); }
  void SetUp() override {
    if (!startError.isEmpty()) GTEST_SKIP() << "MariaDB test server: " << startError.toStdString();
    InteractiveRun::SetUp();
    // Each test gets its own factory and logon. If the logon fails, the ASSERT returns before any
    // form is made.
    factory = std::make_unique<TDBObjectFactory>("Mysql");
    ASSERT_TRUE(factory->GetLogon().LogonFromParams(
        {"mysql_server=127.0.0.1", "mysql_port=" + QString::number(server->Port()),
         "mysql_database=shop", "mysql_username=sql_user", "mysql_password=Sql pw"}));
    form = NewForm();
  }
  // The form holds the factory's raw pointer, so it is destroyed before the factory.
  void TearDown() override {
    form.reset();
    factory.reset();
    InteractiveRun::TearDown();
  }
  std::unique_ptr<TSqlForm> NewForm() {
    auto window = std::make_unique<TSqlForm>();
    window->SetDBObjectFactory(factory.get());
    window->resize(900, 600);
    window->show();
    return window;
  }
  void Run(TSqlForm& window, const QString& text) {
    window.SetSqlText(text);
    window.RunSql();
  }
  // Runs on the factory's connection and returns the first field's text.
  QString Scalar(const QString& sql) {
    TDBQuery query(&factory->GetConnection());
    query.SetSql(sql);
    query.Execute();
    return query.FieldText(0);
  }

  static inline std::unique_ptr<mytest::TMyTestServer> server;
  static inline QString startError;
  std::unique_ptr<TDBObjectFactory> factory;
  std::unique_ptr<TSqlForm> form;
};

TEST_F(SqlWindowOnMariaDb, StreamedResultsScriptsAndFailures) {
  Run(*form, "select * from numbers order by n");
  ASSERT_TRUE(form->pnlGrid->isVisible()) << form->InfoText().toStdString();
  EXPECT_TRUE(form->StatusText().startsWith("5000 record(s)  "))
      << form->StatusText().toStdString();
  // The status counts all 5000 records while the model holds fewer, which shows the rows are still
  // being streamed.
  EXPECT_LT(form->ResultModel().rowCount(), 5000);
  EXPECT_EQ(form->ResultModel().ValueText(0, 1), "n1");

  // A second window runs while the first one's rows still stream.
  auto second = NewForm();
  // The update touches n from 1 to 2500. It succeeds while the first grid is unfinished because
  // the grid reads on its own connection.
  Run(*second, "update numbers set label = 'many' where n <= 2500");
  EXPECT_FALSE(second->InfoIsRed()) << second->InfoText().toStdString();
  EXPECT_TRUE(second->InfoText().contains("2500 Affected")) << second->InfoText().toStdString();
  EXPECT_EQ(Scalar("select count(*) from numbers where label = 'many'"), "2500");
  // Pulls the next batch of the still-open result, proving the update did not break it.
  form->ResultModel().fetchMore();
  EXPECT_GE(form->ResultModel().rowCount(), 100);

  Run(*second, "select * from no_such_table");
  // The server's error number is shown in brackets after its message.
  ExpectErrors(*second, {"doesn't exist [1146]"});
  Run(*second, "update numbers set label = 'x' where nosuch = 1");
  ExpectErrors(*second, {"Unknown column 'nosuch'"});
}

}  // namespace
}  // namespace uitest
