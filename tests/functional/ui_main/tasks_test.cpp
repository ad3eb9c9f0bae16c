// Scheduled tasks through the real windows, in a private crontab: a batch
// script scheduled from the batch file dialog through the wizard, listed, run
// now (it exports the sample); the wizard's rules; the list's properties,
// disable and delete; the Tools menu; a missing crontab command.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>

#include "base/app_folders.h"
#include "batch/batch_options.h"
#include "batch/task_scheduler.h"
#include "db/sqlite_db_logon_option.h"
#include "private_crontab.h"
#include "ui/batch/batch_file_create_dlg.h"
#include "ui/framework/file_name_edit.h"
#include "ui/main/main_form.h"
#include "ui/tasks/new_task_wizard.h"
#include "ui/tasks/props_dlg.h"
#include "ui/tasks/task_list_form.h"
#include "ui/tasks/trigger_panels.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

// An unreadable or missing file gives an empty array, so polling a file that is not written yet
// just sees nothing.
QByteArray ReadAll(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets a private crontab in its temporary folder, already holding kForeign before the
// test body makes any scheduler.
class Tasks : public InteractiveRun {
 protected:
  void SetUp() override {
    InteractiveRun::SetUp();
    crontab = std::make_unique<testsupport::PrivateCrontab>(folder.path());
    crontab->InstallAsSetting();
    // Foreign lines are written first; tests later check that the file still starts with them, or
    // equals them once every task is gone.
    crontab->Write(kForeign);
  }

  // An unsaved daily task at 03:00 whose start date is three days back, so it has already started
  // whatever day the test runs.
  TScheduledTask Daily(const QString& name) {
    TScheduledTask task;
    task.Name = name;
    task.Creator = "ann";
    task.ApplicationName = "/usr/bin/true";
    task.Trigger.Kind = TTriggerKind::Daily;
    task.Trigger.StartDate = QDate::currentDate().addDays(-3);
    task.Trigger.StartTime = QTime(3, 0);
    return task;
  }

  // Two lines the scheduler did not write. Because they take the first two lines of the file, the
  // disabled-task test looks for the task's schedule line after them, at index 3.
  static inline const QByteArray kForeign = "# backups\n15 1 * * * /usr/local/bin/backup\n";
  std::unique_ptr<testsupport::PrivateCrontab> crontab;
};

TEST_F(Tasks, BatchScriptScheduledFromTheBatchDialogRunsFromTheList) {
  const QString session = folder.file("customers.uld");
  ASSERT_TRUE(QFile::copy(SampleSession("customers.uld"), session));
  const QString workbook = folder.file("customers.xlsx");
  {
    QByteArray text = ReadAll(session);
    text.replace(QFileInfo(SampleFolder() + "/workbooks/customers.xlsx").filePath().toUtf8(),
                 workbook.toUtf8());
    QFile out(session);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text);
  }
  // The space in the name is why the expected crontab line quotes the script path.
  const QString batch = folder.file("nightly customers.sh");
  const QString log = folder.file("customers.log");
  TSQLiteDBLogonOption source;
  source.FDatabase = SampleDatabase();
  TLogonBatchOptions options;
  options.FSourceLogonOption = &source;
  options.FSessionFile = session;
  options.FLogFile = log;
  options.FBatchFile = batch;
  TLogonBatchFileCreateDlg dialog;
  dialog.SetExecutablePath(QStringLiteral(TARVELO_BINARY_DIR "/src/tarvelo"));

  const QDate today = QDate::currentDate();
  // Row texts are copied out while the list window is open and compared after every dialog has
  // closed. LastRunAfter is read again after the run.
  struct {
    QString Name, Schedule, NextRun, LastRun, Status, Creator, LastRunAfter;
  } seen;
  // Three steps, in order: the batch file dialog itself, the wizard opened by its Schedule button,
  // then the task list that follows Finish.
  ModalScript script;
  script.Then([&](QWidget* modal) {
    ASSERT_EQ(modal, &dialog);
    Click(dialog.btnSchedule);
  });
  script.Then([&](QWidget* modal) {
    auto* wizard = qobject_cast<TNewTaskWizard*>(modal);
    ASSERT_NE(wizard, nullptr) << modal->metaObject()->className();
    EXPECT_EQ(wizard->windowTitle(), "Scheduled task wizard");
    EXPECT_EQ(wizard->edtApplicationName->text(), batch);
    EXPECT_TRUE(wizard->edtParameters->text().isEmpty());
    EXPECT_FALSE(wizard->btnBack->isEnabled());
    // The first Next leaves the application page; Next then stays disabled until a task name is
    // typed.
    wizard->btnNext->click();
    EXPECT_FALSE(wizard->btnNext->isEnabled());  // no name yet
    wizard->edtTaskName->setText("Nightly customers");
    wizard->ComboBox1->setCurrentIndex(1);  // Daily
    wizard->btnNext->click();
    ASSERT_EQ(wizard->CurrentPage(), TNewTaskWizard::pgTriggerDetails);
    wizard->pnlTriggers->edtDailyTime->setTime(QTime(2, 30));
    wizard->pnlTriggers->edtDailyDate->setDate(today);
    wizard->btnNext->click();
    ASSERT_EQ(wizard->CurrentPage(), TNewTaskWizard::pgAccountInfo);
    EXPECT_EQ(wizard->edtAccount->text(), CurrentUserName());
    EXPECT_TRUE(wizard->edtAccount->isReadOnly());
    // The account page only shows the current user. Next leads to the summary, where the button
    // reads Finish and the next click saves the task.
    wizard->btnNext->click();
    EXPECT_EQ(wizard->btnNext->text(), "&Finish");
    EXPECT_EQ(wizard->lblTaskName->text(), "Nightly customers");
    EXPECT_EQ(wizard->lblTrigger->text(),
              "At 02:30 every day, starting " + today.toString("yyyy-MM-dd"));
    wizard->btnNext->click();
  });
  script.Then([&](QWidget* modal) {
    auto* form = qobject_cast<TTaskListForm*>(modal);
    ASSERT_NE(form, nullptr) << modal->metaObject()->className();
    EXPECT_EQ(form->windowTitle(), "Task Scheduler");
    ASSERT_EQ(form->ListView->topLevelItemCount(), 1);
    QTreeWidgetItem* row = form->ListView->topLevelItem(0);
    seen = {row->text(0), row->text(1), row->text(2), row->text(3),
            row->text(4), row->text(5), QString()};
    // Run is disabled until a row is selected.
    row->setSelected(true);
    EXPECT_TRUE(form->acRun->isEnabled());
    form->acRun->trigger();
    // The wait polls the task's run record until its trimmed text holds exactly two spaces, for up
    // to 120 s.
    const TScheduledTask task = *form->Scheduler().FindTask("Nightly customers");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ReadAll(form->Scheduler().RunRecordFile(task)).trimmed().count(' ') == 2; },
        120000));
    // Refresh reloads the rows so Last Run shows the run just made, not the "Never" read before.
    form->acRefresh->trigger();
    seen.LastRunAfter = form->ListView->topLevelItem(0)->text(3);
    form->reject();
  });
  // Execute runs the dialog's modal loop; all three steps run from the script's timer inside it.
  // Finish then allows 180 s, more than the run wait inside the third step.
  EXPECT_TRUE(dialog.Execute(options));
  ASSERT_TRUE(script.Finish(180000));

  EXPECT_EQ(seen.Name, "Nightly customers");
  EXPECT_EQ(seen.Schedule, "At 02:30 every day, starting " + today.toString("yyyy-MM-dd"));
  // At 01:00 the next run is 02:30 today; at 14:00 it is 02:30 tomorrow.
  const QDateTime next(QTime::currentTime() < QTime(2, 30) ? today : today.addDays(1),
                       QTime(2, 30));
  EXPECT_EQ(seen.NextRun, TaskTimeText(next));
  EXPECT_EQ(seen.LastRun, "Never");
  EXPECT_EQ(seen.Status, "Ready");
  EXPECT_EQ(seen.Creator, CurrentUserName());
  EXPECT_NE(seen.LastRunAfter, "Never");
  EXPECT_TRUE(dialogs->Messages.isEmpty()) << dialogs->Messages.join("\n").toStdString();

  // The batch script ran through the task and exported the sample.
  EXPECT_TRUE(ReadAll(log).contains("Total Convert Records: 500")) << ReadAll(log).toStdString();
  EXPECT_TRUE(QFileInfo::exists(workbook));
  // The crontab: the foreign lines first, then the task starting the batch
  // script (quoted, no parameters) at 02:30 every day.
  const QByteArray written = ReadAll(crontab->File());
  EXPECT_TRUE(written.startsWith(kForeign));
  EXPECT_TRUE(written.contains("name=\"Nightly customers\""));
  // Cron puts the minute before the hour, so 02:30 is written as "30 2".
  EXPECT_TRUE(written.contains("\n30 2 * * * { "));
  EXPECT_TRUE(written.contains("( exec '" + batch.toUtf8() + "' ) >> ")) << written.constData();
}

