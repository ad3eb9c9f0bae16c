// The interactive program as a user meets it: the logon dialog at the start,
// logging on to the sample SQLite file and to the SQL Server stand-in, the
// caption, the tree and the schema chooser, the window tabs, logoff, sessions
// opened from the recent list, and the commands' enabling.
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

#include "app/app.h"
#include "app/app_settings.h"
#include "db/db_object_factory.h"
#include "db/sqlite_db_logon_option.h"
#include "engine/factory/session_class_constructors.h"
#include "engine/session/recent_file_list.h"
#include "log_capture.h"
#include "logging/log.h"
#include "logging/logger.h"
#include "tds_test_server.h"
#include "ui/framework/file_name_edit.h"
#include "ui/logon/ms_sql_logon_form.h"
#include "ui/logon/sqlite_logon_form.h"
#include "ui/main/db_facade.h"
#include "ui/main/db_object_view.h"
#include "ui/main/export_launcher.h"
#include "ui/main/form_manager.h"
#include "ui/main/main_form.h"
#include "ui/main/mdi_pager.h"
#include "ui/main/tab_rename_dlg.h"
#include "ui/pages/open_table_dlg.h"
#include "ui/pages/output_dlg.h"
#include "ui/pages/save_excel_dlg.h"
#include "ui/periphery/exception_report_dlg.h"
#include "ui/periphery/program_info.h"
#include "ui/periphery/table_struct_dlg.h"
#include "ui/session/start_task_dlg.h"
#include "ui/sql/sql_form.h"
#include "ui/sql/sql_result_model.h"
#include "ui/wizard/wizard_dlg.h"
#include "ui/wizard/wizard_window.h"
#include "ui_test_support.h"

#ifdef TARVELO_HAVE_QPA
#include <qpa/qwindowsysteminterface.h>
#endif

namespace uitest {
namespace {

// Commands that are off until a logon succeeds and on afterwards; the tests check both directions
// against this one list.
const QStringList kLoggedOnCommands = {"actLogoff",
                                       "actTableToExcel",
                                       "actQueryToExcel",
                                       "actTablesToExcel",
                                       "actSimilarTablesToExcel",
                                       "actTableToExcelSession",
                                       "actQueryToExcelSession",
                                       "actTablesToExcelSession",
                                       "actSimilarTablesToExcelSession",
                                       "actQuery",
                                       "actOpenSql",
                                       "actCreateBatchFile",
                                       "actSelectTask"};

// The page an open wizard shows; null when no wizard is open.
TWizardDlg* ShownWizardPage() {
  // The first visible wizard window among the top-level widgets supplies the page; hidden wizards
  // are passed over.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* wizard = qobject_cast<TWizardWindow*>(window); wizard && wizard->isVisible())
      return wizard->CurrentPage();
  return nullptr;
}

QTreeWidgetItem* ChildNamed(QTreeWidgetItem* item, const QString& name) {
  // A null item yields null, and so does a name no child has; the first child with that text wins.
  for (int i = 0; item && i < item->childCount(); ++i)
    if (item->child(i)->text(0) == name) return item->child(i);
  return nullptr;
}

class MainWindow : public InteractiveRun {
 protected:
  // The main window shown, logged on to the sample database.
  std::unique_ptr<TMainForm> LoggedOnToSample() {
    // The script must exist before show, because showing the main window opens the logon dialog
    // modally and the script answers it.
    ModalScript script;
    SqliteLogonStep(script, SampleDatabase());
    auto form = std::make_unique<TMainForm>();
    form->show();
    // EXPECT rather than ASSERT, as this helper returns a value; after a failed logon the form is
    // still returned.
    EXPECT_TRUE(script.Finish());
    return form;
  }

