/*
 * Keeps the current user's scheduled tasks in the crontab, driving the crontab command through
 * QProcess. TLines parses crontab text into lines and marker-plus-cron-line entries. Update reads
 * the crontab fresh, lets a change edit the TLines, writes it back if the change returns true,
 * then re-reads the task list into FTasks. Each task's cron line wraps RunCommand in a shell group
 * that writes an <id>.run record and appends output to <id>.log. Status and LastRunTime read that
 * record back and look in /proc to see whether its shell still runs.
 */
#include "batch/task_scheduler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>

#include "base/app_folders.h"
#include "base/exception.h"
#include "logging/log.h"
#include "logging/logger.h"

namespace {

// Each wait on a crontab process, for starting or for finishing, gives up after 30 seconds.
constexpr int kCrontabTimeoutMs = 30000;
// SaveTask compares this bound with the command part of a cron line, the part after the schedule
// and its blank.
constexpr int kMaxCronCommand = 999;

// Indexed by status number in StatusText; the list runs past the six TTaskStatus values.
const char* const kStatusTexts[] = {
    "Ready",      "Running",           "Disabled", "Has not run", "No more runs", "Not scheduled",
    "Terminated", "No valid triggers", "Unknown",  "Disabled",    "Queued",       "Ready",
    "Running"};

// Builds the message for a failed crontab call: the process's own error output when it has any,
// otherwise a start failure with Qt's error text, otherwise the exit status.
QString ProcessError(const QString& command, QProcess& process) {
  const QString error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
  if (!error.isEmpty()) return error;
  if (process.error() == QProcess::FailedToStart)
    return QStringLiteral("Can not run ") + command + QStringLiteral(": ") + process.errorString();
  return command + QStringLiteral(" failed with exit status %1.").arg(process.exitCode());
}

}  // namespace

// The crontab split into lines (without their "\n"), with the tasks found in it:
// the index of each task's marker and of its cron line (-1 when missing).
struct TTaskScheduler::TLines {
  QList<QByteArray> Lines;
  struct TEntry {
    TScheduledTask Task;
    qsizetype Marker;
    qsizetype Line;
  };
  QList<TEntry> Entries;

  // Empty text gives no lines. A trailing "\n" would leave an empty last element after split, so
  // it is dropped, and Text adds it back.
  explicit TLines(const QByteArray& text) {
    if (!text.isEmpty()) {
      Lines = text.split('\n');
      if (text.endsWith('\n')) Lines.removeLast();
    }
    // Each marker line starts an entry. Its cron line is claimed only when it directly follows and
    // contains the id, so a marker whose next line was edited away still yields a task, marked
    // disabled.
    for (qsizetype i = 0; i < Lines.size(); ++i) {
      TScheduledTask task;
      if (!TScheduledTask::ParseMarker(QString::fromUtf8(Lines[i]), task)) continue;
      qsizetype line = -1;
      // The next line is the task's when it names the task's id (its run files).
      if (i + 1 < Lines.size() && Lines[i + 1].contains(task.Id.toLatin1()) &&
          !TScheduledTask::IsMarker(QString::fromUtf8(Lines[i + 1]))) {
        line = i + 1;
        task.Enabled = !Lines[line].startsWith('#');
      } else {
        task.Enabled = false;
      }
      Entries.append({task, i, line});
      // Skips the claimed cron line so the loop does not test it again as a marker.
      if (line >= 0) i = line;
    }
  }

  // First case-insensitive name match. The pointer points into Entries, which is not changed after
  // construction.
  TEntry* Find(const QString& name) {
    for (TEntry& entry : Entries)
      if (entry.Task.Name.compare(name, Qt::CaseInsensitive) == 0) return &entry;
    return nullptr;
  }

  // Replaces the entry's lines (or appends them for null), or removes them.
  void Put(TEntry* entry, const QList<QByteArray>& lines) {
    if (!entry) {
      Lines.append(lines);
      return;
    }
    // A task without its cron line occupies one line, otherwise two. The new lines go in at the
    // marker's index, so the task keeps its place. With an empty list, as DeleteTask passes, the
    // lines are just removed.
    const qsizetype count = entry->Line >= 0 ? 2 : 1;
    Lines.remove(entry->Marker, count);
    for (qsizetype i = 0; i < lines.size(); ++i) Lines.insert(entry->Marker + i, lines[i]);
  }

  // Cron refuses a crontab whose last line has no line end: every line ends
  // with one.
  QByteArray Text() const { return Lines.isEmpty() ? QByteArray() : Lines.join('\n') + '\n'; }
};