TEST_F(Tasks, WizardRules) {
  TTaskScheduler scheduler(TSchedulerSettings::Load());
  TScheduledTask existing = Daily("Daily export");
  scheduler.SaveTask(existing);
  // The file holding kForeign and "Daily export". It is used to show that nothing is written
  // before Finish, and that a new task is appended after it.
  const QByteArray before = ReadAll(crontab->File());

  TNewTaskWizard wizard(scheduler);
  // Without SetApplicationName the wizard proposes the running executable, which later gets the
  // task name as its parameter.
  EXPECT_EQ(wizard.edtApplicationName->text(), CurrentExecutablePath());
  EXPECT_EQ(wizard.memComments->toPlainText(), "Type your comments here...");
  EXPECT_FALSE(wizard.ckbVistaHighestPrivileges->isVisible());
  EXPECT_EQ(wizard.ComboBox1->count(), 5);  // no log-on, idle, session or lock kinds
  EXPECT_EQ(wizard.ComboBox1->itemText(4), "When my computer starts");
  // A comment of two lines cannot reach the crontab.
  wizard.memComments->setPlainText("one\ntwo");
  wizard.btnNext->click();
  EXPECT_EQ(wizard.CurrentPage(), TNewTaskWizard::pgCustomData);
  EXPECT_EQ(dialogs->Messages, QStringList({"The comment can not contain a line break."}));
  wizard.memComments->setPlainText("nightly");
  wizard.btnNext->click();
  ASSERT_EQ(wizard.CurrentPage(), TNewTaskWizard::pgTaskName);

  // An existing name: No keeps the task and the page.
  wizard.edtTaskName->setText("daily EXPORT");
  dialogs->Answers = {false};
  wizard.btnNext->click();
  EXPECT_EQ(dialogs->Questions,
            QStringList({"A task with the name daily EXPORT already exists.  Do you want to "
                         "replace it?"}));
  EXPECT_EQ(wizard.CurrentPage(), TNewTaskWizard::pgTaskName);
  EXPECT_FALSE(wizard.Task().has_value());

  // Weekly without a day cannot go on; back drops the task being built.
  wizard.edtTaskName->setText("Weekly export");
  wizard.ComboBox1->setCurrentIndex(2);
  wizard.btnNext->click();
  ASSERT_EQ(wizard.CurrentPage(), TNewTaskWizard::pgTriggerDetails);
  // Next stays disabled until at least one weekday box is checked.
  EXPECT_FALSE(wizard.btnNext->isEnabled());
  wizard.pnlTriggers->chkWeekDays[0]->setChecked(true);
  EXPECT_TRUE(wizard.btnNext->isEnabled());
  wizard.btnBack->click();
  EXPECT_EQ(wizard.CurrentPage(), TNewTaskWizard::pgTaskName);
  EXPECT_FALSE(wizard.Task().has_value());

  // At system start skips the details, both ways; the program's own executable
  // gets the task name as its parameter.
  wizard.ComboBox1->setCurrentIndex(4);
  wizard.edtTaskName->setText("At start");
  wizard.btnNext->click();
  EXPECT_EQ(wizard.CurrentPage(), TNewTaskWizard::pgAccountInfo);
  wizard.btnBack->click();
  EXPECT_EQ(wizard.CurrentPage(), TNewTaskWizard::pgTaskName);
  wizard.edtTaskName->setText("Own program");
  wizard.btnNext->click();
  ASSERT_TRUE(wizard.Task().has_value());
  EXPECT_EQ(wizard.Task()->Parameters, "\"Own program\"");
  EXPECT_EQ(ReadAll(crontab->File()), before);  // nothing written before Finish
  // Two more clicks: account page to summary, then Finish.
  wizard.btnNext->click();
  wizard.btnNext->click();
  EXPECT_EQ(wizard.result(), QDialog::Accepted);
  scheduler.Refresh();
  ASSERT_NE(scheduler.FindTask("Own program"), nullptr);
  EXPECT_EQ(scheduler.FindTask("Own program")->Trigger.Kind, TTriggerKind::AtSystemStart);
  EXPECT_TRUE(ReadAll(crontab->File()).startsWith(before));
  // @reboot is cron's entry for a command run at system start.
  EXPECT_TRUE(ReadAll(crontab->File()).contains("\n@reboot { "));

  // Yes replaces the task of that name in its place.
  TNewTaskWizard replacing(scheduler);
  replacing.SetApplicationName("/usr/bin/env");
  replacing.btnNext->click();
  replacing.edtTaskName->setText("Daily export");
  replacing.ComboBox1->setCurrentIndex(0);  // One time only
  dialogs->Answers = {true};
  replacing.btnNext->click();
  ASSERT_EQ(replacing.CurrentPage(), TNewTaskWizard::pgTriggerDetails);
  replacing.pnlTriggers->edtOnceDate->setDate(QDate(2030, 7, 1));
  replacing.pnlTriggers->edtOnceTime->setTime(QTime(12, 0));
  // Details to account, account to summary, then Finish.
  for (int i = 0; i < 3; ++i) replacing.btnNext->click();
  EXPECT_EQ(replacing.result(), QDialog::Accepted);
  scheduler.Refresh();
  // Still two tasks, and the replacement keeps the old Id and position 0, so replacing edits in
  // place rather than appending.
  ASSERT_EQ(scheduler.Tasks().size(), 2);
  EXPECT_EQ(scheduler.Tasks()[0].Name, "Daily export");
  EXPECT_EQ(scheduler.Tasks()[0].Id, existing.Id);
  EXPECT_EQ(scheduler.Tasks()[0].ApplicationName, "/usr/bin/env");
  EXPECT_EQ(scheduler.Tasks()[0].Trigger.Description(), "At 12:00 on 2030-07-01");
}

