// The keyboard in every window: each window and dialog the program opens,
// walked through its tabs, pages and states, shows no Alt letter twice at one
// time, gives every button, check box and radio button a letter of its own
// (the Cancel that Escape presses aside), and leads every lettered caption to
// a field; Escape closes each dialog. The SQL window's commands have keys.
#include <Qsci/qsciscintilla.h>

#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "batch/batch_options.h"
#include "batch/task_scheduler.h"
#include "db/db_object_factory.h"
#include "db/sqlite_db_logon_option.h"
#include "engine/factory/convert_global_store.h"
#include "engine/factory/convert_session_object_factory.h"
#include "engine/models/convert_type_options.h"
#include "private_crontab.h"
#include "ui/batch/batch_file_create_dlg.h"
#include "ui/logon/ms_sql_logon_form.h"
#include "ui/logon/mysql_logon_form.h"
#include "ui/logon/odbc_logon_form.h"
#include "ui/logon/postgresql_logon_form.h"
#include "ui/logon/sqlite_logon_form.h"
#include "ui/main/db_facade.h"
#include "ui/main/db_object_view.h"
#include "ui/main/form_manager.h"
#include "ui/main/main_form.h"
#include "ui/main/tab_rename_dlg.h"
#include "ui/periphery/about_box.h"
#include "ui/periphery/exception_report_dlg.h"
#include "ui/periphery/log_viewer_form.h"
#include "ui/periphery/table_struct_dlg.h"
#include "ui/periphery/update_check_dlg.h"
#include "ui/session/session_save_dlg.h"
#include "ui/session/start_task_dlg.h"
#include "ui/sql/db_info_dlg.h"
#include "ui/sql/sql_form.h"
#include "ui/sql/text_viewer_form.h"
#include "ui/sql/view_data_form.h"
#include "ui/tasks/new_task_wizard.h"
#include "ui/tasks/props_dlg.h"
#include "ui/tasks/task_list_form.h"
#include "ui/tasks/trigger_panels.h"
#include "ui/wizard/convert_wizard.h"
#include "ui/wizard/wizard_dlg.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