  // A data window per table, in this order.
  void OpenTables(TMainForm& form, const QStringList& tables) {
    for (const QString& table : tables) {
      // ChildNamed gives null for a name not in the tree, which leaves nothing current before the
      // command runs.
      form.tvDB->setCurrentItem(ChildNamed(form.DBObjectView().TablesNode(), table));
      form.Action("actViewTableData")->trigger();
    }
  }
};

TEST_F(MainWindow, StartShowsTheLogonDialogAndCancelKeepsCommandsOff) {
  ModalScript script;
  QString title;
  // The single modal step records the logon dialog's title and then cancels it.
  script.Then([&title](QWidget* modal) {
    title = modal->windowTitle();
    Click(modal->findChild<QPushButton*>("btnCancel"));
  });
  TMainForm form;
  form.show();
  ASSERT_TRUE(script.Finish());
  EXPECT_EQ(title, "Logon - Tarvelo");
  EXPECT_EQ(form.windowTitle(), "Tarvelo");
  // After a cancelled logon every command of the list is off, and only Logon stays available.
  for (const QString& name : kLoggedOnCommands)
    EXPECT_FALSE(form.Action(name)->isEnabled()) << name.toStdString();
  EXPECT_TRUE(form.Action("actLogon")->isEnabled());
  EXPECT_FALSE(form.btnExport->isEnabled());
  EXPECT_FALSE(form.miOpenSession->isEnabled());
  EXPECT_EQ(form.tvDB->topLevelItemCount(), 0);
}

TEST_F(MainWindow, LogonToTheSampleFileShowsItsTablesAndViews) {
  std::unique_ptr<TMainForm> form = LoggedOnToSample();
  EXPECT_EQ(form->windowTitle(), "Tarvelo -- " + SampleDatabase());
  for (const QString& name : kLoggedOnCommands)
    EXPECT_TRUE(form->Action(name)->isEnabled()) << name.toStdString();
  EXPECT_FALSE(form->Action("actLogon")->isEnabled());
  // SQLite has no schemas: the chooser is hidden.
  EXPECT_FALSE(form->cbbSchema->isVisible());
  EXPECT_FALSE(form->lblSchema->isVisible());
  TDBObjectView& view = form->DBObjectView();
  ASSERT_NE(view.Root(), nullptr);
  // The root carries the file's name, not its full path.
  EXPECT_EQ(view.Root()->text(0), "tarvelo_sample.db");
  EXPECT_EQ(Children(view.Root()), QStringList({"Tables", "Views"}));
  const QStringList tables = Children(view.TablesNode());
  for (const char* table : {"customers", "products", "orders", "orders_2023", "orders_2024"})
    EXPECT_TRUE(tables.contains(table)) << table;
  EXPECT_EQ(Children(view.ViewsNode()), QStringList({"order_lines"}));
  EXPECT_TRUE(view.Root()->isExpanded());

  // The connection is remembered under the file's name.
  TSQLiteDBLogonOption remembered;
  // A fresh option object reads the recent names back, so this checks what was stored rather than
  // the object used at logon.
  EXPECT_EQ(remembered.GetRecentNames(), QStringList({SampleDatabase()}));
}

TEST_F(MainWindow, AFileThatIsNotADatabaseIsRefusedAtLogon) {
  // 4096 bytes of 'x' make a file that SQLite cannot open as a database.
  const QString notes = folder.file("notes.db");
  QFile file(notes);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(4096, 'x'));
  file.close();
  // The capture starts before the logon, so the error logged during Connect is caught.
  testsupport::TLogCapture log;
  ModalScript script;
  script.Then([&](QWidget* modal) {
    auto* form = qobject_cast<TSQLiteLogonForm*>(modal);
    ASSERT_NE(form, nullptr);
    form->edtDatabase->setText(notes);
    Click(form->btnConnect);
    // Connect may take time, so up to 10 s are allowed for the label to report the failure; the
    // dialog must stay open for another try.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return form->lblConnect->text() == "Cannot Connect."; }, 10000));
    EXPECT_TRUE(form->isVisible());
    Click(form->findChild<QPushButton*>("btnCancel"));
  });
  TMainForm form;
  form.show();
  ASSERT_TRUE(script.Finish());
  // The refusal reached the program's error handling in SQLite's words.
  EXPECT_TRUE(log.Errors().contains("file is not a database"))
      << log.Lines.join("\n").toStdString();
  EXPECT_EQ(form.tvDB->topLevelItemCount(), 0);
  EXPECT_FALSE(form.Action("actQuery")->isEnabled());
  // A failed connection is not added to the recent names.
  EXPECT_TRUE(TSQLiteDBLogonOption().GetRecentNames().isEmpty());
}

TEST_F(MainWindow, TreeMenuItemsFollowTheSelection) {
  std::unique_ptr<TMainForm> form = LoggedOnToSample();
  TDBObjectView& view = form->DBObjectView();
  // Nothing is selected yet, so Drop Table starts off.
  EXPECT_FALSE(view.actDropTable->isEnabled());
  form->tvDB->setCurrentItem(ChildNamed(view.ViewsNode(), "order_lines"));
  EXPECT_FALSE(view.actViewTableStruct->isEnabled());
  form->tvDB->setCurrentItem(ChildNamed(view.TablesNode(), "products"));
  EXPECT_TRUE(view.actDropTable->isEnabled());
  EXPECT_TRUE(view.actViewTableStruct->isEnabled());
  QStringList captions;
  for (QAction* action : view.Menu()->actions())
    if (!action->isSeparator()) captions << action->text().remove('&');
  EXPECT_EQ(captions,
            QStringList({"Refresh", "Create Table", "Drop Table", "View Table Struct",
                         "View Table Data", "Export Table To Excel", "Export Query To Excel",
                         "Export Tables To Excel", "Export Similar Tables To 1 Sheet"}));
  // View Table Data needs a table or view.
  form->tvDB->setCurrentItem(view.TablesNode());
  // The Tables node itself is not a table, so the command only shows the message and opens no tab.
  form->Action("actViewTableData")->trigger();
  EXPECT_EQ(dialogs->Messages, QStringList({"Please select a table or view."}));
  EXPECT_EQ(form->FormManager().TabCount(), 0);
}

TEST_F(MainWindow, ViewTableDataOpensADataWindowWithTheRows) {
  std::unique_ptr<TMainForm> form = LoggedOnToSample();
  OpenTables(*form, {"products"});
  ASSERT_EQ(form->FormManager().TabCount(), 1);
  // The tab text has a leading space before the statement, while the SQL text checked below has
  // none.
  EXPECT_EQ(form->pgcChild->tabText(0), " select * from \"products\"");
  EXPECT_TRUE(form->pgcChild->isVisible());
  auto* data = qobject_cast<TSqlForm*>(form->FormManager().Pager().ChildOfTab(0));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->SqlText(), "select * from \"products\"");
  EXPECT_GT(data->ResultModel().rowCount(), 0);
  EXPECT_TRUE(data->pnlGrid->isVisible());
}

TEST_F(MainWindow, ClosingATabActivatesTheOneBeforeOrTheLast) {
  std::unique_ptr<TMainForm> form = LoggedOnToSample();
  TMDIPager& pager = form->FormManager().Pager();
  const QString a = " select * from \"customers\"";
  const QString b = " select * from \"products\"";
  const QString c = " select * from \"orders\"";
  struct Case {
    int Close;
    QString Active;
  };
  // Worked cases with tabs a, b, c: closing a at 0 leaves no tab before it, so the last one, c,
  // becomes current; closing b at 1 activates a; closing c at 2 activates b.
  for (const Case& test : {Case{0, c}, Case{1, a}, Case{2, b}}) {
    SCOPED_TRACE(test.Close);
    OpenTables(*form, {"customers", "products", "orders"});
    ASSERT_EQ(pager.TabCount(), 3);
    pager.CloseTab(test.Close);
    // The closed subwindow is deleted later; waiting and flushing DeferredDelete events lets the
    // tab count drop to 2 before it is read.
    QTest::qWait(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(pager.TabCount(), 2);
    EXPECT_EQ(form->pgcChild->tabText(form->pgcChild->currentIndex()), test.Active);
    QMdiSubWindow* active = form->mdiArea->activeSubWindow();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->widget()->windowTitle(), test.Active);
    // Each case starts over with the three tables opened again.
    form->FormManager().CloseAll();
    EXPECT_EQ(pager.TabCount(), 0);
    EXPECT_FALSE(form->pgcChild->isVisible());
  }
}

TEST_F(MainWindow, RenamingATab) {
  std::unique_ptr<TMainForm> form = LoggedOnToSample();
  OpenTables(*form, {"customers"});
  TMDIPager& pager = form->FormManager().Pager();
  // A name of blanks is tried first, then a real one.
  for (const QString& typed : {QString("   "), QString("Customers")}) {
    ModalScript script;
    QString shown;
    script.Then([&](QWidget* modal) {
      auto* dialog = qobject_cast<TTabRenameDlg*>(modal);
      ASSERT_NE(dialog, nullptr);
      shown = dialog->lblCurrentName->text();
      EXPECT_EQ(dialog->edtNewName->text(), shown);
      dialog->edtNewName->setText(typed);
      Click(dialog->findChild<QPushButton*>("btnOK"));
    });
    pager.RenameTab(0);
    ASSERT_TRUE(script.Finish());
    // On the second round the dialog still shows the original statement, which proves the blank
    // name left the tab unchanged; on the first round the check always holds.
    EXPECT_EQ(shown, typed == "Customers" ? " select * from \"customers\"" : shown);
  }
  EXPECT_EQ(form->pgcChild->tabText(0), "Customers");
  EXPECT_EQ(pager.ChildOfTab(0)->windowTitle(), "Customers");
}

