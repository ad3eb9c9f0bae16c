#pragma once
// TTaskListForm: "Task Scheduler", the scheduled tasks of the current user's
// crontab. A tool bar with New Task, Run, Delete, Properties and Refresh
// (captions under their pictures), the caption bar pnlTarget, the task list
// (Name, Schedule, Next Run Time, Last Run Time, Status, Creator; several rows
// selectable) and a status bar with the commands' hints. Each row keeps its
// task's name. The scheduler is made at creation from the settings (config.ini
// "Scheduler"/"Crontab") unless one is given, and reads the crontab then.
// Without a crontab command the caption bar says how to install cron and the
// commands stay disabled.
//
// Created by the main window (Tools > Scheduled Tasks, shown modally and freed)
// and by the batch file dialog ("Create && Schedule Task", kept with it).
#include <QDialog>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TScheduledTask;
class TTaskScheduler;

class TTaskListForm : public QDialog {
  Q_OBJECT
 public:
  explicit TTaskListForm(QWidget* parent = nullptr);
  TTaskListForm(std::unique_ptr<TTaskScheduler> scheduler, QWidget* parent = nullptr);
  ~TTaskListForm() override;

  TTaskScheduler& Scheduler() const { return *FScheduler; }
  // Re-reads the tasks and fills the list; selected tasks stay selected.
  void TaskSchedulerRefresh();
  // The wizard with the file as the program to start; refreshes the list when a
  // task was added, which it returns.
  bool ScheduleFile(const QString& file);

  // The commands. Run refreshes the list half a second after it started the
  // tasks.
  void NewTask();
  void RunSelected();
  void DeleteSelected();
  void ShowProperties();
  // Enables the commands by the selection.
  void UpdateActions();

  QToolBar* tbTasks = nullptr;
  QLabel* pnlTarget = nullptr;
  QTreeWidget* ListView = nullptr;
  QStatusBar* sbHints = nullptr;
  QAction* acNew = nullptr;
  QAction* acRun = nullptr;
  QAction* acDelete = nullptr;
  QAction* acProperties = nullptr;
  QAction* acRefresh = nullptr;
  QMenu* pmTask = nullptr;   // on a selected row
  QMenu* pmTasks = nullptr;  // elsewhere

 private:
  void Build();
  QAction* NewAction(const QString& name, const QString& caption, const QString& hint,
                     int standardIcon);
  void FillRow(QTreeWidgetItem* item, const TScheduledTask& task);
  QList<QTreeWidgetItem*> SelectedRows() const;

  std::unique_ptr<TTaskScheduler> FScheduler;
};