// Starts from the defaults and overrides the crontab command only with a non-empty, trimmed
// Scheduler/Crontab value. The tasks folder always comes from the data folder.
TSchedulerSettings TSchedulerSettings::Load() {
  TSchedulerSettings settings;
  const QString ini = GetConfigIniFileName();
  if (QFileInfo::exists(ini)) {
    QSettings file(ini, QSettings::IniFormat);
    const QString command = file.value(QStringLiteral("Scheduler/Crontab")).toString().trimmed();
    if (!command.isEmpty()) settings.CrontabCommand = command;
  }
  settings.TasksFolder = GetAppDataFolder(kAppFolderName) + QStringLiteral("tasks/");
  return settings;
}

QString StatusText(int status) {
  // Negative numbers or numbers past the table give an empty string.
  if (status < 0 || status >= int(std::size(kStatusTexts))) return QString();
  return QString::fromLatin1(kStatusTexts[status]);
}

// Makes the tasks folder end in "/" so run-file paths are built by plain concatenation; an empty
// folder stays empty.
TTaskScheduler::TTaskScheduler(TSchedulerSettings settings) : FSettings(std::move(settings)) {
  if (!FSettings.TasksFolder.isEmpty() && !FSettings.TasksFolder.endsWith(QLatin1Char('/')))
    FSettings.TasksFolder += QLatin1Char('/');
}

bool TTaskScheduler::IsAvailable() const {
  const QString command = FSettings.CrontabCommand;
  // A command containing a slash is a path and must itself be executable; a bare name is searched
  // for on PATH.
  if (command.contains(QLatin1Char('/'))) return QFileInfo(command).isExecutable();
  return !QStandardPaths::findExecutable(command).isEmpty();
}

QString TTaskScheduler::MissingCommandText() const {
  return QStringLiteral("The crontab command \"") + FSettings.CrontabCommand +
         QStringLiteral(
             "\" was not found. Scheduled tasks need cron: install it with "
             "\"sudo apt-get install cron\" (Debian package cron), then press "
             "Refresh.");
}

// Runs "crontab -l". A timeout or crash raises. Exit status 0 returns standard output. A nonzero
// exit whose error says the user has no crontab returns empty text. Any other nonzero exit raises
// with the error text, or with ProcessError's text when that is empty.
QByteArray TTaskScheduler::ReadCrontab() const {
  QProcess process;
  process.start(FSettings.CrontabCommand, {QStringLiteral("-l")});
  if (!process.waitForFinished(kCrontabTimeoutMs) || process.exitStatus() != QProcess::NormalExit)
    throw Exception(ProcessError(FSettings.CrontabCommand, process));
  const QByteArray output = process.readAllStandardOutput();
  if (process.exitCode() == 0) return output;
  const QByteArray error = process.readAllStandardError();
  // "no crontab for <user>": the user has none yet.
  if (error.contains("no crontab for")) return QByteArray();
  throw Exception(QString::fromLocal8Bit(error).trimmed().isEmpty()
                      ? ProcessError(FSettings.CrontabCommand, process)
                      : QString::fromLocal8Bit(error).trimmed());
}

// Installs the text as the new crontab by feeding it to "crontab -" on standard input. A failure
// to start, to finish in time or to exit with 0 raises.
void TTaskScheduler::WriteCrontab(const QByteArray& text) const {
  QProcess process;
  process.start(FSettings.CrontabCommand, {QStringLiteral("-")});
  if (!process.waitForStarted(kCrontabTimeoutMs))
    throw Exception(ProcessError(FSettings.CrontabCommand, process));
  process.write(text);
  // Without end of input the command keeps waiting, and the wait below would time out.
  process.closeWriteChannel();
  if (!process.waitForFinished(kCrontabTimeoutMs) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0)
    throw Exception(ProcessError(FSettings.CrontabCommand, process));
}

// Replaces the whole task list from a fresh read; pointers returned earlier by FindTask are
// invalid afterwards.
void TTaskScheduler::Refresh() {
  TLines lines(ReadCrontab());
  FTasks.clear();
  for (const TLines::TEntry& entry : lines.Entries) FTasks.append(entry.Task);
}

const TScheduledTask* TTaskScheduler::FindTask(const QString& name) const {
  for (const TScheduledTask& task : FTasks)
    if (task.Name.compare(name, Qt::CaseInsensitive) == 0) return &task;
  return nullptr;
}

// The crontab is re-read right before the change, not taken from FTasks, so edits other programs
// made since the last Refresh survive. A change returning false writes nothing, but the list is
// still refreshed.
void TTaskScheduler::Update(const std::function<bool(TLines&)>& change) {
  TLines lines(ReadCrontab());
  if (change(lines)) WriteCrontab(lines.Text());
  Refresh();
}