TEST_F(MainWindow, LogoffClosesEveryChildAndEmptiesTheTree) {
  std::unique_ptr<TMainForm> form = LoggedOnToSample();
  OpenTables(*form, {"customers", "products"});
  form->Action("actQuery")->trigger();
  ASSERT_EQ(form->FormManager().TabCount(), 3);
  EXPECT_EQ(form->pgcChild->tabText(2), " Query");
  // The data windows' statements were not typed; text typed in the SQL
  // window is closed only when the user agrees.
  auto* query = qobject_cast<TSqlForm*>(form->FormManager().Pager().ChildOfTab(2));
  ASSERT_NE(query, nullptr);
  // Typing into the editor makes this SQL window the single one with unsaved text that the
  // question counts.
  QTest::keyClicks(query->edtSql, "select 42");
  // No keeps every tab, the typed text and the logged-on state.
  dialogs->Answers = {false};
  form->Action("actLogoff")->trigger();
  EXPECT_EQ(dialogs->Questions,
            QStringList({"1 SQL window(s) hold text that is not saved.\nLog off and close them?"}));
  EXPECT_EQ(form->FormManager().TabCount(), 3);
  EXPECT_TRUE(form->Action("actLogoff")->isEnabled());
  EXPECT_EQ(query->SqlText(), "select 42");
  // Yes: a second question is asked, and every window closes.
  dialogs->Answers = {true};
  form->Action("actLogoff")->trigger();
  EXPECT_EQ(dialogs->Questions.size(), 2);
  EXPECT_EQ(form->FormManager().TabCount(), 0);
  EXPECT_TRUE(form->mdiArea->subWindowList().isEmpty());
  EXPECT_EQ(form->tvDB->topLevelItemCount(), 0);
  EXPECT_EQ(form->windowTitle(), "Tarvelo -- Not Logged On");
  EXPECT_FALSE(form->Action("actTableToExcel")->isEnabled());
  EXPECT_TRUE(form->Action("actLogon")->isEnabled());
  // The tree's own Refresh command is off as well.
  EXPECT_FALSE(form->DBObjectView().actRefresh->isEnabled());
}

TEST_F(MainWindow, HelpAndFilesNoProgramOpensAreNamedInAMessage) {
  std::unique_ptr<TMainForm> form = LoggedOnToSample();
  const QString exceptionLog = TApp::GetInstance().ExceptionLogFileName();
  // With the exception log removed, the command names the missing file.
  QFile::remove(exceptionLog);
  form->Action("actOpenExceptionFile")->trigger();
  EXPECT_EQ(dialogs->Messages, QStringList({"Can not find \"" + exceptionLog + "\"."}));
  QFile log(exceptionLog);
  // An empty log file now exists, but the dialog helper is set to report that no program opened
  // it, which brings the second message.
  ASSERT_TRUE(log.open(QIODevice::WriteOnly));
  log.close();
  dialogs->Messages.clear();
  dialogs->OpenSucceeds = false;
  form->Action("actOpenExceptionFile")->trigger();
  EXPECT_EQ(dialogs->Messages, QStringList({"No program opened \"" + exceptionLog +
                                            "\". Please open it with a program of your choice."}));
  // The help: missing beside the test program, or not opened, its path is named.
  dialogs->Messages.clear();
  // Whether the help is missing beside the test program or was not opened, one message names the
  // contents page's path.
  form->Action("actContent")->trigger();
  ASSERT_EQ(dialogs->Messages.size(), 1);
  EXPECT_TRUE(dialogs->Messages.at(0).contains(ProgramInfo::HelpFolder() + "contents.html"))
      << dialogs->Messages.at(0).toStdString();
}

// A Convert page whose run is in progress: closing the main window, or the
// page itself, asks whether to stop the run; Yes stops it and closes once the
// run has ended.
TEST_F(MainWindow, ClosingDuringAnExportAsksWhetherToStopIt) {
  std::unique_ptr<TMainForm> form = LoggedOnToSample();
  // The same run-in-progress check is made by closing the main window first, then by closing the
  // page itself; after the first round the main window is already hidden.
  for (const bool closeMain : {true, false}) {
    SCOPED_TRACE(closeMain ? "main window" : "convert page");
    dialogs->Questions.clear();
    TConvertDlg page;
    int stops = 0;
    page.OnStop = [&](TWizardDlg*) { ++stops; };
    page.show();
    // BeforeConvert marks the page's run as in progress without converting anything.
    page.BeforeConvert();
    QWidget& closed = closeMain ? static_cast<QWidget&>(*form) : page;
    const QString question = closeMain ? "An export is running.\nStop it and close Tarvelo?"
                                       : "An export is running.\nStop it and close?";
    dialogs->Answers = {false};
    // No: the close is refused and OnStop is not called.
    EXPECT_FALSE(closed.close());
    EXPECT_EQ(dialogs->Questions, QStringList({question}));
    EXPECT_EQ(stops, 0);
    dialogs->Answers = {true};
    // Yes: OnStop is called once, yet this close is still refused and the window stays up until
    // the run ends.
    EXPECT_FALSE(closed.close());
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(closed.isVisible());
    page.AfterConvert();  // the run ends after the current row
    // Once AfterConvert ends the run, the close that was asked for follows by itself within 5 s.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !closed.isVisible(); }, 5000));
    EXPECT_FALSE(page.isVisible());
  }
  EXPECT_FALSE(form->isVisible());
}

