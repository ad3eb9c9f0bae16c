// Pictures of the program's windows for review: run with
// TARVELO_SCREENSHOT_DIR set (scripts/screenshots does that); skipped otherwise.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "batch/batch_options.h"
#include "db/sqlite_db_logon_option.h"
#include "logging/log.h"
#include "logging/logger.h"
#include "screenshot_support.h"
#include "ui/batch/batch_file_create_dlg.h"
#include "ui/framework/file_name_edit.h"
#include "ui/logon/ms_sql_logon_form.h"
#include "ui/logon/sqlite_logon_form.h"
#include "ui/main/db_object_view.h"
#include "ui/main/form_manager.h"
#include "ui/main/main_form.h"
#include "ui/main/tab_rename_dlg.h"
#include "ui/periphery/about_box.h"
#include "ui/periphery/exception_report_dlg.h"
#include "ui/periphery/log_viewer_form.h"
#include "ui/session/session_save_dlg.h"
#include "ui/session/start_task_dlg.h"

namespace uitest {
namespace {

// Each block builds one window, fills it with sample-looking values and saves it through Save; the
// braces destroy each window before the next one is built.
TEST_F(Screenshots, Windows) {
  // The main window, logged on to the sample, the tree open, two tabs.
  {
    ModalScript script;
    // The scripted step answers the SQLite logon dialog with the sample database.
    SqliteLogonStep(script, SampleDatabase());
    TMainForm form;
    form.show();
    ASSERT_TRUE(script.Finish());
    // For customers and then orders, the matching child of the Tables node becomes the current
    // item and the view-data action opens it in a tab, which leaves two tabs.
    for (const char* table : {"customers", "orders"}) {
      QTreeWidgetItem* tables = form.DBObjectView().TablesNode();
      for (int i = 0; i < tables->childCount(); ++i)
        if (tables->child(i)->text(0) == table) form.tvDB->setCurrentItem(tables->child(i));
      form.Action("actViewTableData")->trigger();
    }
    Save(form, "TMainForm.png");
    // Closes the opened tabs while the main form still exists.
    form.FormManager().CloseAll();
  }
  // Writes the sample path through the application logger before the log viewer is pictured at the
  // end.
  TLog::GetLogger().Info("Logon: " + SampleDatabase());
  {
    TMsSqlLogonForm form;
    // Single-logon mode is set before the fields are filled in.
    form.SetFormUseMode(fumSingleLogon);
    form.edServer->setText("db.example.com");
    // Index 1 of the authentication list; the picture shows whichever entry that is.
    form.cbbAuthentication->setCurrentIndex(1);
    form.edUsername->setText("report");
    form.edPassword->setText("secret");
    form.cbbDatabase->setCurrentText("shop");
    Save(form, "TMsSqlLogonForm.png");
  }
  {
    // Declared before the form, so it is destroyed after it; the form keeps the address passed
    // below.
    TSQLiteDBLogonOption option;
    TSQLiteLogonForm form;
    form.SetDBLogonOption(&option);
    form.SetFormUseMode(fumSingleLogon);
    // A recent entry and the database field both hold the sample path, so both show in the
    // picture.
    form.cbbRecentDatabases->addItem(SampleDatabase());
    form.edtDatabase->setText(SampleDatabase());
    Save(form, "TSQLiteLogonForm.png");
  }
  {
    // Built with an empty initializer list.
    TStartTaskDlg dialog({});
    Save(dialog, "TStartTaskDlg.png");
  }
  {
    TSessionSaveDlg dialog;
    dialog.lblDescription->setText("Save Session (From : customers  To : " + SampleFolder() +
                                   "/workbooks/customers.xlsx)");
    dialog.edtSessionFile->setText("customers.uld");
    Save(dialog, "TSessionSaveDlg.png");
  }
  {
    // option is declared before options and the dialog, so the raw pointer stored in
    // FSourceLogonOption stays valid while both exist.
    TSQLiteDBLogonOption option;
    option.FDatabase = SampleDatabase();
    TLogonBatchOptions options;
    options.FSourceLogonOption = &option;
    // Derives the session, log and batch file names from the sample session; they are copied into
    // the dialog's edit fields below.
    options.DeriveFromSessionFile(SampleSession("customers.uld"));
    TLogonBatchFileCreateDlg dialog;
    // FillPanels fills the dialog's panels from options before the three file fields are set.
    dialog.FillPanels(options);
    dialog.edtSessionFile->setText(options.FSessionFile);
    dialog.edtLogFile->setText(options.FLogFile);
    dialog.edtBatchFile->setText(options.FBatchFile);
    Save(dialog, "TBatchFileCreateDlg.png");
  }
  {
    TTabRenameDlg dialog;
    dialog.lblCurrentName->setText(" select * from \"customers\"");
    dialog.edtNewName->setText("Customers");
    Save(dialog, "TTabRenameDlg.png");
  }
  {
    TAboutBox box;
    Save(box, "TAboutBox.png");
  }
  {
    // The report text is passed to the constructor as shown.
    TExceptionReportDlg dialog(
        "Can not via ini login database shop. Login failed for user 'report'.");
    Save(dialog, "TExceptionReportDlg.png");
  }
  {
    // A failed export: the reason as the Output gives it; then the details.
    TExceptionReportDlg dialog("Can not replace file \"" + SampleFolder() +
                               "/workbooks/customers.xlsx\": it is read-only");
    Save(dialog, "TExceptionReportDlg-export.png");
    // The same dialog is saved a second time after Details is clicked, which gives two pictures of
    // one window.
    dialog.btnDetails->click();
    Save(dialog, "TExceptionReportDlg-details.png");
  }
  {
    // Shown without further setup.
    TLogViewerForm viewer;
    Save(viewer, "TLogViewerForm.png");
  }
}

}  // namespace
}  // namespace uitest