// Draws random 64-bit numbers as 16 hex digits, zero-padded, until one appears in no crontab line.
// That keeps the id unique to this task's lines, which a one-time task's grep relies on to remove
// only its own lines.
QString TTaskScheduler::NewId(const TLines& lines) const {
  for (;;) {
    const QString id = QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), 16, 16,
                                                QLatin1Char('0'));
    bool used = false;
    for (const QByteArray& line : lines.Lines) used = used || line.contains(id.toLatin1());
    if (!used) return id;
  }
}

void TTaskScheduler::SaveTask(TScheduledTask& task) {
  // Validation runs before any crontab access, so an invalid task changes nothing.
  task.Validate();
  if (!FSettings.TasksFolder.isEmpty()) detail::ForceAppFolder(FSettings.TasksFolder);
  Update([this, &task](TLines& lines) {
    TLines::TEntry* existing = lines.Find(task.Name);
    // A same-named task keeps its id, and with it its run record and log. A new task keeps a given
    // id only when no crontab line contains it yet; an empty id is always replaced. The id is set
    // on the caller's task even if a later check throws.
    if (existing)
      task.Id = existing->Task.Id;
    else if (task.Id.isEmpty() || lines.Lines.join('\n').contains(task.Id.toLatin1()))
      task.Id = NewId(lines);
    const QString line = CronLine(task);
    // Cron reads at most 999 characters of a command and drops the rest.
    const qsizetype length = line.size() - task.Trigger.CronSchedule().size() - 1;
    if (length > kMaxCronCommand)
      throw Exception(QStringLiteral("The task's command is too long for cron (%1 characters, at "
                                     "most %2): choose shorter paths or parameters.")
                          .arg(length)
                          .arg(kMaxCronCommand));
    // Marker first, then the cron line, prefixed with "# " for a disabled task, which is the form
    // TLines reads back.
    lines.Put(existing, {task.MarkerLine().toUtf8(),
                         (task.Enabled ? line : QStringLiteral("# ") + line).toUtf8()});
    return true;
  });
  TLog::GetLogger().Debug(QStringLiteral("Scheduled task saved: ") + task.Name);
}

// found is set inside the change so the caller learns whether the name existed. Returning it also
// leaves the crontab unwritten when nothing was deleted.
bool TTaskScheduler::DeleteTask(const QString& name) {
  bool found = false;
  Update([&](TLines& lines) {
    TLines::TEntry* entry = lines.Find(name);
    found = entry != nullptr;
    if (found) lines.Put(entry, {});
    return found;
  });
  return found;
}

void TTaskScheduler::SetEnabled(const QString& name, bool enabled) {
  Update([&](TLines& lines) {
    TLines::TEntry* entry = lines.Find(name);
    // A missing task raises before any write, so the crontab stays as it was read.
    if (!entry)
      throw Exception(QStringLiteral("The task ") + name + QStringLiteral(" does not exist."));
    // The line is rebuilt with CronLine rather than only adding or removing "# ", so the guard is
    // recomputed with Now's date.
    entry->Task.Enabled = enabled;
    const QString line = CronLine(entry->Task);
    // The marker line is kept byte for byte.
    lines.Put(entry, {lines.Lines[entry->Marker],
                      (enabled ? line : QStringLiteral("# ") + line).toUtf8()});
    return true;
  });
}

QString TTaskScheduler::RunRecordFile(const TScheduledTask& task) const {
  return FSettings.TasksFolder + task.Id + QStringLiteral(".run");
}

QString TTaskScheduler::LogFile(const TScheduledTask& task) const {
  return FSettings.TasksFolder + task.Id + QStringLiteral(".log");
}

// Builds the shell text that cron and RunNow run. $f is set to the quoted tasks folder plus id.
// The start second and the shell's process number go into $f.run, and the program's output is
// appended to $f.log. Then $f.run is rewritten with the exit status $? as a third field, which
// ReadRunRecord takes as finished.
QString TTaskScheduler::RunCommand(const TScheduledTask& task) const {
  QString program = QStringLiteral("exec ") + ShellQuote(task.ApplicationName);
  for (const QString& word : SplitParameters(task.Parameters))
    program += QLatin1Char(' ') + ShellQuote(word);
  // A blank working directory means none; otherwise the program runs only if the cd succeeds.
  if (!task.WorkingDirectory.trimmed().isEmpty())
    program = QStringLiteral("cd ") + ShellQuote(task.WorkingDirectory) + QStringLiteral(" && ") +
              program;
  // $f: the task's run files without their extension (".run", ".log").
  return QStringLiteral("f=") + ShellQuote(FSettings.TasksFolder + task.Id) +
         QStringLiteral("; s=$(date +%s); echo \"$s $$\" > \"$f.run\"; ( ") + program +
         QStringLiteral(" ) >> \"$f.log\" 2>&1; echo \"$s $$ $?\" > \"$f.run\"");
}

