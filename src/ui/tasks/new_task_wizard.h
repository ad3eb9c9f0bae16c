#pragma once
// TNewTaskWizard: "Scheduled task wizard", which makes one task with one
// trigger and one program to start. Five pages without tabs, each with the
// wizard picture on its left: "Custom Data" (program, parameters, work dir,
// creator, comments), "Task Name" (the name and the kind of trigger), "Trigger
// Details" (the kind's panel), "Account Info" (cron runs the task as the current
// user: the name is shown read-only, no password is asked) and "Finish" (the
// name and the schedule). Finish writes the task into the user's crontab.
//
// Next is enabled on "Task Name" when a kind is chosen and the name is not
// empty, on "Trigger Details" when a weekly task has a day and a monthly task a
// month, on "Account Info" when the user name is not empty. An existing name
// asks "A task with the name %s already exists.  Do you want to replace it?";
// No keeps the wizard on "Task Name". Going back from "Trigger Details" (or
// from "Account Info" for a kind without details) drops the task being built.
#include <QDialog>
#include <optional>

#include "batch/scheduled_task.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QCheckBox;
class TTaskScheduler;
class TTriggerPanels;

class TNewTaskWizard : public QDialog {
  Q_OBJECT
 public:
  enum TPage { pgCustomData, pgTaskName, pgTriggerDetails, pgAccountInfo, pgFinish };

  explicit TNewTaskWizard(TTaskScheduler& scheduler, QWidget* parent = nullptr);

  // The program to start instead of the program's own executable.
  void SetApplicationName(const QString& file);
  int CurrentPage() const;
  void Next();
  void Back();
  // The task being built (none before "Task Name" was left).
  const std::optional<TScheduledTask>& Task() const { return FTask; }

  QStackedWidget* pgcPages = nullptr;
  QLabel* imgWizard = nullptr;
  QLineEdit* edtApplicationName = nullptr;
  QPushButton* btnBrowse = nullptr;
  QLineEdit* edtParameters = nullptr;
  QLineEdit* edtWorkDir = nullptr;
  QLineEdit* edtCreator = nullptr;
  QPlainTextEdit* memComments = nullptr;
  QCheckBox* ckbVistaHighestPrivileges = nullptr;
  QLineEdit* edtTaskName = nullptr;
  QComboBox* ComboBox1 = nullptr;
  TTriggerPanels* pnlTriggers = nullptr;
  QLineEdit* edtAccount = nullptr;
  QLabel* lblTaskName = nullptr;
  QLabel* lblTrigger = nullptr;
  QPushButton* btnAdvanced = nullptr;
  QPushButton* btnBack = nullptr;
  QPushButton* btnNext = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  void ShowPage(int page);
  void UpdateButtons();
  bool LeaveCustomData();
  bool LeaveTaskName();
  void Finish();
  TTriggerKind ChosenKind() const;

  TTaskScheduler& FScheduler;
  std::optional<TScheduledTask> FTask;
  TTriggerKind FKind = TTriggerKind::Once;
};

// Runs the wizard on the scheduler, with the file as the program to start when
// one is given; true when a task was added.
bool RunNewTaskWizard(TTaskScheduler& scheduler, const QString& presetFile, QWidget* parent);

// The current user's login name.
QString CurrentUserName();
// The wizard picture beside the pages.
QPixmap TaskWizardPicture(const QSize& size);
