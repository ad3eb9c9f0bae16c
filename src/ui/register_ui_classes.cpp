/*
 * Installs the widget-based implementations into the application's hooks at start-up. These are a
 * GUI runner that creates a QApplication subclass and runs the main form, the exception report
 * dialog, the batch dialogs, a session manager adapter, and the logon form classes under generated
 * names. The helper classes live in an anonymous namespace and are reached only through the hooks
 * set in RegisterUiClasses.
 */
#include "ui/register_ui_classes.h"

#include <QApplication>
#include <cstdio>
#include <memory>

#include "app/app.h"
#include "app/app_parts.h"
#include "app/convert_app.h"
#include "app/gui_runner.h"
#include "base/exception.h"
#include "base/rtti_util.h"
#include "batch/batch_ui.h"
#include "batch/session_manager.h"
#include "engine/session/convert_session.h"
#include "logging/exception_report.h"
#include "ui/framework/save_load_agent.h"
#include "ui/logon/db_logon_form.h"
#include "ui/logon/ms_sql_logon_form.h"
#include "ui/logon/mysql_logon_form.h"
#include "ui/logon/odbc_logon_form.h"
#include "ui/logon/postgresql_logon_form.h"
#include "ui/logon/sqlite_logon_form.h"
#include "ui/main/main_form.h"
#include "ui/pages/register_pages.h"
#include "ui/periphery/exception_report_dlg.h"
#include "ui/session/batch_ui_dialogs.h"
#include "ui/wizard/convert_wizard.h"

namespace {

// The interactive run's application object: an exception escaping an event
// handler goes to TApp::HandleException instead of ending the event loop.
class TTarveloApplication : public QApplication {
 public:
  TTarveloApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  // Any std::exception thrown while an event is delivered is caught here and handed to TApp, and
  // the event then counts as not handled (false). Exceptions of other types still propagate.
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
      TApp::HandleApplicationException(receiver, error);
    }
    return false;
  }
};

class TWidgetsGuiRunner : public IGuiRunner {
 public:
  std::unique_ptr<QCoreApplication> NewApplication(int& argc, char** argv) override {
    return std::make_unique<TTarveloApplication>(argc, argv);
  }

  // Run expects NewApplication to have created the instance. A plain QCoreApplication makes it
  // throw before any window is built.
  int Run(const QString& title) override {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
      throw Exception(QStringLiteral("The interactive run needs a QApplication."));
    QApplication::setApplicationDisplayName(title);
    // The main form lives on this stack frame, so it is destroyed when the event loop returns.
    TMainForm mainForm;
    mainForm.show();
    return QApplication::exec();
  }
};

// The exception report (periphery). Without a QApplication (a run with
// arguments) nothing is shown.
void ShowExceptionReport(const QString& message) {
  // Without a QApplication the message is dropped. The dialog's parent is the active window, which
  // can be null.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  TExceptionReportDlg dialog(message, QApplication::activeWindow());
  dialog.exec();
}

// The wizards save sessions through the application's session manager: its
// "Save Session" dialog, the recent lists and the batch file it offers. Without
// an application object (or before it made its manager) the wizards' own.
class TAppSessionManager : public ISessionManager {
 public:
  // The manager is looked up on each call, so an application manager that appears after
  // registration is used from then on. Until it exists, or when the application is not a
  // TConvertApp, the agent's built-in manager answers.
  bool CheckSave(TConvertSession& session) override {
    TSessionManager* manager = AppManager();
    return manager ? manager->CheckSave(session)
                   : TConvertSessionSaveLoadAgent::BuiltInSessionManager().CheckSave(session);
  }
  bool SaveSession(TConvertSession& session) override {
    TSessionManager* manager = AppManager();
    return manager ? manager->SaveSession(session)
                   : TConvertSessionSaveLoadAgent::BuiltInSessionManager().SaveSession(session);
  }

 private:
  static TSessionManager* AppManager() {
    if (!TApp::HasInstance()) return nullptr;
    // dynamic_cast gives null for an application of another type, which falls through to the
    // built-in manager.
    auto* app = dynamic_cast<TConvertApp*>(&TApp::GetInstance());
    return app ? app->SessionManager() : nullptr;
  }
};

template <class TForm>
void KeepLogonForm(const QString& kind, const QString& title) {
  // The class name is built as "U<kind>LogonForm.T<kind>LogonForm"; for the kind "Sqlite" that is
  // "USqliteLogonForm.TSqliteLogonForm". An owner that is not a widget gives a form with no
  // parent.
  TRttiUtil::KeepComponentClass(
      QStringLiteral("U") + kind + QStringLiteral("LogonForm.T") + kind +
          QStringLiteral("LogonForm"),
      [](QObject* owner) -> QObject* { return new TForm(qobject_cast<QWidget*>(owner)); });
  // The kind is also listed with its display title, e.g. "Sqlite" shown as "SQLite".
  TLogonKinds::Add(kind, title);
}

}  // namespace

void RegisterUiClasses() {
  TAppParts::SetGuiRunner(std::make_shared<TWidgetsGuiRunner>());
  TExceptionReport::SetHandler(ShowExceptionReport);
  RegisterWizardClasses();
  RegisterPageClasses();
  TBatchUi::Set(std::make_shared<TBatchUiDialogs>());
  // A function-local static keeps the pointer given to SetSessionManager valid for the rest of the
  // run.
  static TAppSessionManager sessionManager;
  TConvertSessionSaveLoadAgent::SetSessionManager(&sessionManager);
  KeepLogonForm<TMsSqlLogonForm>(QStringLiteral("MsSql"), QStringLiteral("SQL Server"));
  KeepLogonForm<TSQLiteLogonForm>(QStringLiteral("Sqlite"), QStringLiteral("SQLite"));
  KeepLogonForm<TPostgreSQLLogonForm>(QStringLiteral("Postgres"), QStringLiteral("PostgreSQL"));
  KeepLogonForm<TMySQLLogonForm>(QStringLiteral("Mysql"), QStringLiteral("MariaDB/MySQL"));
  KeepLogonForm<TOdbcLogonForm>(QStringLiteral("Odbc"), QStringLiteral("ODBC"));
}