TEST_F(Tasks, ListPropertiesDisableAndDelete) {
  TTaskScheduler scheduler(TSchedulerSettings::Load());
  TScheduledTask first = Daily("First");
  TScheduledTask second = Daily("Second");
  second.Comment = "keep";
  scheduler.SaveTask(first);
  scheduler.SaveTask(second);

  TMainForm main;
  ModalScript script;
  script.Then([&](QWidget* modal) {
    auto* form = qobject_cast<TTaskListForm*>(modal);
    ASSERT_NE(form, nullptr) << modal->metaObject()->className();
    ASSERT_EQ(form->ListView->topLevelItemCount(), 2);
    EXPECT_EQ(form->ListView->headerItem()->text(2), "Next Run Time");
    EXPECT_EQ(form->ListView->columnWidth(0), 148);
    EXPECT_EQ(form->acDelete->statusTip(), "Deletes the seleceted task(s)");
    EXPECT_FALSE(form->acRun->isEnabled());
    EXPECT_FALSE(form->acProperties->isEnabled());
    EXPECT_EQ(form->ListView->topLevelItem(1)->text(3), "Never");

    // Properties by double click: disable the second task, change its comment.
    QTreeWidgetItem* row = form->ListView->topLevelItem(1);
    form->ListView->setCurrentItem(row);
    // A separate script for the properties dialog, which opens inside the double-click handler.
    // The outer script has no steps left by then, so it leaves that dialog alone.
    ModalScript props;
    props.Then([&](QWidget* dialog) {
      auto* dlg = qobject_cast<TPropsDlg*>(dialog);
      ASSERT_NE(dlg, nullptr) << dialog->metaObject()->className();
      EXPECT_EQ(dlg->windowTitle(), "Second Properties");
      EXPECT_TRUE(dlg->edtTaskName->isReadOnly());
      EXPECT_EQ(dlg->memComments->toPlainText(), "keep");
      dlg->chkEnabled->setChecked(false);
      dlg->memComments->setPlainText("off for now");
      dlg->btnOK->click();
    });
    // The emit runs the handler synchronously, so the dialog has opened and closed by the time it
    // returns.
    emit form->ListView->itemDoubleClicked(row, 0);
    EXPECT_TRUE(props.Done());  // the dialog ran and closed inside the double click
    EXPECT_EQ(form->ListView->topLevelItem(1)->text(4), "Disabled");
    // A disabled task shows "Never" as its next run.
    EXPECT_EQ(form->ListView->topLevelItem(1)->text(2), "Never");

    // Delete both: No keeps them, Yes removes them.
    form->ListView->selectAll();
    // Properties is disabled while both rows are selected.
    EXPECT_FALSE(form->acProperties->isEnabled());
    // Answers are used in order: the first delete gets No, the second Yes.
    dialogs->Answers = {false, true};
    form->acDelete->trigger();
    EXPECT_EQ(form->ListView->topLevelItemCount(), 2);
    form->acDelete->trigger();
    EXPECT_EQ(form->ListView->topLevelItemCount(), 0);
    form->reject();
  });
  auto* tools = main.findChild<QMenu*>("miTools");
  ASSERT_NE(tools, nullptr);
  EXPECT_TRUE(tools->actions().contains(main.Action("actScheduledTasks")));
  EXPECT_EQ(main.Action("actScheduledTasks")->text().remove('&'), "Scheduled Tasks");
  // The list window runs modally inside the trigger, and the script's step runs within it.
  main.Action("actScheduledTasks")->trigger();
  ASSERT_TRUE(script.Finish());
  EXPECT_EQ(dialogs->Questions,
            QStringList(2, "Are you sure you want to delete the selected task(s)?"));
  // With every task deleted, the file is back to exactly the foreign lines.
  EXPECT_EQ(ReadAll(crontab->File()), kForeign);
}