TEST_F(MainWindow, TheErrorBoxSaysTheReasonFirstAndFoldsTheLog) {
  // The reason names a path, but nothing is read from it; it is only the text shown.
  const QString reason = "Can not replace file \"/data/orders.xlsx\": it is read-only";
  // Logged before the dialog is made, so this line must appear in the folded log.
  TLog::GetLogger().Debug("ExcelWriter.AfterWork orders.xlsx");
  TExceptionReportDlg dialog(reason);
  dialog.show();
  QStringList labels;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
  // Labels holding only whitespace are dropped; exactly one label has text, and it is the reason.
  EXPECT_EQ(labels.filter(QRegularExpression("\\S")), QStringList({reason}));
  EXPECT_FALSE(dialog.memLog->isVisible());
  EXPECT_EQ(dialog.btnDetails->text(), "&Details");
  EXPECT_EQ(dialog.btnCopy->text(), "Co&py to clipboard");
  // The folded height, kept to show that Details makes the dialog taller.
  const int folded = dialog.height();
  dialog.btnDetails->click();
  EXPECT_TRUE(dialog.memLog->isVisible());
  EXPECT_GT(dialog.height(), folded);
  EXPECT_TRUE(dialog.memLog->toPlainText().contains("ExcelWriter.AfterWork orders.xlsx"));
  dialog.btnDetails->click();
  EXPECT_FALSE(dialog.memLog->isVisible());
  // The clipboard is cleared so the text read back comes from Copy alone.
  QGuiApplication::clipboard()->clear();
  dialog.btnCopy->click();
  const QString copied = QGuiApplication::clipboard()->text();
  // The copied report starts with the program's name, and the reason stands in a paragraph of its
  // own, between blank lines.
  EXPECT_TRUE(copied.startsWith("Tarvelo ")) << copied.toStdString();
  EXPECT_TRUE(copied.contains("\n\n" + reason + "\n\n")) << copied.toStdString();
}

TEST_F(MainWindow, FileMenuListsItsCommandsAndExitCloses) {
  std::unique_ptr<TMainForm> form = LoggedOnToSample();
  QMenu* file = form->menuBar()->findChild<QMenu*>("miFile");
  ASSERT_NE(file, nullptr);
  QStringList captions;
  for (QAction* action : file->actions()) captions << action->text().remove('&');
  EXPECT_EQ(captions, QStringList({"Export Table To Excel", "Export Query To Excel",
                                   "Export Tables To Excel", "Export Similar Tables To 1 Sheet",
                                   "Sql Query", "Open Sql File", "Open Session", "Exit"}));
  QStringList sessions;
  for (QAction* action : form->miOpenSession->actions()) sessions << action->text().remove('&');
  EXPECT_EQ(
      sessions,
      QStringList({"Export Table To Excel Session", "Export Tables To Excel Session",
                   "Export Query To Excel Session", "Export Similar Tables To 1 Sheet Session"}));
  // Exit closes the window, leaving it hidden.
  form->Action("actExit")->trigger();
  EXPECT_FALSE(form->isVisible());
}

// A wizard that only records what the main window asked of it.
class RecordingWizard : public TObject, public IExportWizard {
 public:
  // A function-local static list shared by every instance; Wizards::SetUp clears it so each test
  // sees only its own calls.
  static QStringList& Calls() {
    static QStringList calls;
    return calls;
  }
  int ShowFirstPage() override {
    Calls() << "ShowFirstPage";
    // Returns 0 at once, without showing anything.
    return 0;
  }
  void LoadSession(const QString& fileName) override { Calls() << "LoadSession " + fileName; }
};

class Wizards : public MainWindow {
 protected:
  void SetUp() override {
    MainWindow::SetUp();
    RecordingWizard::Calls().clear();
    // The three wizard class names are made to build a RecordingWizard, so the main window's
    // export commands reach the recorder instead of a real wizard.
    for (const char* name : {"T1To1Wizard", "TNTo1Wizard", "TNToNWizard"})
      TSessionClassConstructors::Register(QString::fromLatin1(name),
                                          [](const TConstructorArguments&) {
                                            return std::unique_ptr<TObject>(new RecordingWizard);
                                          });
  }
  void TearDown() override {
    // The registrations are forgotten before the base TearDown runs, so tests outside this fixture
    // do not get the recorder.
    for (const char* name : {"T1To1Wizard", "TNTo1Wizard", "TNToNWizard"})
      TSessionClassConstructors::Forget(QString::fromLatin1(name));
    MainWindow::TearDown();
  }
};

TEST_F(Wizards, SessionFromTheStartDialogsRecentListOpensOnItsSummary) {
  const QString older = SampleSession("customers.uld");
  // A copy of the session file gives the recent list a second, newer entry.
  const QString newer = folder.file("copy.uld");
  ASSERT_TRUE(QFile::copy(older, newer));
  TRecentFileList recent("TableSessions");
  recent.Add(older);
  recent.Add(newer);
  // Sets the start dialog to appear after logon.
  TAppSettings::SetNotShowLaunch(false);
  ModalScript script;
  SqliteLogonStep(script, SampleDatabase());
  QStringList listed;
  script.Then([&](QWidget* modal) {
    auto* start = qobject_cast<TStartTaskDlg*>(modal);
    ASSERT_NE(start, nullptr) << modal->metaObject()->className();
    EXPECT_EQ(start->windowTitle(), "Start a task - Tarvelo");
    QMenu* menu = start->pmRecent[0];
    for (QAction* action : menu->actions()) listed << action->text();
    // The second entry, the older session, is triggered from the event loop after this step
    // returns, as a click in the menu would be.
    QTimer::singleShot(0, menu->actions().at(1), &QAction::trigger);
  });
  TMainForm form;
  form.show();
  ASSERT_TRUE(script.Finish());
  // Newest first: the copy added last heads the list.
  EXPECT_EQ(listed, QStringList({newer, older}));
  EXPECT_EQ(RecordingWizard::Calls(), QStringList({"LoadSession " + older}));

  // Shown once per run only; "Select Task" shows it again.
  form.Logoff();
  ModalScript again;
  SqliteLogonStep(again, SampleDatabase());
  form.Logon();
  ASSERT_TRUE(again.Finish());
  ModalScript onDemand;
  onDemand.Then([](QWidget* modal) {
    auto* start = qobject_cast<TStartTaskDlg*>(modal);
    ASSERT_NE(start, nullptr);
    // NewExportClick(2) starts a new export, which reaches the recorder as ShowFirstPage.
    start->NewExportClick(2);
  });
  form.Action("actSelectTask")->trigger();
  ASSERT_TRUE(onDemand.Finish());
  EXPECT_EQ(RecordingWizard::Calls().last(), "ShowFirstPage");
}

TEST_F(Wizards, OpenSessionCommandAsksForAFileOfItsKind) {
  std::unique_ptr<TMainForm> form = LoggedOnToSample();
  // The dialog helper hands this file to the next file-open dialog; with none left, the second
  // command's dialog counts as cancelled.
  dialogs->FilesToOpen << SampleSession("big_orders.ulq");
  form->Action("actQueryToExcelSession")->trigger();
  EXPECT_EQ(RecordingWizard::Calls(),
            QStringList({"LoadSession " + SampleSession("big_orders.ulq")}));
  // Cancelling the file dialog starts nothing.
  form->Action("actTableToExcelSession")->trigger();
  EXPECT_EQ(RecordingWizard::Calls().size(), 1);
}