// What is wrong with the Alt letters `window` shows as it stands: a letter
// used twice, a button without one, a lettered caption leading nowhere.
// Controls hidden (other tabs and pages) do not count; the rows of week day and
// month boxes of the scheduled tasks need no letters of their own.
QStringList LetterFaults(QWidget* window) {
  // Week day and month boxes of every trigger panel need no letter of their own, but their
  // captions still pass through note, so any letter they do show still counts against duplicates.
  QSet<const QWidget*> unlettered;
  for (TTriggerPanels* panels : window->findChildren<TTriggerPanels*>()) {
    for (QCheckBox* day : panels->chkWeekDays) unlettered << day;
    for (QCheckBox* month : panels->chkMonths) unlettered << month;
  }
  // Each letter maps to the last caption seen with it. Three captions sharing A give two lines:
  // the second against the first, then the third against the second.
  QMap<QChar, QString> owners;
  QStringList faults;
  // Captions without an Alt letter are ignored here; whether a control must have a letter is
  // checked separately for each kind below.
  auto note = [&](const QString& caption) {
    const QChar letter = testsupport::AltLetter(caption);
    if (letter.isNull()) return;
    if (owners.contains(letter))
      faults << QString("'%1' twice: %2 / %3").arg(letter, owners[letter], caption);
    owners.insert(letter, caption);
  };
  // Only the window's own menu bar and only its visible top-level entries count; the items inside
  // each menu are not compared with the window's controls.
  if (auto* menus = window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly))
    for (QAction* action : menus->actions())
      if (action->isVisible()) note(action->text());
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    // findChildren searches the whole tree, so widgets of another top-level window parented here
    // are skipped. isVisibleTo judges against the window even before it is shown, and the walks
    // rely on that, since a dialog is shown only later for the Escape check.
    if (widget->window() != window || !widget->isVisibleTo(window)) continue;
    // This test comes before the QAbstractButton one because a tool button is also an abstract
    // button and would otherwise be required to have a letter.
    if (auto* tool = qobject_cast<QToolButton*>(widget)) {
      // Tool bar buttons show pictures and carry keys of their own.
      if (!qobject_cast<QToolBar*>(tool->parentWidget())) note(tool->text());
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      note(button->text());
      // Only a caption that is exactly "Cancel", with no letter marked, is excused; a "&Cancel"
      // still takes part through note above.
      const bool escapes = button->text() == "Cancel";
      // Buttons with no text, such as picture-only ones, need no letter either.
      if (testsupport::AltLetter(button->text()).isNull() && !escapes &&
          !unlettered.contains(button) && !button->text().isEmpty())
        faults << "no letter: " + button->text();
    } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
      note(box->title());
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
      // A label with a letter and no buddy: pressing Alt with that letter would move the focus
      // nowhere.
      note(label->text());
      if (!testsupport::AltLetter(label->text()).isNull() && !label->buddy())
        faults << "leads nowhere: " + label->text();
    }
    // Any widget's QFormLayout is checked, not only the window's, so forms inside group boxes and
    // tab pages are covered too.
    if (auto* form = qobject_cast<QFormLayout*>(widget->layout())) {
      // A caption beside a field to type in leads to it with a letter.
      for (int row = 0; row < form->rowCount(); ++row) {
        QLayoutItem* labelItem = form->itemAt(row, QFormLayout::LabelRole);
        QLayoutItem* fieldItem = form->itemAt(row, QFormLayout::FieldRole);
        auto* label = labelItem ? qobject_cast<QLabel*>(labelItem->widget()) : nullptr;
        // Rows without a label, or whose label is hidden on the current tab or page, are passed
        // over.
        if (!label || !fieldItem || !label->isVisibleTo(window)) continue;
        QWidget* field = fieldItem->widget();
        // When the field is a layout, as with a line edit beside a button, its first widget is
        // taken as the field.
        if (!field && fieldItem->layout() && fieldItem->layout()->count() > 0)
          field = fieldItem->layout()->itemAt(0)->widget();
        auto* edit = qobject_cast<QLineEdit*>(field);
        // A read-only line edit only shows a value, so its caption needs no letter; any combo,
        // spin box or plain text edit counts as input.
        const bool input = (edit && !edit->isReadOnly()) || qobject_cast<QComboBox*>(field) ||
                           qobject_cast<QAbstractSpinBox*>(field) ||
                           qobject_cast<QPlainTextEdit*>(field);
        // The buddy must be exactly the field of its row; a letter whose buddy is another widget
        // is reported as well.
        if (input && (testsupport::AltLetter(label->text()).isNull() || label->buddy() != field))
          faults << "caption without its field's letter: " + label->text();
      }
    }
    // Every tab's caption counts for duplicates, whether its page is shown or not.
    if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
      for (int i = 0; i < tabs->count(); ++i) {
        note(tabs->tabText(i));
        // The tabs of a tab widget; the window tabs show data (titles).
        if (testsupport::AltLetter(tabs->tabText(i)).isNull() &&
            qobject_cast<QTabWidget*>(tabs->parent()))
          faults << "no letter: tab " + tabs->tabText(i);
      }
    }
  }
  // An empty list means the window's letters are all in order in this state.
  return faults;
}

// Calls `check` once per state of the window worth looking at: as opened, and
// with each tab of its tab widgets chosen.
using TCheck = std::function<void(const QString& state)>;
// Nested tab widgets are walked one at a time, with the others left on their current page. A tab
// widget lying on a hidden page adds states in which its controls are not visible, so they are not
// checked there.
void EachTab(QWidget* window, const TCheck& check) {
  check("opened");
  for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
    // The chosen tab is restored after the walk, so the next tab widget and the Escape check see
    // the window's tabs as they were opened.
    const int was = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setCurrentIndex(i);
      check("tab " + tabs->tabText(i));
    }
    tabs->setCurrentIndex(was);
  }
}

// Every panel of the trigger kinds.
void EachTrigger(TTriggerPanels* panels, const QString& where, const TCheck& check) {
  // Each of the five kinds is shown in turn; the state's name carries the kind's numeric value.
  for (TTriggerKind kind : {TTriggerKind::Once, TTriggerKind::Daily, TTriggerKind::Weekly,
                            TTriggerKind::MonthlyDate, TTriggerKind::AtSystemStart}) {
    panels->ShowKind(kind);
    check(where + " trigger " + QString::number(int(kind)));
  }
}

// One window under test: a name for the trace, a function that builds a fresh window, and an
// optional walk.
struct TWindowCase {
  QString Name;
  std::function<std::unique_ptr<QWidget>()> Make;
  // The states to look at; EachTab when empty.
  std::function<void(QWidget*, const TCheck&)> Walk;
};

