#pragma once
// A crontab of the tests' own: a crontab command (a shell script) that lists
// and installs a private file the way "crontab -l" and "crontab -" treat the
// user's crontab ("no crontab for …" and exit status 1 while there is none), so
// no test ever reads or changes the real user's crontab.
#include <QByteArray>
#include <QString>

#include "batch/task_scheduler.h"

namespace testsupport {

class PrivateCrontab {
 public:
  // The script and the file live in the folder; the tasks' run files in
  // folder + "/tasks/".
  explicit PrivateCrontab(const QString& folder);

  QString Command() const { return FCommand; }
  QString File() const { return FFile; }
  bool Exists() const;
  QByteArray Read() const;
  void Write(const QByteArray& text) const;
  TSchedulerSettings Settings() const;
  // Makes it the program's crontab command: config.ini of the data folder,
  // section "Scheduler", key "Crontab".
  void InstallAsSetting() const;

 private:
  QString FCommand;
  QString FFile;
  QString FTasksFolder;
};

}  // namespace testsupport