TEST_F(MainWindow, ExportCommandOpensTheWizardOnItsFirstPage) {
  std::unique_ptr<TMainForm> form = LoggedOnToSample();
  QString firstPage;
  // The timer fires from inside the wizard's event loop, since NewExport does not return while the
  // wizard is open; it records the first page and cancels.
  QTimer::singleShot(0, qApp, [&firstPage] {
    if (TWizardDlg* page = ShownWizardPage()) {
      firstPage = QString::fromLatin1(page->metaObject()->className());
      QTest::mouseClick(page->CancelButton(), Qt::LeftButton);
    }
  });
  ExportLauncher::NewExport("TableToExcel", form.get());
  EXPECT_EQ(firstPage, "TOpenTableDlg");
}

// The tree's context menu starts an export with the table or view it was
// opened on chosen on the first page; the same command from the File menu
// starts with nothing chosen.
TEST_F(MainWindow, TreeMenuExportsStartWithTheClickedObjectChosen) {
  std::unique_ptr<TMainForm> form = LoggedOnToSample();
  TDBObjectView& view = form->DBObjectView();
  // The first page's choice: the table combo's text (with "+views" when views
  // are listed), or the ticked tables of the table list.
  auto firstPageChoice = [] {
    QString choice = "no page";
    if (TWizardDlg* page = ShownWizardPage()) {
      if (auto* tables = page->findChild<QComboBox*>("cbbSourceTable")) {
        choice = tables->currentText();
        if (page->findChild<QCheckBox*>("chkShowViews")->isChecked()) choice += " +views";
      } else if (auto* list = page->findChild<QTableWidget*>("grdTableList")) {
        QStringList ticked;
        for (int row = 0; row < list->rowCount(); ++row)
          if (list->item(row, 0)->checkState() == Qt::Checked) ticked << list->item(row, 1)->text();
        choice = ticked.join(",");
      }
      QTest::mouseClick(page->CancelButton(), Qt::LeftButton);
    }
    return choice;
  };
  struct TCase {
    const char* Action;
    QTreeWidgetItem* Node;  // null: the File menu's command
    QString Object;
    QString Chosen;
  };
  // Worked case: the Views node with order_lines gives the combo "order_lines" with the show-views
  // box ticked, read as "order_lines +views".
  const std::vector<TCase> cases = {
      {"actTableToExcel", view.TablesNode(), "products", "products"},
      {"actTableToExcel", view.ViewsNode(), "order_lines", "order_lines +views"},
      {"actSimilarTablesToExcel", view.TablesNode(), "orders_2023", "orders_2023"},
      {"actTablesToExcel", view.TablesNode(), "customers", "customers"},
      // The tree still shows "customers" current; the menu was not used.
      {"actSimilarTablesToExcel", nullptr, "", ""},
      {"actTableToExcel", nullptr, "", ""},
  };
  for (const TCase& each : cases) {
    SCOPED_TRACE(QString("%1 %2").arg(each.Action, each.Object).toStdString());
    QString chosen;
    QAction* action = form->Action(each.Action);
    if (each.Node) {
      QTreeWidgetItem* item = ChildNamed(each.Node, each.Object);
      ASSERT_NE(item, nullptr);
      form->tvDB->scrollToItem(item);
      // The context menu is asked for at the item's centre, as a right click would be, so the view
      // records the clicked object.
      emit form->tvDB->customContextMenuRequested(form->tvDB->visualItemRect(item).center());
      QMenu* menu = view.Menu();
      ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
      // Queued before the click, so it runs once the wizard that the click opens starts its own
      // loop.
      QTimer::singleShot(0, qApp, [&] { chosen = firstPageChoice(); });
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    } else {
      QTimer::singleShot(0, qApp, [&] { chosen = firstPageChoice(); });
      action->trigger();
    }
    EXPECT_EQ(chosen, each.Chosen);
    // After each run the view forgets the clicked object, so the File menu's commands at the end
    // start with nothing chosen.
    EXPECT_EQ(view.MenuObject(), "");
  }
}

class SqlServer : public MainWindow {
 protected:
  // The server is started once for the suite; a failure is kept as text instead of being thrown,
  // so each test can be skipped with the reason.
  static void SetUpTestSuite() {
    try {
      server = std::make_unique<testsupport::TdsTestServer>(
          testsupport::TdsTestServer::FixturePath("shop.json"));
    } catch (const std::exception& error) {
      startError = error.what();
    }
  }
  static void TearDownTestSuite() { server.reset(); }
  void SetUp() override {
    // Without a server every test of the suite is skipped, naming the start error.
    if (!server) GTEST_SKIP() << "TDS test server: " << startError;
    MainWindow::SetUp();
  }
  static inline std::unique_ptr<testsupport::TdsTestServer> server;
  static inline std::string startError;
};