TEST_F(Tasks, DisabledTaskLineIsCommentedOut) {
  TTaskScheduler scheduler(TSchedulerSettings::Load());
  TScheduledTask task = Daily("Paused");
  scheduler.SaveTask(task);
  TPropsDlg dialog(scheduler, *scheduler.FindTask("Paused"));
  dialog.chkEnabled->setChecked(false);
  ASSERT_TRUE(dialog.Save());
  const QList<QByteArray> lines = ReadAll(crontab->File()).split('\n');
  ASSERT_GE(lines.size(), 4);
  // A disabled task stays in the file, its schedule line prefixed with "# "; enabling it again
  // removes the prefix.
  EXPECT_TRUE(lines[3].startsWith("# 0 3 * * * { ")) << lines[3].constData();
  dialog.chkEnabled->setChecked(true);
  ASSERT_TRUE(dialog.Save());
  EXPECT_TRUE(ReadAll(crontab->File()).split('\n')[3].startsWith("0 3 * * * { "));
}

TEST_F(Tasks, MissingCrontabCommandSaysHowToInstallCron) {
  // The crontab command setting is pointed at a file that does not exist, and written before the
  // form is made.
  QSettings(GetConfigIniFileName(), QSettings::IniFormat)
      .setValue("Scheduler/Crontab", folder.file("no-crontab-here"));
  TTaskListForm form;
  EXPECT_TRUE(form.pnlTarget->text().contains("sudo apt-get install cron"))
      << form.pnlTarget->text().toStdString();
  EXPECT_FALSE(form.acNew->isEnabled());
  EXPECT_EQ(form.ListView->topLevelItemCount(), 0);
  // Scheduling a file fails too, with exactly one message.
  EXPECT_FALSE(form.ScheduleFile(folder.file("x.sh")));
  ASSERT_EQ(dialogs->Messages.size(), 1);
  EXPECT_TRUE(dialogs->Messages[0].contains("Debian package cron"));
}

}  // namespace
}  // namespace uitest
