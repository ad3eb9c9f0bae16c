#pragma once
// TScheduledTask: one task of the user's crontab as the task windows show and
// edit it: its name, creator and comment, the program it starts with its
// parameters and working directory, its one trigger and whether it is enabled.
//
// In the crontab a task is two lines: a marker comment that carries every field
// ("# Tarvelo task id=… name=\"…\" …"), then its cron line, commented out ("# ")
// while the task is disabled. The cron line is made from the fields: the
// trigger's five time fields, its guard, and a command that records the run
// (start time and process number in the task's run record, the exit status when
// it ends), starts the program with every text quoted for the shell, and sends
// the program's output to the task's log. A one-time task removes its two lines
// after it ran. No text may contain a line break (it would end the comment).
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "batch/task_trigger.h"

class TScheduledTask {
 public:
  QString Id;  // 16 hex digits, unique in the crontab; also names the run files
  QString Name;
  QString Creator;
  QString Comment;
  QString ApplicationName;  // the program to start
  QString Parameters;       // as typed: blanks separate, double quotes group
  QString WorkingDirectory;
  TTaskTrigger Trigger;
  bool Enabled = true;

  // Raises Exception for an empty name or a text with a line break
  // ("The task name can not contain a line break." and the like), or a trigger
  // that cannot run.
  void Validate() const;

  // The marker comment line.
  QString MarkerLine() const;
  // Reads a marker line; false when the line is no task marker.
  static bool ParseMarker(const QString& line, TScheduledTask& task);
  static bool IsMarker(const QString& line);
};

// Shell texts: a single-quoted word ("%" outside the quotes, so cron's "\%"
// escape works), and the words of a parameter text.
QString ShellQuote(const QString& text);
// Splits at blanks; double quotes group blanks into a word and are dropped; \"
// is a quote inside a word.
QStringList SplitParameters(const QString& parameters);
// A parameter text that adds one word (quoted when it has blanks or quotes).
QString AppendParameter(const QString& parameters, const QString& word);
// Escapes cron's "%" (which would end the command) as "\%".
QString CronEscape(const QString& command);