TEST_F(SqlServer, ChoosingTheKindSwitchesTheDialogAndTheTreeShowsSchemas) {
  ModalScript script;
  // The logon dialog opens as the SQLite form; choosing SQL Server switches to another form, which
  // the second step receives.
  script.Then([](QWidget* modal) {
    auto* form = qobject_cast<TSQLiteLogonForm*>(modal);
    ASSERT_NE(form, nullptr);
    const int index = form->cbbDBKind->findText("SQL Server");
    form->cbbDBKind->setCurrentIndex(index);
    // activated is emitted by hand, since setCurrentIndex alone does not emit it, and the switch
    // follows that user-choice signal.
    emit form->cbbDBKind->activated(index);
  });
  script.Then([](QWidget* modal) {
    auto* form = qobject_cast<TMsSqlLogonForm*>(modal);
    ASSERT_NE(form, nullptr) << modal->metaObject()->className();
    // A first start: no remembered connection.
    EXPECT_EQ(form->edServer->text(), "localhost");
    EXPECT_EQ(form->edtPort->value(), 1433);
    EXPECT_EQ(form->cbbAuthentication->currentText(), "Windows Authentication");
    EXPECT_FALSE(form->edUsername->isEnabled());
    EXPECT_EQ(form->cbbDatabase->currentText(), "master");
    form->edServer->setText("127.0.0.1");
    form->edtPort->setValue(server->port());
    // Index 1 of the authentication box enables the user name field checked next.
    form->cbbAuthentication->setCurrentIndex(1);
    EXPECT_TRUE(form->edUsername->isEnabled());
    form->edUsername->setText(server->user());
    form->edPassword->setText(server->password());
    // Opening the drop-down fills the database list from the server.
    form->cbbDatabaseDropDown();
    QStringList databases;
    for (int i = 0; i < form->cbbDatabase->count(); ++i)
      databases << form->cbbDatabase->itemText(i);
    EXPECT_TRUE(databases.contains("shop")) << databases.join(",").toStdString();
    form->cbbDatabase->setCurrentText("shop");
    Click(form->btnConnect);
  });
  TMainForm form;
  form.show();
  ASSERT_TRUE(script.Finish());
  // The caption shows user@host:port:database for the connection just made.
  EXPECT_EQ(form.windowTitle(),
            QString("Tarvelo -- tarvelo@127.0.0.1:%1:shop").arg(server->port()));
  EXPECT_TRUE(form.cbbSchema->isVisible());
  EXPECT_TRUE(form.cbbSchema->isEnabled());
  EXPECT_EQ(form.cbbSchema->currentText(), "dbo");
  TDBObjectView& view = form.DBObjectView();
  EXPECT_EQ(view.Root()->text(0), "shop");
  EXPECT_TRUE(Children(view.TablesNode()).contains("Orders"));
  EXPECT_EQ(Children(view.ViewsNode()), QStringList({"OrderTotals"}));

  // Choosing another schema reloads the tree; the root then carries the schema's name instead of
  // the database's.
  form.cbbSchema->setCurrentIndex(form.cbbSchema->findText("sales"));
  EXPECT_EQ(view.Root()->text(0), "sales");
  EXPECT_EQ(Children(view.TablesNode()), QStringList({"Customers", "Order Lines"}));
  EXPECT_TRUE(Children(view.ViewsNode()).isEmpty());

  // The next logon offers SQL Server again, with the connection remembered.
  form.Logoff();
  ModalScript next;
  QString proposed;
  next.Then([&proposed](QWidget* modal) {
    auto* logon = qobject_cast<TMsSqlLogonForm*>(modal);
    ASSERT_NE(logon, nullptr) << modal->metaObject()->className();
    proposed = logon->cbbRecentDatabases->currentText();
    Click(logon->btnCancel);
  });
  form.Logon();
  ASSERT_TRUE(next.Finish());
  EXPECT_EQ(proposed, QString("tarvelo@127.0.0.1:%1:shop").arg(server->port()));
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

// The same fixture as MainWindow, under its own name.
class TableTools : public MainWindow {};

TEST_F(TableTools, StructureOfATableAndANewTable) {
  // Changes are made to a copy, so the shared sample stays as it is.
  const QString database = folder.file("copy.db");
  ASSERT_TRUE(QFile::copy(SampleDatabase(), database));
  ModalScript script;
  SqliteLogonStep(script, database);
  TMainForm form;
  form.show();
  ASSERT_TRUE(script.Finish());
  TDBObjectFactory& factory = *form.DBFacade().Factory();

  TTableStructDlg structure(factory, QString(), "products");
  QStringList columns;
  for (int row = 0; row < structure.grdColumns->rowCount(); ++row)
    columns << structure.grdColumns->item(row, TTableStructDlg::colName)->text();
  EXPECT_TRUE(columns.contains("id")) << columns.join(",").toStdString();
  EXPECT_TRUE(columns.contains("name"));
  // The first column is the primary key.
  EXPECT_EQ(structure.grdColumns->item(0, TTableStructDlg::colPrimaryKey)->checkState(),
            Qt::Checked);

  TTableStructDlg create(factory, QString());
  create.edtTableName->setText("order notes");
  // A new table starts with an id row, so the added column is row 1.
  create.btnAddColumn->click();
  create.grdColumns->item(1, TTableStructDlg::colName)->setText("text");
  // A type that is not a type name is refused before anything runs.
  create.grdColumns->item(1, TTableStructDlg::colType)->setText("int); drop table customers; --");
  // CreateTable returns false, and a single message names the column.
  EXPECT_FALSE(create.CreateTable());
  ASSERT_EQ(dialogs->Messages.size(), 1);
  EXPECT_TRUE(dialogs->Messages[0].startsWith("The type of column text is not a type name"));
  create.grdColumns->item(1, TTableStructDlg::colType)->setText("varchar(200)");
  // Worked statement: the id column, then the new column, then the primary key clause, each on a
  // line of its own.
  EXPECT_EQ(create.BuildCreateSql(),
            "create table \"order notes\" (\n  \"id\" integer not null,\n  \"text\" varchar(200),\n"
            "  primary key (\"id\")\n)");
  // Creating asks first, with the statement in the question.
  EXPECT_TRUE(create.CreateTable());
  EXPECT_TRUE(dialogs->Questions.value(0).startsWith("Create the table with this statement?"));
  form.DBObjectView().Refresh();
  EXPECT_TRUE(Children(form.DBObjectView().TablesNode()).contains("order notes"));
  // customers is still listed, so the refused text never ran.
  EXPECT_TRUE(Children(form.DBObjectView().TablesNode()).contains("customers"));

  // Drop Table asks, then drops.
  form.tvDB->setCurrentItem(ChildNamed(form.DBObjectView().TablesNode(), "order notes"));
  // Two answers, used in order: no for the first Drop Table, yes for the second.
  dialogs->Answers << false << true;
  form.DBObjectView().actDropTable->trigger();
  EXPECT_TRUE(Children(form.DBObjectView().TablesNode()).contains("order notes"));
  form.DBObjectView().actDropTable->trigger();
  EXPECT_FALSE(Children(form.DBObjectView().TablesNode()).contains("order notes"));
  EXPECT_EQ(dialogs->Questions.last(), "Drop table order notes?");
}

// The keyboard alone: the widget that has the focus gets every key, as when a
// user types.
namespace keys {

QWidget* Target() {
  // The focused widget takes the keys; with no focus, the active window does.
  if (QWidget* focused = QApplication::focusWidget()) return focused;
  return QApplication::activeWindow();
}

void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(Target(), Qt::Key(key), modifiers);
}

// Each character goes to the target as a typed key.
void Type(const QString& text) {
  QTest::keyClicks(Target(), text);
}

// The page of the class `name` when the wizard's window is active, shows it
// and has the focus in it.
TWizardDlg* PageIfActive(const char* name) {
  // A page counts only when its wizard window is the active window, the page is of class name or a
  // subclass (QObject::inherits), and the focus is inside it.
  auto* active = qobject_cast<TWizardWindow*>(QApplication::activeWindow());
  TWizardDlg* page = active ? active->CurrentPage() : nullptr;
  QWidget* focused = QApplication::focusWidget();
  if (!page || !page->inherits(name) || !focused || !page->isAncestorOf(focused)) return nullptr;
  return page;
}

// Waits for the page the keys before led to.
TWizardDlg* ActivePage(const char* name) {
  (void)QTest::qWaitFor([name] { return PageIfActive(name) != nullptr; });
  TWizardDlg* page = PageIfActive(name);
  EXPECT_NE(page, nullptr) << name << " is not active: "
                           << (QApplication::activeWindow()
                                   ? QApplication::activeWindow()->metaObject()->className()
                                   : "no window");
  return page;
}

// Runs `step` from the event loop once the wizard's page `name` is active (the
// wizard runs its own loop, so the step cannot wait for it).
class WhenActive : public QObject {
 public:
  WhenActive(const char* name, std::function<void(TWizardDlg*)> step)
      : FName(name), FStep(std::move(step)) {
    // Polled every 20 ms. The timer is stopped before the step runs, because the step may spin
    // nested loops during which the timer could fire again.
    connect(&FTimer, &QTimer::timeout, this, [this] {
      TWizardDlg* page = PageIfActive(FName);
      if (!page) return;
      FTimer.stop();
      FStep(page);
      // Ran is set only after the step has returned.
      Ran = true;
    });
    FTimer.start(20);
  }
  bool Ran = false;

 private:
  // Kept as a pointer; the names given are string literals.
  const char* FName;
  std::function<void(TWizardDlg*)> FStep;
  QTimer FTimer;
};

}  // namespace keys

