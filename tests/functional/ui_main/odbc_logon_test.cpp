// The ODBC logon dialog: chosen from the kind list, the data sources of the
// user's odbc.ini offered in its drop-down, a connection string used instead
// of the data source, the tree showing the driver's tables and views, and the
// password of a connection string kept as the password.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTreeWidgetItem>

#include "db/odbc_db_logon_option.h"
#include "ui/logon/odbc_logon_form.h"
#include "ui/logon/sqlite_logon_form.h"
#include "ui/main/db_object_view.h"
#include "ui/main/main_form.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

class OdbcLogon : public InteractiveRun {
 protected:
  void SetUp() override {
    if (!QFile::exists("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so"))
      GTEST_SKIP() << "the SQLite ODBC driver (Debian package libsqliteodbc) is not installed";
    InteractiveRun::SetUp();
  }
};

TEST_F(OdbcLogon, DataSourceListConnectionStringAndTree) {
  const QString database = QDir::home().filePath("odbc_ui.db");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "odbc-ui-fixture");
    db.setDatabaseName(database);
    ASSERT_TRUE(db.open());
    QSqlQuery query(db);
    ASSERT_TRUE(query.exec("create table orders (id integer)"));
    ASSERT_TRUE(query.exec("create view order_ids as select id from orders"));
    db.close();
  }
  QSqlDatabase::removeDatabase("odbc-ui-fixture");
  const QString ini = QDir::home().filePath(".odbc.ini");
  qputenv("ODBCINI", QFile::encodeName(ini));
  QFile file(ini);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(("[UiShop]\nDriver=SQLite3\nDatabase=" + database + "\n").toUtf8());
  file.close();

  ModalScript script;
  script.Then([](QWidget* modal) {
    auto* form = qobject_cast<TSQLiteLogonForm*>(modal);
    ASSERT_NE(form, nullptr);
    const int index = form->cbbDBKind->findText("ODBC");
    ASSERT_GE(index, 0) << Items(form->cbbDBKind).join(",").toStdString();
    form->cbbDBKind->setCurrentIndex(index);
    emit form->cbbDBKind->activated(index);
  });
  script.Then([this, &database](QWidget* modal) {
    auto* form = qobject_cast<TOdbcLogonForm*>(modal);
    ASSERT_NE(form, nullptr) << modal->metaObject()->className();
    EXPECT_TRUE(Items(form->cbbDataSource).contains("UiShop"))
        << Items(form->cbbDataSource).join(",").toStdString();
    // Neither a data source nor a string: the dialog says so and stays open.
    form->cbbDataSource->setCurrentText("");
    form->ConnectClick();
    EXPECT_EQ(dialogs->Messages, QStringList{"Please choose Data Source."});
    EXPECT_TRUE(form->isVisible());
    form->cbbDataSource->setCurrentText("UiShop");
    // The string wins over the data source, its password kept apart.
    form->edtConnectString->setText("DRIVER={SQLite3};Database=" + database + ";PWD=unused");
    Click(form->btnConnect);
  });
  TMainForm form;
  form.show();
  ASSERT_TRUE(script.Finish());
  TDBObjectView& view = form.DBObjectView();
  EXPECT_EQ(Children(view.TablesNode()), QStringList({"orders"}));
  EXPECT_EQ(Children(view.ViewsNode()), QStringList({"order_ids"}));

  form.Logoff();
  ModalScript next;
  QString connectString, password;
  next.Then([&](QWidget* modal) {
    auto* logon = qobject_cast<TOdbcLogonForm*>(modal);
    ASSERT_NE(logon, nullptr) << modal->metaObject()->className();
    connectString = logon->edtConnectString->text();
    password = logon->edPassword->text();
    Click(logon->btnCancel);
  });
  form.Logon();
  ASSERT_TRUE(next.Finish());
  EXPECT_EQ(connectString, "DRIVER={SQLite3};Database=" + database);
  // Not saved: "Save Password" was off.
  EXPECT_EQ(password, "");
  QFile::remove(ini);
}

}  // namespace
}  // namespace uitest
