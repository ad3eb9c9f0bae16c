// Pictures of the SQL window, the data viewer and the database information
// dialog for review (see screenshot_support.h).
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "db/db_logon.h"
#include "db/db_object_factory.h"
#include "screenshot_support.h"
#include "ui/logon/sqlite_logon_form.h"
#include "ui/main/db_facade.h"
#include "ui/main/main_form.h"
#include "ui/sql/db_info_dlg.h"
#include "ui/sql/sql_form.h"
#include "ui/sql/view_data_form.h"

namespace uitest {
namespace {

// Works on a copy of the sample database, so the updates run below leave the shared sample
// unchanged.
TEST_F(Screenshots, SqlWindowAndViewers) {
  const QString database = folder.file("sample.db");
  ASSERT_TRUE(QFile::copy(SampleDatabase(), database));
  ModalScript logon;
  SqliteLogonStep(logon, database);
  TMainForm main;
  main.show();
  ASSERT_TRUE(logon.Finish());
  // The main form's factory holds the connection; each window below borrows it, and main lives to
  // the end of the test.
  TDBObjectFactory* factory = main.DBFacade().Factory();
  ASSERT_NE(factory, nullptr);
  {
    TSqlForm form;
    form.SetDBObjectFactory(factory);
    // A fixed size, so the pictures have the same size on every run.
    form.resize(900, 560);
    form.show();
    // A comment line and a query; running it fills the grid for the first picture.
    form.SetSqlText(
        "-- The latest orders\n"
        "select * from orders\n"
        "where ordered_at >= '2024-06-01'\n"
        "order by ordered_at desc");
    form.RunSql();
    Save(form, "TSqlForm.png");
  }
  {
    TSqlForm form;
    form.SetDBObjectFactory(factory);
    form.resize(900, 560);
    form.show();
    // The DEFINE line gives rate its value for &&rate; two updates in one run give the messages
    // picture.
    form.SetSqlText(
        "-- DEFINE rate=1.05\n"
        "update orders set unit_price = round(unit_price * &&rate, 2) where id <= 2500;\n"
        "update orders set note = 'repriced' where id <= 2500;");
    form.RunSql();
    Save(form, "TSqlForm-messages.png");
  }
  {
    TSqlForm form;
    form.SetDBObjectFactory(factory);
    form.resize(900, 560);
    form.show();
    // Saved as the error picture; whatever the run leaves in the messages panel is what is
    // captured.
    form.SetSqlText(
        "update orders set note = 'late'\n"
        "where shipped_on > promised_on;");
    form.RunSql();
    Save(form, "TSqlForm-error.png");
  }
  {
    // Parented to main and given the same factory before the query opens.
    TViewDataForm viewer(&main);
    viewer.SetDBObjectFactory(factory);
    viewer.OpenSql("select * from products");
    Save(viewer, "TViewDataForm.png");
  }
  {
    // Parented to main; no other setup before the picture.
    TDBInfoDlg dialog(&main);
    Save(dialog, "TDBInfoDlg.png");
  }
}

}  // namespace
}  // namespace uitest