// A whole table export without the mouse: Alt+F and the command's letter open
// the wizard, Alt+T chooses the table by typing its name, Alt+N goes on, Alt+F
// reaches the file name, Tab leaves the column map, Enter presses Next, Alt+C
// (Convert) on the Summary runs the export and Alt+C (Close) closes the wizard. Escape cancels a
// wizard.
TEST_F(MainWindow, ATableExportDoneWithTheKeyboardOnly) {
  std::unique_ptr<TMainForm> form = LoggedOnToSample();
  QMenu* file = form->findChild<QMenu*>("miFile");
  ASSERT_NE(file, nullptr);
  // Alt+F opens the File menu, and T then picks the command with that letter, which starts the
  // table export. Returns false if the window or the menu never appears.
  auto openTableExport = [&] {
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get())) return false;
    keys::Press(Qt::Key_F, Qt::AltModifier);
    if (!QTest::qWaitFor([file] { return file->isVisible(); })) return false;
    QTest::keyClick(file, Qt::Key_T);
    return true;
  };
  const QString workbook = folder.file("by keys.xlsx");
  QStringList visited;
  bool finished = false;
  // The whole walk runs inside the wizard's loop once the source page has the focus; each later
  // page is waited for before the keys meant for it are sent.
  keys::WhenActive run("TOpenTableDlg", [&](TWizardDlg* page) {
    visited << "source";
    keys::Press(Qt::Key_T, Qt::AltModifier);
    auto* tables = page->findChild<QComboBox*>("cbbSourceTable");
    EXPECT_EQ(QApplication::focusWidget(), tables);
    // Typing the name into the focused combo chooses that table.
    keys::Type("products");
    EXPECT_EQ(tables->currentText(), "products");
    keys::Press(Qt::Key_N, Qt::AltModifier);

    page = keys::ActivePage("TSaveExcelDlg");
    if (!page) return;
    visited << "target";
    keys::Press(Qt::Key_F, Qt::AltModifier);
    auto* fileName = page->findChild<QLineEdit*>("edtDataFile");
    EXPECT_EQ(QApplication::focusWidget(), fileName);
    // Ctrl+A selects whatever the field holds, so typing replaces it.
    keys::Press(Qt::Key_A, Qt::ControlModifier);
    keys::Type(workbook);
    EXPECT_EQ(fileName->text(), workbook);
    // Tab moves on from the column map instead of from cell to cell.
    auto* map = page->findChild<QTableWidget*>("grdFields");
    keys::Press(Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), map);
    keys::Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), page->findChild<QPushButton*>("btnSelectAll"));
    // Enter presses the default button, Next, even on another button.
    keys::Press(Qt::Key_Return);

    page = keys::ActivePage("TSimpleSummaryDlg");
    if (!page) return;
    visited << "summary";
    EXPECT_EQ(page->NextButton()->text(), "&Convert");
    keys::Press(Qt::Key_C, Qt::AltModifier);

    page = keys::ActivePage("TOutputDlg");
    if (!page) return;
    visited << "convert";
    EXPECT_TRUE(
        QTest::qWaitFor([page] { return page->findChild<QPushButton*>("btnClose")->isEnabled(); }));
    EXPECT_TRUE(QFileInfo(workbook).isFile());
    // Closing asks whether to save the session, and this answer is no.
    dialogs->Answers << false;  // whether to save the session: no
    keys::Press(Qt::Key_C, Qt::AltModifier);
    finished = true;
  });
  // The wizard that the keys open runs its own loop, and the waiting step runs from inside it.
  ASSERT_TRUE(openTableExport());
  EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }));
  // Every page was reached, in order.
  EXPECT_EQ(visited, (QStringList{"source", "target", "summary", "convert"}));
  EXPECT_TRUE(dialogs->Messages.isEmpty()) << dialogs->Messages.join("\n").toStdString();
  EXPECT_EQ(ShownWizardPage(), nullptr);

  // F10 opens the File menu too; in the menu bar and in each menu every Alt
  // letter is used once.
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  keys::Press(Qt::Key_F10);
  EXPECT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }));
  QTest::keyClick(file, Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([file] { return !file->isVisible(); }));
  // The menu bar's own entries form one list, and each menu under it forms another.
  QList<QList<QAction*>> menus = {form->menuBar()->actions()};
  for (QMenu* menu : form->menuBar()->findChildren<QMenu*>()) menus << menu->actions();
  for (const QList<QAction*>& actions : menus) {
    QStringList letters;
    for (QAction* action : actions) {
      if (action->isSeparator()) continue;
      // The letter is the character after the first ampersand, compared in upper case, so a and A
      // count as the same letter.
      const qsizetype at = action->text().indexOf('&');
      ASSERT_GE(at, 0) << action->text().toStdString() << " has no Alt letter";
      letters << action->text().mid(at + 1, 1).toUpper();
    }
    // A set smaller than the list means some letter was used twice.
    EXPECT_EQ(QSet<QString>(letters.begin(), letters.end()).size(), letters.size())
        << letters.join(" ").toStdString();
  }

  // Escape on a page cancels the wizard.
  keys::WhenActive cancel("TOpenTableDlg", [](TWizardDlg*) { keys::Press(Qt::Key_Escape); });
  ASSERT_TRUE(openTableExport());
  EXPECT_TRUE(QTest::qWaitFor([&] { return cancel.Ran; }));
  EXPECT_EQ(ShownWizardPage(), nullptr);
}

