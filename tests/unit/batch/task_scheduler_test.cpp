// Scheduled tasks in a private crontab (never the user's): the lines each
// trigger kind writes, foreign lines kept byte for byte, quoting checked by
// running the written command, the guards of intervals cron cannot express run
// day by day under a fixed date, and next-run times across month and year ends.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include "base/exception.h"
#include "batch/task_scheduler.h"
#include "private_crontab.h"
#include "qt_test_support.h"

namespace {

using testsupport::FailureOf;

// Builds a local-time date and time; hour and minute default to midnight.
QDateTime At(int y, int m, int d, int h = 0, int min = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, min));
}

// The default start time of 02:30 is what the "30 2" minute and hour fields expected below stand
// for.
TTaskTrigger Trigger(TTriggerKind kind, QDate start, QTime time = QTime(2, 30)) {
  TTaskTrigger t;
  t.Kind = kind;
  t.StartDate = start;
  t.StartTime = time;
  return t;
}

// What cron does with the command part of a line: "\%" becomes "%", the first
// bare "%" ends the command (the rest would be standard input).
QString CronCommand(const QString& line, int fieldCount) {
  QString rest = line;
  // Each section(' ', 1) drops one space-separated field, so five passes leave the command part of
  // a normal five-field schedule line; a backslash not followed by "%" is kept as it is.
  for (int i = 0; i < fieldCount; ++i) rest = rest.section(' ', 1);
  QString command;
  for (qsizetype i = 0; i < rest.size(); ++i) {
    if (rest[i] == '\\' && i + 1 < rest.size() && rest[i + 1] == '%') {
      command += '%';
      ++i;
    } else if (rest[i] == '%') {
      break;
    } else {
      command += rest[i];
    }
  }
  return command;
}

// Whether cron's day fields (day of month, month, day of week) pick the day;
// both day fields restricted means either may match, as cron reads them.
bool CronFieldsMatch(const QString& schedule, const QDate& day) {
  const QStringList f = schedule.split(' ');
  auto in = [](const QString& field, int value) {
    // Only "*" and comma lists are understood here, which covers every schedule this file builds.
    return field == "*" || field.split(',').contains(QString::number(value));
  };
  const bool dom = in(f[2], day.day());
  // QDate numbers Monday 1 to Sunday 7, and "% 7" turns Sunday into cron's 0.
  const bool dow = in(f[4], day.dayOfWeek() % 7);
  const bool days = (f[2] != "*" && f[4] != "*") ? (dom || dow) : (dom && dow);
  return days && in(f[3], day.month());
}

QByteArray ReadFile(const QString& name) {
  QFile file(name);
  // A file that can not be opened reads as empty, so the polling loops below simply keep waiting.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class TaskScheduler : public ::testing::Test {
 protected:
  // Members are built in their declared order, so the temp folder exists before the private
  // crontab uses its path; the clock lambda reads now at call time, letting a test move "now"
  // after construction.
  TaskScheduler() : crontab(folder.path()), scheduler(crontab.Settings()) {
    scheduler.SetClock([this] { return now; });
  }

  // Only the name and the trigger vary between tasks; creator, comment and program stay fixed.
  TScheduledTask Task(const QString& name, TTaskTrigger trigger) {
    TScheduledTask task;
    task.Name = name;
    task.Creator = "ann";
    task.Comment = "nightly export";
    task.ApplicationName = "/opt/exports/orders.sh";
    task.Trigger = trigger;
    return task;
  }

  // The line of the task in the private crontab file, as written.
  QString WrittenLine(const QString& name) {
    const TScheduledTask* task = scheduler.FindTask(name);
    // Placeholder texts instead of an empty result make a failing comparison show which lookup
    // went wrong.
    if (!task) return "<no task " + name + ">";
    const QList<QByteArray> lines = crontab.Read().split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
      if (lines[i].startsWith("# Tarvelo task id=" + task->Id.toLatin1() + " "))
        return QString::fromUtf8(lines[i + 1]);
    return "<missing>";
  }

  testsupport::TempFolder folder;
  testsupport::PrivateCrontab crontab;
  TTaskScheduler scheduler;
  QDateTime now = At(2026, 12, 13, 23, 0);
};

