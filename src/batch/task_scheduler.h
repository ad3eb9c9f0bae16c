#pragma once
// TTaskScheduler: the scheduled tasks of the current user, kept in the user's
// crontab and reached through the crontab command ("crontab -l" reads it,
// "crontab -" installs a new one from standard input). Cron runs every task as
// the current user; there is no account or password to give.
//
// Reading keeps every line of the crontab; writing a task replaces only its two
// lines (see TScheduledTask) and appends a new task at the end, so foreign lines
// and comments survive byte for byte. Tasks are found by name without regard to
// letter case. Every change re-reads the crontab first, so an edit made
// meanwhile by another program is kept.
//
// The crontab command is a setting: config.ini of the data folder, section
// "Scheduler", key "Crontab" (default "crontab"). Run records and logs of the
// tasks live in the data folder's "tasks/" folder: <id>.run holds the start time
// (seconds since the epoch) and the process number while the task runs, and its
// exit status after; <id>.log collects the program's output.
//
// Failures of the crontab command raise Exception with its error text.
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

#include "batch/scheduled_task.h"

struct TSchedulerSettings {
  QString CrontabCommand = QStringLiteral("crontab");
  QString TasksFolder;  // with a trailing "/"

  // config.ini of the data folder; the tasks folder under the data folder.
  static TSchedulerSettings Load();
};

// The status numbers of the task list, with their texts (StatusText).
enum class TTaskStatus {
  Ready = 0,
  Running = 1,
  Disabled = 2,
  HasNotRun = 3,
  NoMoreRuns = 4,
  NotScheduled = 5
};
QString StatusText(int status);

class TTaskScheduler {
 public:
  explicit TTaskScheduler(TSchedulerSettings settings);

  const TSchedulerSettings& Settings() const { return FSettings; }
  // Whether the crontab command can be found; MissingCommandText says how to
  // install it.
  bool IsAvailable() const;
  QString MissingCommandText() const;

  // Re-reads the tasks from the crontab.
  void Refresh();
  const QList<TScheduledTask>& Tasks() const { return FTasks; }
  // Null when no task has the name.
  const TScheduledTask* FindTask(const QString& name) const;

  // Adds the task, or replaces the task of the same name (keeping its place and
  // its run record). A new task gets its id here. Validates first.
  void SaveTask(TScheduledTask& task);
  // False when no task has the name.
  bool DeleteTask(const QString& name);
  void SetEnabled(const QString& name, bool enabled);
  // Starts the task's command now, detached, without its guard; its output goes
  // to the task's log. Raises Exception when it cannot start.
  void RunNow(const TScheduledTask& task);

  TTaskStatus Status(const TScheduledTask& task) const;
  // Invalid when the task never ran.
  QDateTime LastRunTime(const TScheduledTask& task) const;
  // Invalid when none comes (or the task is disabled).
  QDateTime NextRunTime(const TScheduledTask& task) const;

  // The task's cron line as written (without the "# " of a disabled task), and
  // the command that runs it (no guard, no cron escapes).
  QString CronLine(const TScheduledTask& task) const;
  QString RunCommand(const TScheduledTask& task) const;
  QString RunRecordFile(const TScheduledTask& task) const;
  QString LogFile(const TScheduledTask& task) const;

  // The clock of next runs and guards; the system clock unless a test sets one.
  void SetClock(std::function<QDateTime()> clock) { FClock = std::move(clock); }
  QDateTime Now() const { return FClock ? FClock() : QDateTime::currentDateTime(); }

  // The crontab as bytes; empty when the user has none.
  QByteArray ReadCrontab() const;
  void WriteCrontab(const QByteArray& text) const;

 private:
  struct TLines;
  // Reads the crontab, lets the change work on its lines, writes it back when
  // the change says so, and re-reads the tasks.
  void Update(const std::function<bool(TLines&)>& change);
  QString NewId(const TLines& lines) const;

  TSchedulerSettings FSettings;
  QList<TScheduledTask> FTasks;
  std::function<QDateTime()> FClock;
};