// The main window's close box in the title bar, as the window manager sends
// it, while a wizard is open: the wizard leaves it to the main window, which
// cannot be used otherwise meanwhile. During an export it asks whether to
// stop it (as the wizard's own close box does): No goes on, Yes stops the run,
// then the wizard and the main window close. Without a run the wizard closes
// with the main window, unasked.
TEST_F(MainWindow, TheTitleBarCloseBoxReachesTheMainWindowWhileAWizardIsOpen) {
#ifndef TARVELO_HAVE_QPA
  GTEST_SKIP() << "Qt's platform headers (qt6-base-private-dev) are not installed";
#else
  // A table long enough to be still running when the close box is pressed.
  const QString database = folder.file("big.db");
  ASSERT_TRUE(QFile::copy(SampleDatabase(), database));
  // python3's sqlite3 module adds a table named big with 600000 rows to the copy, long enough for
  // the export to still be running when the close box is pressed; a non-zero exit fails the test.
  ASSERT_EQ(QProcess::execute("/usr/bin/python3",
                              {"-c",
                               "import sqlite3, sys\n"
                               "db = sqlite3.connect(sys.argv[1])\n"
                               "db.execute(\"create table big as with recursive c(x) as (select 1 "
                               "union all select x + 1 from c limit 600000) select x as id, "
                               "'row ' || x as label from c\")\n"
                               "db.commit()",
                               database}),
            0);
  ModalScript script;
  SqliteLogonStep(script, database);
  TMainForm form;
  form.show();
  ASSERT_TRUE(script.Finish());
  const auto closeBox = [&form] {
    // Sent synchronously through the window system interface, as the window manager's close box
    // would be, not through QWidget::close.
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
        form.windowHandle());
  };
  const QString question = "An export is running.\nStop it and close Tarvelo?";
  // Should the close box not reach the main window, the wizard is closed
  // after a while, so the test fails instead of waiting for ever.
  const auto giveUpLater = [&form] {
    // After 30 s any wizard still shown is closed, so the wizard's loop ends.
    QTimer::singleShot(30000, &form, [] {
      if (TWizardWindow* wizard = TWizardWindow::Shown()) wizard->close();
    });
  };

  const QString workbook = folder.file("big.xlsx");
  int asked = 0;
  QTimer whileRunning;
  whileRunning.setInterval(20);
  // Polls every 20 ms for a running convert page whose progress bar has moved; once asked is above
  // zero, later ticks do nothing.
  QObject::connect(&whileRunning, &QTimer::timeout, &form, [&] {
    auto* convert = qobject_cast<TOutputDlg*>(TConvertDlg::Running());
    if (!convert || convert->pbConvert->value() == 0 || asked > 0) return;
    EXPECT_FALSE(form.isEnabled());
    // The wizard's own close box asks as its Convert page does.
    dialogs->Answers = {false};
    // The wizard's own close box is answered No, and the same run goes on.
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
        TWizardWindow::Shown()->windowHandle());
    EXPECT_EQ(TConvertDlg::Running(), convert);
    dialogs->Answers = {false};
    // The main window's close box is answered No: the run goes on and the window stays.
    closeBox();
    asked = dialogs->Questions.size();
    EXPECT_EQ(TConvertDlg::Running(), convert);
    EXPECT_TRUE(form.isVisible());
    // Yes now stops the run; the window closes once the run has ended.
    dialogs->Answers = {true};
    closeBox();
    asked = dialogs->Questions.size();
  });
  // Runs inside the wizard's loop that the command below starts: chooses the big table and the
  // workbook, goes on to the Summary, then starts polling and presses Convert.
  QTimer::singleShot(0, &form, [&] {
    EXPECT_FALSE(form.isEnabled());
    auto* source = qobject_cast<TOpenTableDlg*>(ShownWizardPage());
    ASSERT_NE(source, nullptr);
    source->cbbSourceTable->setCurrentIndex(source->cbbSourceTable->findText("big"));
    source->NextButton()->click();
    auto* target = qobject_cast<TSaveExcelDlg*>(ShownWizardPage());
    ASSERT_NE(target, nullptr);
    target->edtDataFile->setText(workbook);
    target->NextButton()->click();
    TWizardDlg* summary = ShownWizardPage();
    ASSERT_TRUE(summary && summary->inherits("TSimpleSummaryDlg"));
    whileRunning.start();
    giveUpLater();
    Click(summary->NextButton());
  });
  // The command returns only after the wizard has gone.
  form.Action("actTableToExcel")->trigger();
  // Three questions in order: the wizard's own, then the main window's for No and again for Yes,
  // so asked reads 3 after the Yes.
  EXPECT_EQ(dialogs->Questions,
            QStringList({"An export is running.\nStop it and close?", question, question}));
  EXPECT_EQ(asked, 3);
  EXPECT_TRUE(QTest::qWaitFor([&form] { return !form.isVisible(); }, 20000));
  EXPECT_EQ(TConvertDlg::Running(), nullptr);
  EXPECT_EQ(ShownWizardPage(), nullptr);
  // The main window is enabled again once the wizard is gone.
  EXPECT_TRUE(form.isEnabled());
  // The stopped run still leaves the workbook as a file.
  EXPECT_TRUE(QFileInfo(workbook).isFile());

  // No run: nothing to ask; the wizard goes with the window.
  form.show();
  dialogs->Questions.clear();
  bool closed = false;
  QTimer::singleShot(0, &form, [&] {
    ASSERT_NE(ShownWizardPage(), nullptr);
    EXPECT_FALSE(form.isEnabled());
    giveUpLater();
    // With no run, the close box closes the wizard and the main window without asking.
    closeBox();
    closed = true;
  });
  form.Action("actTableToExcel")->trigger();
  // closed shows that the step ran inside the wizard's loop before the command returned.
  EXPECT_TRUE(closed);
  EXPECT_EQ(ShownWizardPage(), nullptr);
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(form.isEnabled());
  EXPECT_TRUE(dialogs->Questions.isEmpty());
#endif
}

}  // namespace
}  // namespace uitest