TEST_F(TaskScheduler, EachTriggerKindWritesItsCronLine) {
  TTaskTrigger once = Trigger(TTriggerKind::Once, QDate(2026, 12, 24), QTime(18, 5));
  TTaskTrigger daily = Trigger(TTriggerKind::Daily, QDate(2026, 12, 1));
  TTaskTrigger every3 = daily;
  every3.Interval = 3;
  TTaskTrigger dailyLater = Trigger(TTriggerKind::Daily, QDate(2027, 1, 4), QTime(7, 0));
  TTaskTrigger weekly = Trigger(TTriggerKind::Weekly, QDate(2026, 12, 13), QTime(9, 15));
  weekly.WeekDays = 2 | 8 | 1;  // Monday, Wednesday, Sunday
  TTaskTrigger fortnightly = weekly;
  fortnightly.Interval = 2;
  fortnightly.WeekDays = 32;  // Friday
  TTaskTrigger monthly = Trigger(TTriggerKind::MonthlyDate, QDate(2026, 12, 13), QTime(6, 0));
  monthly.MonthDays = 1 | (1 << 14) | (1 << 30);  // 1, 15, 31
  monthly.Months = 1 | 8 | 2048;                  // January, April, December
  TTaskTrigger everyMonth = monthly;
  everyMonth.Months = 0xFFF;
  TTaskTrigger firstMonday = Trigger(TTriggerKind::MonthlyDow, QDate(2026, 12, 13), QTime(8, 0));
  firstMonday.Week = 1;
  firstMonday.WeekDay = 2;
  firstMonday.Months = 0xFFF;
  TTaskTrigger lastFriday = firstMonday;
  lastFriday.Week = 5;
  lastFriday.WeekDay = 32;
  lastFriday.Months = 4 | 8;  // March, April
  TTaskTrigger thirdSunday = firstMonday;
  thirdSunday.Week = 3;
  thirdSunday.WeekDay = 1;
  TTaskTrigger boot = Trigger(TTriggerKind::AtSystemStart, QDate(2026, 12, 13));

  // The guard prefix sets t to today's day number: "date +%F" gives the local date, "date -u"
  // reads it as midnight UTC in epoch seconds, and dividing by 86400 counts the days; "%" is
  // written "\%" because cron treats a bare one as end of command.
  const QString today = "t=$(( $(date -u -d \"$(date +\\%F)\" +\\%s) / 86400 )); ";
  struct Case {
    const char* Name;
    TTaskTrigger Trigger;
    QString Start;  // the line up to its command's "{ "
    QString Description;
  };
  const Case cases[] = {
      {"once", once, "5 18 24 12 * [ \"$(date +\\%Y)\" = 2026 ] && ", "At 18:05 on 2026-12-24"},
      {"daily", daily, "30 2 * * * ", "At 02:30 every day, starting 2026-12-01"},
      {"every 3 days", every3,
       "30 2 * * * " + today + "[ $t -ge 20788 ] && [ $(( (t - 20788) \\% 3 )) -eq 0 ] && ",
       "At 02:30 every 3 days, starting 2026-12-01"},
      {"daily from January", dailyLater, "0 7 * * * " + today + "[ $t -ge 20822 ] && ",
       "At 07:00 every day, starting 2027-01-04"},
      {"weekly", weekly, "15 9 * * 0,1,3 ",
       "At 09:15 every Mon, Wed, Sun of every week, starting 2026-12-13"},
      // Weeks count from Monday 2026-12-07 (day 20794), the week of the start.
      {"fortnightly", fortnightly,
       "15 9 * * 5 " + today + "[ $t -ge 20800 ] && [ $(( (t - 20794) / 7 \\% 2 )) -eq 0 ] && ",
       "At 09:15 every Fri of every 2 weeks, starting 2026-12-13"},
      {"monthly", monthly, "0 6 1,15,31 1,4,12 * ",
       "At 06:00 on day 1, 15, 31 of Jan, Apr, Dec, starting 2026-12-13"},
      {"every month", everyMonth, "0 6 1,15,31 * * ",
       "At 06:00 on day 1, 15, 31 of every month, starting 2026-12-13"},
      {"first Monday", firstMonday,
       "0 8 * * 1 [ $(date +\\%-d) -ge 1 ] && [ $(date +\\%-d) -le 7 ] && ",
       "At 08:00 on the first Mon of every month, starting 2026-12-13"},
      {"third Sunday", thirdSunday,
       "0 8 * * 0 [ $(date +\\%-d) -ge 15 ] && [ $(date +\\%-d) -le 21 ] && ",
       "At 08:00 on the third Sun of every month, starting 2026-12-13"},
      {"last Friday", lastFriday, "0 8 * 3,4 5 [ $(date -d '7 days' +\\%-d) -le 7 ] && ",
       "At 08:00 on the last Fri of Mar, Apr, starting 2026-12-13"},
      {"at start", boot, "@reboot ", "Run at system startup"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TScheduledTask task = Task(c.Name, c.Trigger);
    scheduler.SaveTask(task);
    const QString line = WrittenLine(c.Name);
    // Only the line up to its command's "{ " is compared here; the full command is checked once
    // below.
    EXPECT_EQ(line.left(line.indexOf("{ ")), c.Start);
    EXPECT_EQ(c.Trigger.Description(), c.Description);
  }

  // One whole line: the run record, the program, its log, and for a one-time
  // task the removal of its own two lines.
  const QString tasks = crontab.Settings().TasksFolder;
  // The lookup by "DAILY" finds the task saved as "daily", so task names match without case.
  const TScheduledTask* daily1 = scheduler.FindTask("DAILY");
  ASSERT_NE(daily1, nullptr);
  const QString id = daily1->Id;
  // The command writes the start seconds and the shell's process id to "<id>.run", runs the
  // program in a subshell with its output appended to "<id>.log", then rewrites the run record
  // with the exit status as a third field.
  EXPECT_EQ(
      WrittenLine("daily"),
      "30 2 * * * { f='" + tasks + id +
          "'; s=$(date +\\%s); echo \"$s $$\" > \"$f.run\"; ( exec '/opt/exports/orders.sh' ) "
          ">> \"$f.log\" 2>&1; echo \"$s $$ $?\" > \"$f.run\"; }");
  const QString onceId = scheduler.FindTask("once")->Id;
  // A one-time task ends by piping the crontab listing through "grep -v -F <id>" and back into
  // crontab, dropping every line that holds its id: its marker and its command.
  EXPECT_TRUE(WrittenLine("once").endsWith(".run\"; '" + crontab.Command() + "' -l | grep -v -F " +
                                           onceId + " | '" + crontab.Command() + "' -; }"));
  EXPECT_EQ(scheduler.Tasks().size(), std::size(cases));
  // Tasks are listed in file order, so indexes 0, 6 and 10 are the once, monthly and last Friday
  // cases; equal triggers show that the marker stores every trigger field.
  EXPECT_EQ(scheduler.Tasks()[0].Trigger, once);  // read back from the marker
  EXPECT_EQ(scheduler.Tasks()[6].Trigger, monthly);
  EXPECT_EQ(scheduler.Tasks()[10].Trigger, lastFriday);
}

TEST_F(TaskScheduler, ForeignLinesSurviveByteForByte) {
  // The foreign text mixes a CRLF line end, an empty line, tabs and runs of blanks, a comment that
  // looks like a marker but has no id, and "%" inside a command.
  const QByteArray foreign =
      "# m h  dom mon dow   command\n"
      "MAILTO=\"ops@example.com\"\r\n"
      "\n"
      "*/5 * * * *\t/usr/local/bin/poll --quiet   # keep   spacing\n"
      "# Tarvelo task is not a marker without an id\n"
      "@daily  /usr/bin/backup \"%Y\\%m\"\n";
  crontab.Write(foreign);
  TScheduledTask a = Task("a", Trigger(TTriggerKind::Daily, QDate(2026, 12, 1)));
  TScheduledTask b = Task("b", Trigger(TTriggerKind::AtSystemStart, QDate(2026, 12, 1)));
  scheduler.SaveTask(a);
  scheduler.SaveTask(b);
  // New tasks are appended after the foreign text, which keeps its bytes.
  EXPECT_TRUE(crontab.Read().startsWith(foreign));

  // Replacing keeps the place and the id; disabling comments the line out.
  a.Trigger.StartTime = QTime(4, 45);
  a.Comment = "later";
  // With its id cleared the task is matched by name, and SaveTask writes the kept id back into a,
  // as the check further down shows.
  a.Id.clear();
  scheduler.SaveTask(a);
  // Disabling also finds the task by name without case.
  scheduler.SetEnabled("B", false);
  QList<QByteArray> lines = crontab.Read().split('\n');
  // Six foreign lines plus a marker and a command line for each of the two tasks give ten lines,
  // and the final line end leaves an empty eleventh piece.
  ASSERT_EQ(lines.size(), 11);
  EXPECT_TRUE(crontab.Read().startsWith(foreign));
  EXPECT_TRUE(lines[6].contains("comment=\"later\""));
  EXPECT_TRUE(lines[7].startsWith("45 4 * * * { "));
  // A disabled task's command line is commented out with "# ", so cron skips it while the marker
  // still keeps it a task.
  EXPECT_TRUE(lines[9].startsWith("# @reboot { ")) << lines[9].constData();
  ASSERT_EQ(scheduler.Tasks().size(), 2);
  EXPECT_EQ(scheduler.Tasks()[0].Id, a.Id);
  EXPECT_FALSE(scheduler.Tasks()[1].Enabled);
  EXPECT_EQ(scheduler.Status(scheduler.Tasks()[1]), TTaskStatus::Disabled);
  EXPECT_FALSE(scheduler.NextRunTime(scheduler.Tasks()[1]).isValid());
  scheduler.SetEnabled("b", true);
  EXPECT_TRUE(crontab.Read().split('\n')[9].startsWith("@reboot { "));

  // Foreign lines between tasks stay where they are.
  crontab.Write(crontab.Read() + "0 0 1 1 * /usr/bin/true\n");
  TScheduledTask c = Task("c", Trigger(TTriggerKind::Daily, QDate(2026, 12, 1)));
  scheduler.SaveTask(c);
  EXPECT_TRUE(scheduler.DeleteTask("a"));
  EXPECT_TRUE(scheduler.DeleteTask("b"));
  // Deleting an unknown name returns false and raises nothing.
  EXPECT_FALSE(scheduler.DeleteTask("no such task"));
  lines = crontab.Read().split('\n');
  EXPECT_EQ(lines[6], "0 0 1 1 * /usr/bin/true");
  EXPECT_TRUE(scheduler.DeleteTask("c"));
  EXPECT_EQ(crontab.Read(), foreign + "0 0 1 1 * /usr/bin/true\n");
}

// Cron needs a line end after the last line: a crontab without one gets it
// when a task is written, and is not rewritten when nothing changes.
TEST_F(TaskScheduler, LastLineGetsItsLineEnd) {
  crontab.Write("0 5 * * * /usr/bin/true");
  // Nothing was deleted, so the crontab is not rewritten and still lacks its line end.
  EXPECT_FALSE(scheduler.DeleteTask("none"));
  EXPECT_EQ(crontab.Read(), "0 5 * * * /usr/bin/true");
  TScheduledTask task = Task("t", Trigger(TTriggerKind::Daily, QDate(2026, 12, 1)));
  scheduler.SaveTask(task);
  EXPECT_TRUE(scheduler.DeleteTask("t"));
  EXPECT_EQ(crontab.Read(), "0 5 * * * /usr/bin/true\n");
}

TEST_F(TaskScheduler, RefusesWhatWouldBreakTheCrontab) {
  crontab.Write("MAILTO=\"\"\n");
  struct Case {
    QString Name, Comment, Parameters, Error;
  };
  const Case cases[] = {
      {"two\nlines", "", "", "The task name can not contain a line break."},
      {"ok", "one\r\ntwo", "", "The comment can not contain a line break."},
      {"ok", "", "a\nrm -rf ~", "The parameters text can not contain a line break."},
      {"  ", "", "", "Please enter the task name."},
  };
  for (const Case& c : cases) {
    TScheduledTask task = Task(c.Name, Trigger(TTriggerKind::Daily, QDate(2026, 12, 1)));
    task.Comment = c.Comment;
    task.Parameters = c.Parameters;
    EXPECT_EQ(FailureOf([&] { scheduler.SaveTask(task); }), c.Error);
  }
  TScheduledTask longOne = Task("long", Trigger(TTriggerKind::Daily, QDate(2026, 12, 1)));
  // 900 characters of parameters exceed the command length cron accepts and 400 fit; the message
  // starts with the fixed text before the figures.
  longOne.Parameters = QString(900, 'x');
  const QString tooLong = FailureOf([&] { scheduler.SaveTask(longOne); });
  EXPECT_TRUE(tooLong.startsWith("The task's command is too long for cron ("))
      << tooLong.toStdString();
  longOne.Parameters = QString(400, 'x');
  scheduler.SaveTask(longOne);  // fits
  EXPECT_TRUE(scheduler.DeleteTask("long"));
  TScheduledTask weekly = Task("w", Trigger(TTriggerKind::Weekly, QDate(2026, 12, 1)));
  // A weekly trigger with no week day and a monthly one with a day but no month are refused, and
  // the check at the end shows no refused save changed the crontab.
  EXPECT_EQ(FailureOf([&] { scheduler.SaveTask(weekly); }), "Please select at least one week day.");
  TScheduledTask monthly = Task("m", Trigger(TTriggerKind::MonthlyDate, QDate(2026, 12, 1)));
  monthly.Trigger.MonthDays = 1;
  EXPECT_EQ(FailureOf([&] { scheduler.SaveTask(monthly); }), "Please select at least one month.");
  EXPECT_EQ(crontab.Read(), "MAILTO=\"\"\n");
}

TEST_F(TaskScheduler, MissingCommandAndFailingCrontab) {
  TSchedulerSettings settings = crontab.Settings();
  // With a crontab command that does not exist the scheduler reports itself unavailable, its
  // message points to installing cron, and Refresh raises.
  settings.CrontabCommand = folder.file("no-such-crontab");
  TTaskScheduler missing(settings);
  EXPECT_FALSE(missing.IsAvailable());
  EXPECT_TRUE(missing.MissingCommandText().contains("sudo apt-get install cron"));
  EXPECT_NE(FailureOf([&] { missing.Refresh(); }), "<no exception>");
  EXPECT_TRUE(scheduler.IsAvailable());
  scheduler.Refresh();  // "no crontab for …": no tasks
  EXPECT_TRUE(scheduler.Tasks().isEmpty());

  // A crontab command that refuses the new table: its message, nothing changed.
  QFile refusing(folder.file("refusing"));
  ASSERT_TRUE(refusing.open(QIODevice::WriteOnly));
  refusing.write(
      "#!/bin/sh\n[ \"$1\" = -l ] && exit 0\necho \"errors in crontab file\" >&2\n"
      "exit 1\n");
  refusing.close();
  refusing.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  settings.CrontabCommand = refusing.fileName();
  TTaskScheduler refused(settings);
  TScheduledTask task = Task("t", Trigger(TTriggerKind::Daily, QDate(2026, 12, 1)));
  EXPECT_EQ(FailureOf([&] { refused.SaveTask(task); }), "errors in crontab file");
}

// A program whose name and arguments hold quotes, blanks, "$", "%" and a
// backslash before "%" runs with exactly those texts, both when started now and
// through the command cron would run from the written line.
TEST_F(TaskScheduler, QuotedTextsRunTheRightProgram) {
  // The folder, working directory and program names hold a single quote, double quotes, "$HOME",
  // "$(id)", backquotes, "$USER", "%" and "\%", all of which must arrive as literal text.
  const QString dir = folder.file("it's a \"$HOME\" 100% dir");
  ASSERT_TRUE(QDir().mkpath(dir));
  const QString work = folder.file("work dir $(id)");
  ASSERT_TRUE(QDir().mkpath(work));
  const QString program = dir + "/run `id` $USER 50\\%.sh";
  const QString output = folder.file("out.txt");
  QFile script(program);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  // The script waits at most 200 times 0.05 seconds for the go file so the test can see the task
  // running, appends its working folder and each argument in brackets to the output file, writes
  // one line to standard output and exits with 3.
  script.write(
      "#!/bin/sh\n"
      "# waits for the go file, so the test sees the task running\n"
      "i=0; while [ ! -f " +
      ShellQuote(folder.file("go")).toUtf8() +
      " ] && "
      "[ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n"
      "{ pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } >> " +
      ShellQuote(output).toUtf8() + "\necho 'to the log'\nexit 3\n");
  script.close();
  script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);

  TScheduledTask task =
      Task("Bob's \"nightly\" $HOME export", Trigger(TTriggerKind::Daily, QDate(2026, 12, 1)));
  task.ApplicationName = program;
  task.WorkingDirectory = work;
  // SplitParameters groups by double quotes and reads \" as a quote, but single quotes are plain
  // characters, so 'single' keeps them, "$(touch x)" becomes two literal words, "" gives an empty
  // argument and "%PATH%" stays as written.
  task.Parameters = "session=\"/data/my orders.uld\" 'single' $(touch x) a\\\"b 5%d \"\" %PATH%";
  scheduler.SaveTask(task);
  const TScheduledTask saved = *scheduler.FindTask(task.Name);
  EXPECT_EQ(saved.Name, task.Name);
  EXPECT_EQ(saved.Parameters, task.Parameters);
  EXPECT_EQ(saved.ApplicationName, program);
  // A task that never ran has no last run time.
  EXPECT_FALSE(scheduler.LastRunTime(saved).isValid());

  scheduler.RunNow(saved);
  QElapsedTimer timer;
  timer.start();
  // The polling loops stop after 10 and 20 seconds, so a run that never starts or never ends fails
  // the checks instead of hanging the test.
  while (scheduler.Status(saved) != TTaskStatus::Running && timer.elapsed() < 10000)
    QThread::msleep(20);
  EXPECT_EQ(scheduler.Status(saved), TTaskStatus::Running);
  QFile(folder.file("go")).open(QIODevice::WriteOnly);
  while (scheduler.Status(saved) == TTaskStatus::Running && timer.elapsed() < 20000)
    QThread::msleep(20);
  // The run record gets the exit status only after the program ended, so waiting for " 3" makes
  // sure the output and log are complete.
  while (!ReadFile(scheduler.RunRecordFile(saved)).trimmed().endsWith(" 3") &&
         timer.elapsed() < 20000)
    QThread::msleep(20);
  const QByteArray expected = work.toUtf8() +
                              "\n[session=/data/my orders.uld]\n['single']\n[$(touch]\n[x)]\n"
                              "[a\"b]\n[5%d]\n[]\n[%PATH%]\n";
  EXPECT_EQ(ReadFile(output).toStdString(), expected.toStdString());
  // The program's standard output reached the task's log through the command's append redirection.
  EXPECT_EQ(ReadFile(scheduler.LogFile(saved)), "to the log\n");
  EXPECT_EQ(scheduler.Status(saved), TTaskStatus::Ready);
  const QDateTime last = scheduler.LastRunTime(saved);
  EXPECT_LE(qAbs(last.secsTo(QDateTime::currentDateTime())), 60);
  // The "$(touch x)" argument was passed on as text and never run in the working directory.
  EXPECT_FALSE(QFile::exists(work + "/x"));

  // The command of the written line, as cron hands it to the shell.
  QFile::remove(output);
  QProcess sh;
  // Five fields come before the command in a schedule line; CronCommand turns "\%" back into "%"
  // as cron would before the shell sees the text.
  sh.start("/bin/sh", {"-c", CronCommand(WrittenLine(task.Name), 5)});
  ASSERT_TRUE(sh.waitForFinished(20000));
  EXPECT_EQ(ReadFile(output).toStdString(), expected.toStdString())
      << sh.readAllStandardError().toStdString() << WrittenLine(task.Name).toStdString();
}

