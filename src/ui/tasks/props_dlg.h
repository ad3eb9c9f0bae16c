#pragma once
// TPropsDlg: a task's properties, captioned with the task name + " Properties",
// with the tabs "Task" (name read-only; program read-only with "&Browse..." to
// change it; parameters, "&Start in:", creator), "Schedule" (last and next run,
// the trigger with the wizard's panels), "Settings" (whether the task is
// enabled; where its output goes) and "Custom" (comments). OK saves the task
// into the crontab (a disabled task's line is commented out); a failed check
// shows its message and keeps the dialog open.
#include <QDialog>

#include "batch/scheduled_task.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TTaskScheduler;
class TTriggerPanels;

class TPropsDlg : public QDialog {
  Q_OBJECT
 public:
  TPropsDlg(TTaskScheduler& scheduler, const TScheduledTask& task, QWidget* parent = nullptr);

  // The task as the controls describe it.
  TScheduledTask EditedTask() const;
  // What OK does; true when the task was saved.
  bool Save();

  QTabWidget* pgcProps = nullptr;
  QLineEdit* edtTaskName = nullptr;
  QLineEdit* edtApplicationName = nullptr;
  QPushButton* btnBrowse = nullptr;
  QLineEdit* edtParameters = nullptr;
  QLineEdit* edtWorkDir = nullptr;
  QLineEdit* edtCreator = nullptr;
  QLabel* lblLastRun = nullptr;
  QLabel* lblNextRun = nullptr;
  QLabel* lblSchedule = nullptr;
  QComboBox* cbbKind = nullptr;
  TTriggerPanels* pnlTriggers = nullptr;
  QCheckBox* chkEnabled = nullptr;
  QLineEdit* edtLogFile = nullptr;
  QPlainTextEdit* memComments = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  TTriggerKind ChosenKind() const;
  void UpdateSchedule();

  TTaskScheduler& FScheduler;
  TScheduledTask FTask;
};

// Shows the properties of the task of that name; true when they were saved.
bool EditTaskProperties(TTaskScheduler& scheduler, const QString& taskName, QWidget* parent);

// A run time as the task list shows it, "yyyy-MM-dd HH:mm" like the schedule
// texts, or "Never" for none.
QString TaskTimeText(const QDateTime& time);
