// The MariaDB/MySQL logon dialog against a real server: chosen from the kind
// list, the database list read from the server, the SSL mode kept, the
// connection remembered, and the tree showing the database's tables and views.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidgetItem>

#include "my_test_server.h"
#include "ui/logon/mysql_logon_form.h"
#include "ui/logon/sqlite_logon_form.h"
#include "ui/main/db_object_view.h"
#include "ui/main/main_form.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

const QString kUser = "ui_user";
const QString kPassword = "Ui-Pw 5k";

class MySqlLogon : public InteractiveRun {
 protected:
  // Runs once before the suite's tests, so every test shares one server. A non-empty error
  // returned by Start skips all further setup, and SetUp then skips each test.
  static void SetUpTestSuite() {
    server = std::make_unique<mytest::TMyTestServer>();
    startError = server->Start();
    if (!startError.isEmpty()) return;
    server->Exec("create user '" + kUser + "'@'%' identified by '" + kPassword + "'");
    server->Exec("create database shop; create database archive");
    // The user is granted only shop and archive, which is why the test expects the database
    // drop-down to list exactly those two.
    server->Exec("grant all on shop.* to '" + kUser + "'@'%'");
    server->Exec("grant all on archive.* to '" + kUser + "'@'%'");
    // One table in each database and one view in shop give the tree checks their expected
    // contents: orders and order_ids under shop, old under archive.
    server->Exec(
        "create table shop.orders (id int); create table archive.old (id int);"
        " create view shop.order_ids as select id from shop.orders");
  }
  static void TearDownTestSuite() { server.reset(); }
  void SetUp() override {
    // GTEST_SKIP returns from SetUp, so InteractiveRun::SetUp is not reached when the server
    // failed to start.
    if (!startError.isEmpty()) GTEST_SKIP() << "MariaDB test server: " << startError.toStdString();
    InteractiveRun::SetUp();
  }
  static inline std::unique_ptr<mytest::TMyTestServer> server;
  static inline QString startError;
};

// Collects the column-0 texts of the direct children. A null item yields an empty list, so a
// missing tree node fails the comparison instead of crashing.
QStringList Children(QTreeWidgetItem* item) {
  QStringList names;
  for (int i = 0; item && i < item->childCount(); ++i) names << item->child(i)->text(0);
  return names;
}

QStringList Items(const QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

TEST_F(MySqlLogon, KindChoiceDatabaseListConnectAndRecentConnection) {
  ModalScript script;
  // The first dialog is the SQLite logon form. Qt emits activated only for user choices, so
  // setCurrentIndex alone would not switch the kind, and the signal is emitted by hand.
  script.Then([](QWidget* modal) {
    auto* form = qobject_cast<TSQLiteLogonForm*>(modal);
    ASSERT_NE(form, nullptr);
    const int index = form->cbbDBKind->findText("MariaDB/MySQL");
    ASSERT_GE(index, 0) << Items(form->cbbDBKind).join(",").toStdString();
    form->cbbDBKind->setCurrentIndex(index);
    emit form->cbbDBKind->activated(index);
  });
  script.Then([](QWidget* modal) {
    auto* form = qobject_cast<TMySQLLogonForm*>(modal);
    ASSERT_NE(form, nullptr) << modal->metaObject()->className();
    // Checks the form's defaults before they are overwritten with the test server's address and
    // port.
    EXPECT_EQ(form->edServer->text(), "localhost");
    EXPECT_EQ(form->edtPort->value(), 3306);
    form->edServer->setText("127.0.0.1");
    form->edtPort->setValue(server->Port());
    form->edUsername->setText(kUser);
    form->edPassword->setText(kPassword);
    form->cbbSSLMode->setCurrentIndex(form->cbbSSLMode->findText("disabled"));
    // Called directly to fill the list from the server with the credentials just typed. The result
    // must be in sorted order.
    form->cbbDatabaseDropDown();
    EXPECT_EQ(Items(form->cbbDatabase), QStringList({"archive", "shop"}));
    form->cbbDatabase->setCurrentText("shop");
    Click(form->btnConnect);
  });
  TMainForm form;
  form.show();
  ASSERT_TRUE(script.Finish());
  EXPECT_TRUE(form.windowTitle().contains(QString("127.0.0.1:%1").arg(server->Port())))
      << form.windowTitle().toStdString();
  TDBObjectView& view = form.DBObjectView();
  EXPECT_EQ(form.cbbSchema->currentText(), "shop");
  EXPECT_EQ(Children(view.TablesNode()), QStringList({"orders"}));
  EXPECT_EQ(Children(view.ViewsNode()), QStringList({"order_ids"}));
  // Changing the schema reloads the tree, so only archive's table is listed.
  form.cbbSchema->setCurrentIndex(form.cbbSchema->findText("archive"));
  EXPECT_EQ(Children(view.TablesNode()), QStringList({"old"}));

  // The next logon offers MariaDB/MySQL again, with the connection and its SSL mode.
  form.Logoff();
  ModalScript next;
  QString proposed, sslMode;
  next.Then([&](QWidget* modal) {
    auto* logon = qobject_cast<TMySQLLogonForm*>(modal);
    ASSERT_NE(logon, nullptr) << modal->metaObject()->className();
    proposed = logon->cbbRecentDatabases->currentText();
    sslMode = logon->cbbSSLMode->currentText();
    Click(logon->btnCancel);
  });
  form.Logon();
  ASSERT_TRUE(next.Finish());
  EXPECT_EQ(proposed, kUser + QString("@127.0.0.1:%1:shop").arg(server->Port()));
  EXPECT_EQ(sslMode, "disabled");
}

}  // namespace
}  // namespace uitest