class Keyboard : public InteractiveRun {
 protected:
  void SetUp() override {
    // Each test gets a crontab of its own under the fixture's folder, installed as the setting
    // before the test body loads the scheduler settings.
    InteractiveRun::SetUp();
    crontab = std::make_unique<testsupport::PrivateCrontab>(folder.path());
    crontab->InstallAsSetting();
  }
  std::unique_ptr<testsupport::PrivateCrontab> crontab;
};

template <class Form>
std::unique_ptr<QWidget> Logon() {
  // Every logon form kind is built the same way, in single-logon use mode.
  auto form = std::make_unique<Form>();
  form->SetFormUseMode(fumSingleLogon);
  return form;
}

TEST_F(Keyboard, EveryWindowHasItsOwnAltLettersAndEscapeClosesDialogs) {
  // The script answers the logon dialog that showing the main window opens, so it must be set up
  // before show.
  ModalScript logon;
  SqliteLogonStep(logon, SampleDatabase());
  TMainForm main;
  main.show();
  ASSERT_TRUE(logon.Finish());
  TDBObjectFactory* factory = main.DBFacade().Factory();
  ASSERT_NE(factory, nullptr);
  // A daily task is saved so that TPropsDlg below has one to open; the result of FindTask is
  // dereferenced without a check.
  TTaskScheduler scheduler(TSchedulerSettings::Load());
  TScheduledTask task;
  task.Name = "Nightly customers";
  task.ApplicationName = "/usr/bin/true";
  task.Trigger.Kind = TTriggerKind::Daily;
  task.Trigger.StartDate = QDate::currentDate();
  task.Trigger.StartTime = QTime(2, 30);
  scheduler.SaveTask(task);
  scheduler.Refresh();

  const QList<TWindowCase> cases = {
      {"TSQLiteLogonForm", Logon<TSQLiteLogonForm>, {}},
      {"TMsSqlLogonForm", Logon<TMsSqlLogonForm>, {}},
      {"TPostgreSQLLogonForm", Logon<TPostgreSQLLogonForm>, {}},
      {"TMySQLLogonForm", Logon<TMySQLLogonForm>, {}},
      {"TOdbcLogonForm", Logon<TOdbcLogonForm>, {}},
      {"TExceptionReportDlg",
       [] { return std::make_unique<TExceptionReportDlg>("Can not open the file."); },
       [](QWidget* window, const TCheck& check) {
         check("folded");
         // Details unfolds the log, whose controls then take part in the check.
         static_cast<TExceptionReportDlg*>(window)->btnDetails->click();
         check("details");
       }},
      {"TSessionSaveDlg", [] { return std::make_unique<TSessionSaveDlg>(); }, {}},
      {"TLogonBatchFileCreateDlg",
       [] {
         auto dialog = std::make_unique<TLogonBatchFileCreateDlg>();
         // The option lives only inside this lambda; the options that point to it are used by
         // FillPanels before the lambda returns.
         TSQLiteDBLogonOption option;
         option.FDatabase = SampleDatabase();
         TLogonBatchOptions options;
         options.FSourceLogonOption = &option;
         options.DeriveFromSessionFile(SampleSession("customers.uld"));
         dialog->FillPanels(options);
         return dialog;
       },
       {}},
      {"TStartTaskDlg",
       [] { return std::make_unique<TStartTaskDlg>(TStartTaskDlg::TActions{}); },
       {}},
      {"TTabRenameDlg", [] { return std::make_unique<TTabRenameDlg>(); }, {}},
      {"TAboutBox", [] { return std::make_unique<TAboutBox>(); }, {}},
      {"TUpdateCheckDlg", [] { return std::make_unique<TUpdateCheckDlg>(); }, {}},
      {"TLogViewerForm", [] { return std::make_unique<TLogViewerForm>(); }, {}},
      {"TTableStructDlg (create)",
       [factory] { return std::make_unique<TTableStructDlg>(*factory, QString()); },
       {}},
      {"TTableStructDlg (view)",
       [factory] { return std::make_unique<TTableStructDlg>(*factory, QString(), "products"); },
       {}},
      {"TDBInfoDlg", [&main] { return std::make_unique<TDBInfoDlg>(&main); }, {}},
      {"TSqlForm",
       [factory] {
         auto form = std::make_unique<TSqlForm>();
         form->SetDBObjectFactory(factory);
         return form;
       },
       {}},
      {"TViewDataForm",
       [factory, &main] {
         auto viewer = std::make_unique<TViewDataForm>(&main);
         viewer->SetDBObjectFactory(factory);
         viewer->OpenSql("select * from products");
         return viewer;
       },
       {}},
      {"TTextViewerForm", [] { return std::make_unique<TTextViewerForm>(); }, {}},
      {"TTaskListForm", [] { return std::make_unique<TTaskListForm>(); }, {}},
      {"TNewTaskWizard", [&scheduler] { return std::make_unique<TNewTaskWizard>(scheduler); },
       [](QWidget* window, const TCheck& check) {
         auto* wizard = static_cast<TNewTaskWizard*>(window);
         // Each page is checked before Next moves on. A task name is typed on the second page, so
         // the pages after it are reached with one set.
         check("custom data");
         wizard->Next();
         wizard->edtTaskName->setText("Keyboard task");
         check("task name");
         wizard->Next();
         // The details page is checked once for each trigger kind.
         EachTrigger(wizard->pnlTriggers, "details", check);
         wizard->Next();
         check("account");
         wizard->Next();
         check("finish");
       }},
      {"TPropsDlg",
       [&scheduler] {
         return std::make_unique<TPropsDlg>(scheduler, *scheduler.FindTask("Nightly customers"));
       },
       [](QWidget* window, const TCheck& check) {
         // The tabs are walked first. Then page 1 is chosen, so the trigger panels are on the
         // shown page while each kind is checked under the name "schedule".
         EachTab(window, check);
         auto* dialog = static_cast<TPropsDlg*>(window);
         dialog->pgcProps->setCurrentIndex(1);
         EachTrigger(dialog->findChild<TTriggerPanels*>(), "schedule", check);
       }},
  };

  for (const TWindowCase& windowCase : cases) {
    SCOPED_TRACE(windowCase.Name.toStdString());
    // Each window is built afresh and destroyed at the end of its turn.
    std::unique_ptr<QWidget> window = windowCase.Make();
    const TCheck check = [&](const QString& state) {
      // Comparing the joined list with an empty string makes a failure print every fault of that
      // state, with the state named after it.
      EXPECT_EQ(LetterFaults(window.get()).join("\n").toStdString(), "") << state.toStdString();
    };
    if (windowCase.Walk)
      windowCase.Walk(window.get(), check);
    else
      EachTab(window.get(), check);
    // Escape closes a dialog, wherever the focus is.
    if (auto* dialog = qobject_cast<QDialog*>(window.get())) {
      // The dialog is shown only now, after every state has been checked.
      dialog->show();
      dialog->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
      // Escape goes to whatever has the focus, or to the dialog itself when nothing has.
      QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : dialog;
      QTest::keyClick(focused, Qt::Key_Escape);
      EXPECT_TRUE(QTest::qWaitFor([dialog] { return !dialog->isVisible(); }));
    }
  }

  // The main window with its menus, logged on, and with a SQL window and a
  // data window in it.
  EXPECT_EQ(LetterFaults(&main).join("\n").toStdString(), "");
  // A SQL window and a data window for the first table give the two tabs counted below.
  main.Action("actQuery")->trigger();
  main.tvDB->setCurrentItem(main.DBObjectView().TablesNode()->child(0));
  main.Action("actViewTableData")->trigger();
  EXPECT_EQ(main.FormManager().TabCount(), 2);
  EXPECT_EQ(LetterFaults(&main).join("\n").toStdString(), "") << "with windows";
  main.FormManager().CloseAll();

  // The pages of every export wizard.
  for (const char* convertType :
       {"TableToExcel", "QueryToExcel", "TableSetToExcelSet", "TableSetToExcel"}) {
    auto type = TConvertTypeOptions::CreateForConvertType(convertType);
    // Each wizard comes from the session object factory as a TObject and must turn out to be a
    // TConvertWizard.
    std::unique_ptr<TObject> made = TConvertGlobalStore::SessionObjectFactory->NewWizard(*type);
    auto* wizard = dynamic_cast<TConvertWizard*>(made.get());
    ASSERT_NE(wizard, nullptr);
    // Every page is checked as built, without being shown, which works because LetterFaults judges
    // visibility with isVisibleTo.
    for (TWizardDlg* page : wizard->Pages()) {
      SCOPED_TRACE(
          QString("%1 %2").arg(convertType, page->metaObject()->className()).toStdString());
      EXPECT_EQ(LetterFaults(page).join("\n").toStdString(), "");
    }
  }
}

}  // namespace
}  // namespace uitest
