// The logon dialog of each server kind against a real server with the shop
// fixture (server_kinds.h): chosen from the kind list, the database list read
// from the server, the SSL mode kept, the connection remembered for the next
// logon, and the tree showing the database's schemas, tables and views.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidgetItem>

#include "server_kinds.h"
#include "ui/logon/server_logon_form.h"
#include "ui/logon/sqlite_logon_form.h"
#include "ui/main/db_object_view.h"
#include "ui/main/main_form.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

using testsupport::TServerKind;

// What the dialog of each kind shows and is given.
struct TDialogFacts {
  QString KindText;       // in the kind list
  const char* FormClass;  // the kind's logon dialog
  int DefaultPort;
  QString DefaultDatabase;  // before a database is chosen
  QString SslMode;          // chosen, and offered again next time
  QStringList Databases;    // the list read from the server, or part of it
  bool AllDatabases;        // the list is exactly Databases
};

const TDialogFacts& FactsOf(const TServerKind& kind) {
  static const TDialogFacts postgres = {"PostgreSQL", "TPostgreSQLLogonForm", 5432, "postgres",
                                        "disable",    {"archive", "shop"},    false};
  // MariaDB lists only the databases the login may use, never its own.
  static const TDialogFacts mariaDb = {"MariaDB/MySQL",
                                       "TMySQLLogonForm",
                                       3306,
                                       "",
                                       "disabled",
                                       {"archive", "history", "shop"},
                                       true};
  return &kind == &testsupport::PostgresKind() ? postgres : mariaDb;
}

class ServerLogon : public InteractiveRun,
                    public ::testing::WithParamInterface<const TServerKind*> {
 protected:
  static void TearDownTestSuite() { testsupport::TKindServers::StopAll(); }
  void SetUp() override {
    QString reason;
    server = testsupport::TKindServers::Get(Kind(), reason);
    if (!server) GTEST_SKIP() << Kind().Name() << " test server: " << reason;
    InteractiveRun::SetUp();
  }
  void TearDown() override {
    if (server) InteractiveRun::TearDown();
  }
  const TServerKind& Kind() const { return *GetParam(); }
  testsupport::TThrowAwayServer* server = nullptr;
};

TEST_P(ServerLogon, KindChoiceDatabaseListConnectAndRecentConnection) {
  const TDialogFacts& facts = FactsOf(Kind());
  const int port = server->Port();
  ModalScript script;
  script.Then([&](QWidget* modal) {
    auto* form = qobject_cast<TSQLiteLogonForm*>(modal);
    ASSERT_NE(form, nullptr);
    const int index = form->cbbDBKind->findText(facts.KindText);
    ASSERT_GE(index, 0) << Items(form->cbbDBKind).join(",").toStdString();
    form->cbbDBKind->setCurrentIndex(index);
    emit form->cbbDBKind->activated(index);
  });
  script.Then([&](QWidget* modal) {
    auto* form = qobject_cast<TServerLogonForm*>(modal);
    ASSERT_NE(form, nullptr) << modal->metaObject()->className();
    EXPECT_STREQ(modal->metaObject()->className(), facts.FormClass);
    EXPECT_EQ(form->edServer->text(), "localhost");
    EXPECT_EQ(form->edtPort->value(), facts.DefaultPort);
    EXPECT_EQ(form->cbbDatabase->currentText(), facts.DefaultDatabase);
    form->edServer->setText("127.0.0.1");
    form->edtPort->setValue(port);
    form->edUsername->setText(Kind().User());
    form->edPassword->setText(Kind().Password());
    auto* sslMode = Find<QComboBox>(form, "cbbSSLMode");
    sslMode->setCurrentIndex(sslMode->findText(facts.SslMode));
    form->cbbDatabaseDropDown();
    const QStringList databases = Items(form->cbbDatabase);
    if (facts.AllDatabases)
      EXPECT_EQ(databases, facts.Databases);
    else
      for (const QString& database : facts.Databases)
        EXPECT_TRUE(databases.contains(database)) << databases.join(",").toStdString();
    form->cbbDatabase->setCurrentText(Kind().Database());
    Click(form->btnConnect);
  });
  TMainForm form;
  form.show();
  ASSERT_TRUE(script.Finish());
  EXPECT_TRUE(form.windowTitle().contains(QString("127.0.0.1:%1").arg(port)))
      << form.windowTitle().toStdString();
  EXPECT_TRUE(form.windowTitle().contains("shop")) << form.windowTitle().toStdString();
  TDBObjectView& view = form.DBObjectView();
  EXPECT_EQ(form.cbbSchema->currentText(), Kind().ShopSchema());
  EXPECT_TRUE(Items(form.cbbSchema).contains("history"))
      << Items(form.cbbSchema).join(",").toStdString();
  // (In the kind's order of names.)
  QStringList tables = Children(view.TablesNode());
  tables.sort(Qt::CaseInsensitive);
  EXPECT_EQ(tables, QStringList({"all_types", "customers", Kind().OddName()}));
  EXPECT_EQ(Children(view.ViewsNode()), QStringList({"customer_cities"}));
  form.cbbSchema->setCurrentIndex(form.cbbSchema->findText("history"));
  EXPECT_EQ(Children(view.TablesNode()), QStringList({"Orders 2023", "orders2024"}));

  // The next logon offers the kind again, with the connection and its SSL mode.
  form.Logoff();
  ModalScript next;
  QString proposed, sslMode;
  next.Then([&](QWidget* modal) {
    auto* logon = qobject_cast<TServerLogonForm*>(modal);
    ASSERT_NE(logon, nullptr) << modal->metaObject()->className();
    EXPECT_STREQ(modal->metaObject()->className(), facts.FormClass);
    proposed = logon->cbbRecentDatabases->currentText();
    sslMode = Find<QComboBox>(logon, "cbbSSLMode")->currentText();
    Click(logon->btnCancel);
  });
  form.Logon();
  ASSERT_TRUE(next.Finish());
  EXPECT_EQ(proposed, Kind().User() + QString("@127.0.0.1:%1:shop").arg(port));
  EXPECT_EQ(sslMode, facts.SslMode);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ServerLogon, ::testing::ValuesIn(testsupport::ServerKinds()),
                         testsupport::TKindName());

}  // namespace
}  // namespace uitest