// The guard uses Now's date, so whether a start date is still to come is fixed when the line is
// written. The whole group goes through CronEscape after the schedule fields and one blank.
QString TTaskScheduler::CronLine(const TScheduledTask& task) const {
  QString body = RunCommand(task);
  if (task.Trigger.Kind == TTriggerKind::Once) {
    // Done once: the task's two lines (the only ones naming its id) go.
    const QString crontab = ShellQuote(FSettings.CrontabCommand);
    body += QStringLiteral("; ") + crontab + QStringLiteral(" -l | grep -v -F ") + task.Id +
            QStringLiteral(" | ") + crontab + QStringLiteral(" -");
  }
  return task.Trigger.CronSchedule() + QLatin1Char(' ') +
         CronEscape(task.Trigger.CronGuard(Now().date()) + QStringLiteral("{ ") + body +
                    QStringLiteral("; }"));
}

// Runs RunCommand directly under /bin/sh, with no guard, from the home folder and with standard
// input from the null device. Being detached, it is not waited for; the exit status shows up later
// in the .run file.
void TTaskScheduler::RunNow(const TScheduledTask& task) {
  if (!FSettings.TasksFolder.isEmpty()) detail::ForceAppFolder(FSettings.TasksFolder);
  QProcess process;
  process.setProgram(QStringLiteral("/bin/sh"));
  process.setArguments({QStringLiteral("-c"), RunCommand(task)});
  process.setWorkingDirectory(QDir::homePath());
  process.setStandardInputFile(QProcess::nullDevice());
  if (!process.startDetached())
    throw Exception(QStringLiteral("Can not run the task ") + task.Name + QStringLiteral("."));
  TLog::GetLogger().Debug(QStringLiteral("Scheduled task started: ") + task.Name);
}

namespace {

struct TRunRecord {
  QDateTime Started;
  qint64 Pid = 0;
  bool Finished = false;
};

// Reads "<seconds> <pid>" or "<seconds> <pid> <status>"; simplified() folds the trailing newline
// and extra blanks. A missing file or an unreadable first field gives an empty record with an
// invalid start time. A third field marks the run finished.
TRunRecord ReadRunRecord(const QString& file) {
  TRunRecord record;
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return record;
  const QList<QByteArray> fields = in.readAll().simplified().split(' ');
  bool ok = false;
  const qint64 seconds = fields.value(0).toLongLong(&ok);
  if (!ok) return record;
  record.Started = QDateTime::fromSecsSinceEpoch(seconds);
  record.Pid = fields.value(1).toLongLong();
  record.Finished = fields.size() >= 3;
  return record;
}

// The record's shell still runs: its process exists and its command names the
// task's id (a reused process number does not).
bool IsRunning(const TRunRecord& record, const QString& id) {
  // The shell's /proc command line holds the whole sh -c text, which names the id through its
  // run-file path. A finished record, a missing process number or a missing /proc entry means not
  // running.
  if (record.Finished || record.Pid <= 0) return false;
  QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(record.Pid));
  if (!cmdline.open(QIODevice::ReadOnly)) return false;
  return cmdline.readAll().contains(id.toLatin1());
}

}  // namespace

// Running is checked first, so a disabled task shows Running while a run is in progress. A task
// that is not at system start and has no future run shows NoMoreRuns. HasNotRun and NotScheduled
// are not produced here.
TTaskStatus TTaskScheduler::Status(const TScheduledTask& task) const {
  if (IsRunning(ReadRunRecord(RunRecordFile(task)), task.Id)) return TTaskStatus::Running;
  if (!task.Enabled) return TTaskStatus::Disabled;
  if (task.Trigger.Kind != TTriggerKind::AtSystemStart && !task.Trigger.NextRun(Now()).isValid())
    return TTaskStatus::NoMoreRuns;
  return TTaskStatus::Ready;
}

QDateTime TTaskScheduler::LastRunTime(const TScheduledTask& task) const {
  return ReadRunRecord(RunRecordFile(task)).Started;
}

// A disabled task reports no next run even when its trigger has one.
QDateTime TTaskScheduler::NextRunTime(const TScheduledTask& task) const {
  if (!task.Enabled) return {};
  return task.Trigger.NextRun(Now());
}
