// Pictures of the scheduled-task windows: the task list with three tasks, the
// five pages of the new-task wizard, and a task's properties. The tasks live
// in a private crontab.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTreeWidget>

#include "batch/task_scheduler.h"
#include "private_crontab.h"
#include "screenshot_support.h"
#include "ui/tasks/new_task_wizard.h"
#include "ui/tasks/props_dlg.h"
#include "ui/tasks/task_list_form.h"
#include "ui/tasks/trigger_panels.h"

namespace uitest {
namespace {

TEST_F(Screenshots, ScheduledTasks) {
  // The crontab lives in the test's own folder, so no real crontab is read or written.
  testsupport::PrivateCrontab crontab(folder.path());
  crontab.InstallAsSetting();
  // Besides the scheduler's own tasks, the crontab keeps a foreign line, so the pictures are taken
  // with an entry the scheduler did not write.
  crontab.Write("MAILTO=\"\"\n0 4 * * * /usr/local/bin/rotate-logs\n");
  // Settings are loaded after InstallAsSetting, so the scheduler picks up the private crontab.
  TTaskScheduler scheduler(TSchedulerSettings::Load());
  const QString exports = SampleFolder() + "/sessions/";
  const QDate today = QDate::currentDate();

  TScheduledTask customers;
  customers.Name = "Nightly customers";
  customers.Creator = "ann";
  customers.Comment = "Customers workbook for the sales team";
  customers.ApplicationName = exports + "customers.sh";
  customers.Trigger.Kind = TTriggerKind::Daily;
  customers.Trigger.StartDate = today.addDays(-20);
  customers.Trigger.StartTime = QTime(2, 30);
  scheduler.SaveTask(customers);
  // The copy keeps the first task's creator, comment and start date; only the fields set below
  // differ.
  TScheduledTask orders = customers;
  // The Id is cleared so the copy does not carry the first task's Id into SaveTask.
  orders.Id.clear();
  orders.Name = "Orders, Mon Wed Fri";
  orders.ApplicationName = exports + "orders.sh";
  orders.Trigger.Kind = TTriggerKind::Weekly;
  orders.Trigger.StartTime = QTime(6, 15);
  // 2 | 8 | 32 sets bits 1, 3 and 5, giving 42.
  orders.Trigger.WeekDays = 2 | 8 | 32;
  scheduler.SaveTask(orders);
  TScheduledTask quarter = customers;
  quarter.Id.clear();
  quarter.Name = "Quarter report";
  quarter.Creator = "bob";
  quarter.ApplicationName = exports + "quarter.sh";
  quarter.Trigger.Kind = TTriggerKind::MonthlyDow;
  quarter.Trigger.StartTime = QTime(7, 0);
  quarter.Trigger.Week = 1;
  quarter.Trigger.WeekDay = 2;
  // 1 | 8 | 64 | 512 sets bits 0, 3, 6 and 9, giving 585.
  quarter.Trigger.Months = 1 | 8 | 64 | 512;
  // One disabled task lets the list picture show both states.
  quarter.Enabled = false;
  scheduler.SaveTask(quarter);
  // The first task ran last night.
  QFile record(scheduler.RunRecordFile(*scheduler.FindTask(customers.Name)));
  ASSERT_TRUE(record.open(QIODevice::WriteOnly));
  // The record holds yesterday at 02:30 as seconds since the epoch, followed by the fixed fields "
  // 1 0".
  record.write(QByteArray::number(QDateTime(today.addDays(-1), QTime(2, 30)).toSecsSinceEpoch()) +
               " 1 0\n");
  record.close();

  {
    TTaskListForm form;
    // Only the three saved tasks are listed, not the foreign crontab line.
    ASSERT_EQ(form.ListView->topLevelItemCount(), 3);
    form.ListView->topLevelItem(0)->setSelected(true);
    // Actions are updated after the selection, so the buttons match a selected task.
    form.UpdateActions();
    Save(form, "TTaskListForm.png");
  }
  {
    TNewTaskWizard wizard(scheduler);
    wizard.SetApplicationName(exports + "customers.sh");
    wizard.memComments->setPlainText("Orders workbook for the warehouse");
    Save(wizard, "TNewTaskWizard-1.png");
    wizard.Next();
    wizard.edtTaskName->setText("Warehouse orders");
    wizard.ComboBox1->setCurrentIndex(2);  // Weekly
    Save(wizard, "TNewTaskWizard-2.png");
    wizard.Next();
    // This checks that the weekly choice led to the trigger page before its weekly controls are
    // used.
    ASSERT_EQ(wizard.CurrentPage(), TNewTaskWizard::pgTriggerDetails);
    wizard.pnlTriggers->edtWeeklyTime->setTime(QTime(5, 45));
    wizard.pnlTriggers->chkWeekDays[0]->setChecked(true);
    wizard.pnlTriggers->chkWeekDays[3]->setChecked(true);
    Save(wizard, "TNewTaskWizard-3.png");
    wizard.Next();
    Save(wizard, "TNewTaskWizard-4.png");
    wizard.Next();
    ASSERT_EQ(wizard.CurrentPage(), TNewTaskWizard::pgFinish);
    Save(wizard, "TNewTaskWizard-5.png");
  }
  {
    // The scheduler is refreshed before the lookup, after the wizard has run.
    scheduler.Refresh();
    TPropsDlg dialog(scheduler, *scheduler.FindTask(customers.Name));
    Save(dialog, "TPropsDlg.png");
    // The second tab is shown for the schedule picture.
    dialog.pgcProps->setCurrentIndex(1);
    Save(dialog, "TPropsDlg-Schedule.png");
  }
}

}  // namespace
}  // namespace uitest