// A one-time task's line, run as cron runs it, starts the program and then
// removes the task's two lines; the other lines stay.
TEST_F(TaskScheduler, OneTimeTaskRemovesItselfAfterItRan) {
  const QByteArray foreign = "# mine\n0 1 * * * /usr/bin/true\n";
  crontab.Write(foreign);
  now = QDateTime::currentDateTime();
  TScheduledTask task = Task("once", Trigger(TTriggerKind::Once, now.date(), QTime(23, 59)));
  task.ApplicationName = "/bin/sh";
  task.Parameters = "-c \"echo ran > " + folder.file("ran.txt") + "\"";
  scheduler.SaveTask(task);
  // The expected status depends on the wall clock: before 23:59 today the task is still to run,
  // afterwards it has none left.
  EXPECT_EQ(scheduler.Status(*scheduler.FindTask("once")),
            now.time() < QTime(23, 59) ? TTaskStatus::Ready : TTaskStatus::NoMoreRuns);
  QProcess sh;
  // Running the line's command runs the program and then its self-removal, which leaves only the
  // foreign text in the crontab.
  sh.start("/bin/sh", {"-c", CronCommand(WrittenLine("once"), 5)});
  ASSERT_TRUE(sh.waitForFinished(20000));
  EXPECT_EQ(ReadFile(folder.file("ran.txt")), "ran\n");
  EXPECT_EQ(crontab.Read(), foreign);

  // Past its day a one-time task has no more runs.
  TScheduledTask past = Task("past", Trigger(TTriggerKind::Once, QDate(2020, 5, 1)));
  // A one-time date in the past gives status NoMoreRuns and no next run time.
  scheduler.SaveTask(past);
  EXPECT_EQ(scheduler.Status(*scheduler.FindTask("past")), TTaskStatus::NoMoreRuns);
  EXPECT_FALSE(scheduler.NextRunTime(*scheduler.FindTask("past")).isValid());
}

