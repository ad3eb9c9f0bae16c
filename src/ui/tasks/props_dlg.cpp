/*
 * Shows and edits one scheduled task in a four-tab dialog that works on its own copy of the task.
 * EditedTask reads the controls back into a task. UpdateSchedule uses EditedTask to refresh the
 * schedule text, and Save uses it to write through the scheduler, replacing the copy only after
 * SaveTask succeeds. A change of the kind combo box, the panel's Changed signal or an edit in any
 * of the panel's spin boxes, radio buttons and combo boxes runs UpdateSchedule again, which also
 * enables OK only when the panel can be left.
 */
#include "ui/tasks/props_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/exception.h"
#include "batch/task_scheduler.h"
#include "ui/main/user_dialogs.h"
#include "ui/tasks/trigger_panels.h"

namespace {

const QString kApplicationsFilter =
    QStringLiteral("Applications (*.exe)|*.exe|All Files (*.*)|*.*");

// Label with a mnemonic buddy. A null control gives a plain label, as in the "Run as:" row.
QLabel* Buddy(const QString& text, QWidget* control, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(control);
  return label;
}

}  // namespace

// An invalid QDateTime means there is no time to show, and the text is "Never". A valid time is
// shown to the minute, without seconds.
QString TaskTimeText(const QDateTime& time) {
  if (!time.isValid()) return QStringLiteral("Never");
  // The form of the schedule texts; it fits the designed column width.
  return time.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Fills every tab from the task and keeps a copy in FTask. The name and program fields are
// read-only, and the program changes only through Browse.
TPropsDlg::TPropsDlg(TTaskScheduler& scheduler, const TScheduledTask& task, QWidget* parent)
    : QDialog(parent), FScheduler(scheduler), FTask(task) {
  setObjectName(QStringLiteral("PropsDlg"));
  setWindowTitle(task.Name + QStringLiteral(" Properties"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  pgcProps = new QTabWidget(this);
  pgcProps->setObjectName(QStringLiteral("pgcProps"));

  // Task.
  auto* taskTab = new QWidget(pgcProps);
  taskTab->setObjectName(QStringLiteral("tsTask"));
  edtTaskName = new QLineEdit(task.Name, taskTab);
  edtTaskName->setObjectName(QStringLiteral("edtTaskName"));
  edtTaskName->setReadOnly(true);
  edtApplicationName = new QLineEdit(task.ApplicationName, taskTab);
  edtApplicationName->setObjectName(QStringLiteral("edtApplicationName"));
  edtApplicationName->setReadOnly(true);
  btnBrowse = new QPushButton(QStringLiteral("&Browse..."), taskTab);
  btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
  btnBrowse->setAutoDefault(false);
  auto* program = new QHBoxLayout;
  program->addWidget(edtApplicationName, 1);
  program->addWidget(btnBrowse);
  edtParameters = new QLineEdit(task.Parameters, taskTab);
  edtParameters->setObjectName(QStringLiteral("edtParameters"));
  edtWorkDir = new QLineEdit(task.WorkingDirectory, taskTab);
  edtWorkDir->setObjectName(QStringLiteral("edtWorkDir"));
  edtCreator = new QLineEdit(task.Creator, taskTab);
  edtCreator->setObjectName(QStringLiteral("edtCreator"));
  auto* taskForm = new QFormLayout(taskTab);
  taskForm->addRow(Buddy(QStringLiteral("Task name:"), edtTaskName, taskTab), edtTaskName);
  taskForm->addRow(Buddy(QStringLiteral("&Run:"), edtApplicationName, taskTab), program);
  taskForm->addRow(Buddy(QStringLiteral("&Parameters:"), edtParameters, taskTab), edtParameters);
  taskForm->addRow(Buddy(QStringLiteral("&Start in:"), edtWorkDir, taskTab), edtWorkDir);
  taskForm->addRow(Buddy(QStringLiteral("&Creator:"), edtCreator, taskTab), edtCreator);
  taskForm->addRow(Buddy(QStringLiteral("Run as:"), nullptr, taskTab),
                   new QLabel(QStringLiteral("the current user (cron)"), taskTab));
  pgcProps->addTab(taskTab, QStringLiteral("Tas&k"));
  connect(btnBrowse, &QPushButton::clicked, this, [this] {
    const QString file =
        UiDialogs::OpenFileName(this, edtApplicationName->text(), kApplicationsFilter, QString());
    if (!file.isEmpty()) edtApplicationName->setText(QDir::toNativeSeparators(file));
  });

  // Schedule.
  auto* scheduleTab = new QWidget(pgcProps);
  scheduleTab->setObjectName(QStringLiteral("tsSchedule"));
  // Last and next run are read once when the dialog is built. They do not follow edits to the
  // schedule.
  lblLastRun = new QLabel(TaskTimeText(scheduler.LastRunTime(task)), scheduleTab);
  lblLastRun->setObjectName(QStringLiteral("lblLastRun"));
  lblNextRun = new QLabel(TaskTimeText(scheduler.NextRunTime(task)), scheduleTab);
  lblNextRun->setObjectName(QStringLiteral("lblNextRun"));
  lblSchedule = new QLabel(scheduleTab);
  lblSchedule->setObjectName(QStringLiteral("lblSchedule"));
  lblSchedule->setWordWrap(true);
  QFont bold = lblSchedule->font();
  bold.setBold(true);
  lblSchedule->setFont(bold);
  cbbKind = new QComboBox(scheduleTab);
  cbbKind->setObjectName(QStringLiteral("cbbKind"));
  cbbKind->addItems(TriggerKindNames());
  // The combo box and the panel are set before the signals below are connected, so this initial
  // setup does not call UpdateSchedule on a half-built dialog.
  cbbKind->setCurrentIndex(TriggerKindIndex(task.Trigger.Kind));
  pnlTriggers = new TTriggerPanels(scheduleTab);
  pnlTriggers->Load(task.Trigger);
  auto* runs = new QFormLayout;
  runs->addRow(QStringLiteral("Last run:"), lblLastRun);
  runs->addRow(QStringLiteral("Next run:"), lblNextRun);
  runs->addRow(QStringLiteral("Schedule:"), lblSchedule);
  runs->addRow(Buddy(QStringLiteral("S&chedule task:"), cbbKind, scheduleTab), cbbKind);
  auto* scheduleLayout = new QVBoxLayout(scheduleTab);
  scheduleLayout->addLayout(runs);
  scheduleLayout->addWidget(pnlTriggers, 1);
  pgcProps->addTab(scheduleTab, QStringLiteral("Sched&ule"));
  // Shows the chosen kind's panel before the text is rebuilt, because EditedTask reads the trigger
  // from that panel.
  connect(cbbKind, &QComboBox::currentIndexChanged, this, [this] {
    pnlTriggers->ShowKind(ChosenKind());
    UpdateSchedule();
  });
  connect(pnlTriggers, &TTriggerPanels::Changed, this, [this] { UpdateSchedule(); });
  // Also listens to the panel's child editors directly, in addition to Changed. Spin boxes report
  // only when editing finishes, not on every keystroke.
  for (QObject* child : pnlTriggers->findChildren<QWidget*>()) {
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(child))
      connect(spin, &QAbstractSpinBox::editingFinished, this, [this] { UpdateSchedule(); });
    else if (auto* radio = qobject_cast<QRadioButton*>(child))
      connect(radio, &QRadioButton::toggled, this, [this] { UpdateSchedule(); });
    else if (auto* combo = qobject_cast<QComboBox*>(child))
      connect(combo, &QComboBox::currentIndexChanged, this, [this] { UpdateSchedule(); });
  }

  // Settings.
  auto* settingsTab = new QWidget(pgcProps);
  settingsTab->setObjectName(QStringLiteral("tsSettings"));
  chkEnabled = new QCheckBox(QStringLiteral("&Enabled (scheduled task runs at specified time)"),
                             settingsTab);
  chkEnabled->setObjectName(QStringLiteral("chkEnabled"));
  chkEnabled->setChecked(task.Enabled);
  // The log file path comes from the scheduler and can only be viewed.
  edtLogFile = new QLineEdit(scheduler.LogFile(task), settingsTab);
  edtLogFile->setObjectName(QStringLiteral("edtLogFile"));
  edtLogFile->setReadOnly(true);
  auto* settingsLayout = new QVBoxLayout(settingsTab);
  settingsLayout->addWidget(chkEnabled);
  settingsLayout->addWidget(new QLabel(
      QStringLiteral("A disabled task stays in the crontab with its line commented out."),
      settingsTab));
  settingsLayout->addSpacing(12);
  settingsLayout->addWidget(
      new QLabel(QStringLiteral("The program's output is added to:"), settingsTab));
  settingsLayout->addWidget(edtLogFile);
  settingsLayout->addStretch(1);
  pgcProps->addTab(settingsTab, QStringLiteral("Settin&gs"));

  // Custom.
  auto* customTab = new QWidget(pgcProps);
  customTab->setObjectName(QStringLiteral("tsCustom"));
  memComments = new QPlainTextEdit(task.Comment, customTab);
  memComments->setObjectName(QStringLiteral("memComments"));
  auto* customLayout = new QVBoxLayout(customTab);
  customLayout->addWidget(Buddy(QStringLiteral("Comme&nts:"), memComments, customTab));
  customLayout->addWidget(memComments, 1);
  pgcProps->addTab(customTab, QStringLiteral("Custo&m"));

  btnOK = new QPushButton(QStringLiteral("&OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setAutoDefault(false);
  // OK closes the dialog only when Save succeeds. On failure Save has already shown the error and
  // the dialog stays open.
  connect(btnOK, &QPushButton::clicked, this, [this] {
    if (Save()) accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pgcProps, 1);
  layout->addLayout(buttons);
  resize(440, 470);
  // Must stay last, because it reads chkEnabled and sets btnOK, which exist only from here on.
  UpdateSchedule();
}

TTriggerKind TPropsDlg::ChosenKind() const {
  return pnlTriggers->KindAt(cbbKind->currentIndex());
}

// Describes the trigger the controls currently define, not the saved one.
void TPropsDlg::UpdateSchedule() {
  lblSchedule->setText(EditedTask().Trigger.Description());
  btnOK->setEnabled(pnlTriggers->CanLeave());
}

// Starts from the stored copy, so fields without a control, such as the name, keep their values.
// Every editable field is then laid over it.
TScheduledTask TPropsDlg::EditedTask() const {
  TScheduledTask task = FTask;
  task.ApplicationName = edtApplicationName->text().trimmed();
  task.Parameters = edtParameters->text();
  task.WorkingDirectory = edtWorkDir->text().trimmed();
  task.Creator = edtCreator->text().trimmed();
  task.Comment = memComments->toPlainText();
  task.Enabled = chkEnabled->isChecked();
  TTaskTrigger trigger = pnlTriggers->Trigger(ChosenKind());
  // Weekly and monthly panels have no start date: an unchanged kind keeps the
  // task's own (every 2 weeks counts from it).
  const bool sameKind = FTask.Trigger.Kind == trigger.Kind;
  // The same rule covers AtSystemStart. When the kind changed, the panel's start date is used as
  // it comes.
  if (sameKind &&
      (trigger.Kind == TTriggerKind::Weekly || trigger.Kind == TTriggerKind::MonthlyDate ||
       trigger.Kind == TTriggerKind::MonthlyDow || trigger.Kind == TTriggerKind::AtSystemStart))
    trigger.StartDate = FTask.Trigger.StartDate;
  task.Trigger = trigger;
  return task;
}

// FTask is replaced only after SaveTask succeeds, so a failed save leaves the base that EditedTask
// uses unchanged.
bool TPropsDlg::Save() {
  TScheduledTask task = EditedTask();
  try {
    FScheduler.SaveTask(task);
  } catch (const Exception& error) {
    UiDialogs::ShowError(this, error.Message());
    return false;
  }
  FTask = task;
  return true;
}

// A name the scheduler does not know returns false without showing anything. The dialog copies the
// task in its constructor, so the pointer is used only there.
bool EditTaskProperties(TTaskScheduler& scheduler, const QString& taskName, QWidget* parent) {
  const TScheduledTask* task = scheduler.FindTask(taskName);
  if (!task) return false;
  TPropsDlg dialog(scheduler, *task, parent);
  return dialog.exec() == QDialog::Accepted;
}
