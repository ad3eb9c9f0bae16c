// The PostgreSQL logon dialog against a real server: chosen from the kind list,
// the database list read from the server, the SSL mode kept, the connection
// remembered for the next logon, and the tree showing the database's schemas.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidgetItem>

#include "pg_test_server.h"
#include "ui/logon/postgresql_logon_form.h"
#include "ui/logon/sqlite_logon_form.h"
#include "ui/main/db_object_view.h"
#include "ui/main/main_form.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

// Fixture whose tests share one PostgreSQL test server for the whole suite; a failed start is kept
// as text so that each test skips instead of failing.
class PostgresLogon : public InteractiveRun {
 protected:
  // Runs once before the suite's first test; on success it creates the "shop" database with a
  // "sales" schema, a table in each of "public" and "sales", and a view in "public", and on
  // failure it only records the error and creates nothing.
  static void SetUpTestSuite() {
    server = std::make_unique<pgtest::TPgTestServer>();
    startError = server->Start();
    if (!startError.isEmpty()) return;
    server->Exec("create database shop");
    server->Exec(
        "create schema sales; create table public.orders (id int); "
        "create table sales.customers (id int, name text); "
        "create view public.order_ids as select id from public.orders",
        "shop");
  }
  // Resetting the pointer destroys the server after the suite's last test.
  static void TearDownTestSuite() { server.reset(); }
  // The skip comes before InteractiveRun::SetUp, so a skipped test never sets up the base harness.
  void SetUp() override {
    if (!startError.isEmpty())
      GTEST_SKIP() << "PostgreSQL test server: " << startError.toStdString();
    InteractiveRun::SetUp();
  }
  // Static inline members, so the server and its start error outlive each test and are seen by all
  // of them.
  static inline std::unique_ptr<pgtest::TPgTestServer> server;
  static inline QString startError;
};

// Texts in column 0 of an item's direct children, in tree order; a null item gives an empty list
// because the loop condition checks item first.
QStringList Children(QTreeWidgetItem* item) {
  QStringList names;
  for (int i = 0; item && i < item->childCount(); ++i) names << item->child(i)->text(0);
  return names;
}

// Texts of a combo box's entries in list order, used both for checks and for readable failure
// messages.
QStringList Items(const QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

TEST_F(PostgresLogon, KindChoiceDatabaseListConnectAndRecentConnection) {
  ModalScript script;
  // The first modal is the SQLite logon form. setCurrentIndex does not emit activated, so the
  // signal is emitted by hand to act as a user's choice; the next step then expects the PostgreSQL
  // form.
  script.Then([](QWidget* modal) {
    auto* form = qobject_cast<TSQLiteLogonForm*>(modal);
    ASSERT_NE(form, nullptr);
    const int index = form->cbbDBKind->findText("PostgreSQL");
    // On failure the message lists the kinds that were offered.
    ASSERT_GE(index, 0) << Items(form->cbbDBKind).join(",").toStdString();
    form->cbbDBKind->setCurrentIndex(index);
    emit form->cbbDBKind->activated(index);
  });
  // Checks the form's defaults, then fills in the test server's address and credentials.
  script.Then([](QWidget* modal) {
    auto* form = qobject_cast<TPostgreSQLLogonForm*>(modal);
    ASSERT_NE(form, nullptr) << modal->metaObject()->className();
    EXPECT_EQ(form->edServer->text(), "localhost");
    EXPECT_EQ(form->edtPort->value(), 5432);
    EXPECT_EQ(form->cbbDatabase->currentText(), "postgres");
    form->edServer->setText("127.0.0.1");
    // The test server's own port, which need not be the default 5432 checked above.
    form->edtPort->setValue(server->Port());
    form->edUsername->setText(pgtest::kAdmin);
    form->edPassword->setText(pgtest::kAdminPassword);
    // "disable" is read back on the next logon to show that the SSL mode is remembered with the
    // connection.
    form->cbbSSLMode->setCurrentIndex(form->cbbSSLMode->findText("disable"));
    // The drop-down handler is called directly, so the list is read from the server with the
    // values just typed; "shop" comes from SetUpTestSuite.
    form->cbbDatabaseDropDown();
    EXPECT_TRUE(Items(form->cbbDatabase).contains("shop"))
        << Items(form->cbbDatabase).join(",").toStdString();
    form->cbbDatabase->setCurrentText("shop");
    Click(form->btnConnect);
  });
  // Showing the main form brings up the logon dialog that the script answers; Finish fails the
  // test if the steps did not all run.
  TMainForm form;
  form.show();
  ASSERT_TRUE(script.Finish());
  // The title names host:port and the database that were chosen.
  EXPECT_TRUE(form.windowTitle().contains(QString("127.0.0.1:%1").arg(server->Port())))
      << form.windowTitle().toStdString();
  EXPECT_TRUE(form.windowTitle().contains("shop")) << form.windowTitle().toStdString();
  TDBObjectView& view = form.DBObjectView();
  EXPECT_TRUE(Items(form.cbbSchema).contains("sales"))
      << Items(form.cbbSchema).join(",").toStdString();
  // Each schema change refills the tree: "public" holds orders and the order_ids view, and "sales"
  // holds customers.
  form.cbbSchema->setCurrentIndex(form.cbbSchema->findText("public"));
  EXPECT_EQ(Children(view.TablesNode()), QStringList({"orders"}));
  EXPECT_EQ(Children(view.ViewsNode()), QStringList({"order_ids"}));
  form.cbbSchema->setCurrentIndex(form.cbbSchema->findText("sales"));
  EXPECT_EQ(Children(view.TablesNode()), QStringList({"customers"}));

  // The next logon offers PostgreSQL again, with the connection and its SSL mode.
  form.Logoff();
  // Its values are copied into locals inside the modal and checked only after Finish; Cancel
  // leaves the form logged off.
  ModalScript next;
  QString proposed, sslMode;
  next.Then([&](QWidget* modal) {
    auto* logon = qobject_cast<TPostgreSQLLogonForm*>(modal);
    ASSERT_NE(logon, nullptr) << modal->metaObject()->className();
    proposed = logon->cbbRecentDatabases->currentText();
    sslMode = logon->cbbSSLMode->currentText();
    Click(logon->btnCancel);
  });
  // The dialog opened again must be the PostgreSQL form, so the kind is remembered together with
  // the connection.
  form.Logon();
  ASSERT_TRUE(next.Finish());
  // The proposed recent entry must name the host:port used above.
  EXPECT_TRUE(proposed.contains(QString("127.0.0.1:%1").arg(server->Port())))
      << proposed.toStdString();
  EXPECT_EQ(sslMode, "disable");
}

}  // namespace
}  // namespace uitest