TEST(TaskTrigger, NextRunAcrossMonthAndYearEnds) {
  TTaskTrigger daily = Trigger(TTriggerKind::Daily, QDate(2026, 12, 1));
  TTaskTrigger every3 = daily;
  every3.Interval = 3;  // Dec 1, 4, … 28, 31, Jan 3
  TTaskTrigger weekly2 = Trigger(TTriggerKind::Weekly, QDate(2026, 12, 16), QTime(9, 0));
  weekly2.Interval = 2;
  weekly2.WeekDays = 2 | 32;  // Monday, Friday; weeks of Dec 14, Dec 28, Jan 11
  TTaskTrigger day31 = Trigger(TTriggerKind::MonthlyDate, QDate(2026, 1, 1), QTime(6, 0));
  day31.MonthDays = 1 << 30;
  day31.Months = 0xFFF;
  TTaskTrigger feb29 = day31;
  feb29.MonthDays = 1 << 28;
  feb29.Months = 2;
  TTaskTrigger lastFriday = Trigger(TTriggerKind::MonthlyDow, QDate(2026, 1, 1), QTime(8, 0));
  lastFriday.Week = 5;
  lastFriday.WeekDay = 32;
  lastFriday.Months = 0xFFF;
  TTaskTrigger firstMonday = lastFriday;
  firstMonday.Week = 1;
  firstMonday.WeekDay = 2;
  TTaskTrigger once = Trigger(TTriggerKind::Once, QDate(2027, 1, 1), QTime(0, 0));
  struct Case {
    const char* Name;
    TTaskTrigger Trigger;
    QDateTime After, Expected;
  };
  // The time given is excluded, so "after 02:30" on Dec 31 gives Jan 1; every 3 days from Dec 1
  // reaches Dec 31 (30 days on) and Mar 1 2027 (90 days on); weeks of Dec 21 and Jan 4 are
  // skipped; day 31 passes over February, and Feb 29 waits for the leap year 2028.
  const Case cases[] = {
      {"daily, later today", daily, At(2026, 12, 31, 1, 0), At(2026, 12, 31, 2, 30)},
      {"daily, year end", daily, At(2026, 12, 31, 2, 30), At(2027, 1, 1, 2, 30)},
      {"daily, before the start", daily, At(2026, 6, 1), At(2026, 12, 1, 2, 30)},
      {"every 3 days, month end", every3, At(2026, 12, 29), At(2026, 12, 31, 2, 30)},
      {"every 3 days, year end", every3, At(2026, 12, 31, 3, 0), At(2027, 1, 3, 2, 30)},
      {"every 3 days, February", every3, At(2027, 2, 27, 12, 0), At(2027, 3, 1, 2, 30)},
      {"every 2 weeks, first week", weekly2, At(2026, 12, 16), At(2026, 12, 18, 9, 0)},
      {"every 2 weeks, skips a week", weekly2, At(2026, 12, 19), At(2026, 12, 28, 9, 0)},
      {"every 2 weeks, year end", weekly2, At(2027, 1, 2), At(2027, 1, 11, 9, 0)},
      {"day 31, short months", day31, At(2027, 1, 31, 7, 0), At(2027, 3, 31, 6, 0)},
      {"February 29", feb29, At(2027, 1, 1), At(2028, 2, 29, 6, 0)},
      {"last Friday, year end", lastFriday, At(2026, 12, 26), At(2027, 1, 29, 8, 0)},
      {"last Friday, five Fridays", lastFriday, At(2027, 4, 1), At(2027, 4, 30, 8, 0)},
      {"first Monday", firstMonday, At(2026, 12, 8), At(2027, 1, 4, 8, 0)},
      {"once, to come", once, At(2026, 12, 31, 23, 59), At(2027, 1, 1, 0, 0)},
      {"once, past", once, At(2027, 1, 1, 0, 0), QDateTime()},
      {"at system start", Trigger(TTriggerKind::AtSystemStart, QDate(2026, 1, 1)), At(2026, 1, 1),
       QDateTime()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Trigger.NextRun(c.After), c.Expected);
  }
}

// The guard and the day fields of the written line, run by the shell for each
// day from mid December to mid February under a "date" that tells that day,
// pick exactly the days the trigger's own computation picks.
TEST(TaskTrigger, CronLinePicksTheSameDaysAsNextRun) {
  testsupport::TempFolder folder;
  QFile fakeDate(folder.file("date"));
  ASSERT_TRUE(fakeDate.open(QIODevice::WriteOnly));
  // The fake date hands "-u" calls to the real one, applies "-d X" as an offset from FAKE_NOW, and
  // otherwise formats FAKE_NOW itself; PATH puts its folder first, so the guard's "date" finds it.
  fakeDate.write(
      "#!/bin/sh\n"
      "# GNU date with 'now' at $FAKE_NOW\n"
      "if [ \"$1\" = -u ]; then exec /bin/date \"$@\"; fi\n"
      "if [ \"$1\" = -d ]; then d=$2; shift 2; "
      "exec /bin/date -d \"$FAKE_NOW $d\" \"$@\"; fi\n"
      "exec /bin/date -d \"$FAKE_NOW\" \"$@\"\n");
  fakeDate.close();
  fakeDate.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);

  // Every 3 days starts after the reference day Dec 15 and the monthly trigger starts on Jan 10,
  // so their guards must also hold back days before the start.
  TTaskTrigger every3 = Trigger(TTriggerKind::Daily, QDate(2026, 12, 20));
  every3.Interval = 3;
  TTaskTrigger every2Weeks = Trigger(TTriggerKind::Weekly, QDate(2026, 12, 23));
  every2Weeks.Interval = 2;
  every2Weeks.WeekDays = 1 | 8;  // Sunday, Wednesday
  TTaskTrigger lastSunday = Trigger(TTriggerKind::MonthlyDow, QDate(2026, 11, 1));
  lastSunday.Week = 5;
  lastSunday.WeekDay = 1;
  lastSunday.Months = 0xFFF;
  TTaskTrigger secondTuesday = lastSunday;
  secondTuesday.Week = 2;
  secondTuesday.WeekDay = 4;
  TTaskTrigger monthlyLater = Trigger(TTriggerKind::MonthlyDate, QDate(2027, 1, 10));
  monthlyLater.MonthDays = 1 | (1 << 14);
  monthlyLater.Months = 0xFFF;
  const QDate today(2026, 12, 15);
  for (const TTaskTrigger& trigger :
       {every3, every2Weeks, lastSunday, secondTuesday, monthlyLater}) {
    SCOPED_TRACE(trigger.Description().toStdString());
    const QString schedule = trigger.CronSchedule();
    // The guard goes through CronEscape and back through CronCommand just as a written line would;
    // "echo run" stands for the program, so "run" on standard output means the guard let the day
    // through.
    const QString guard =
        CronCommand(schedule + ' ' + CronEscape(trigger.CronGuard(today)) + "echo run", 5);
    QStringList expected, ran;
    for (QDate day = today; day <= QDate(2027, 2, 12); day = day.addDays(1)) {
      if (trigger.Matches(day)) expected << day.toString(Qt::ISODate);
      // Days that cron's own fields do not pick are skipped, since cron would not start the line
      // on them at all.
      if (!CronFieldsMatch(schedule, day)) continue;
      QProcess sh;
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert("PATH", folder.path() + ":" + env.value("PATH"));
      env.insert("FAKE_NOW", day.toString(Qt::ISODate) + " 02:30");
      sh.setProcessEnvironment(env);
      sh.start("/bin/sh", {"-c", guard});
      ASSERT_TRUE(sh.waitForFinished(10000));
      if (sh.readAllStandardOutput() == "run\n") ran << day.toString(Qt::ISODate);
    }
    // Each trigger must match at least one day in the range, so a guard that never passes can not
    // agree by matching nothing.
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(ran, expected);
  }
}

TEST(TaskParameters, SplitAndAppend) {
  // Blanks separate arguments, double quotes group them, \" is a literal quote, and "" gives an
  // empty argument.
  EXPECT_EQ(SplitParameters(" a  \"b c\" d\\\"e \"\" "), QStringList({"a", "b c", "d\"e", ""}));
  // AppendParameter quotes a value that holds a blank and adds a plain one as it is, separated by
  // one blank, and the result splits back into the same arguments.
  EXPECT_EQ(AppendParameter("", "My task"), "\"My task\"");
  EXPECT_EQ(AppendParameter("session=x.uld", "nightly"), "session=x.uld nightly");
  EXPECT_EQ(SplitParameters(AppendParameter("a", "say \"hi\" now")),
            QStringList({"a", "say \"hi\" now"}));
  // StatusText turns the numeric status codes checked here into the names shown in the task list.
  EXPECT_EQ(StatusText(0), "Ready");
  EXPECT_EQ(StatusText(9), "Disabled");
  EXPECT_EQ(StatusText(12), "Running");
}

}  // namespace
