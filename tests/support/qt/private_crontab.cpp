/*
 * Emulates the crontab command with a generated shell script that works on a private file, so
 * scheduler code under test calls it like the real one. Settings and InstallAsSetting point the
 * program at the script. Read, Write and Exists let tests seed or inspect the file directly.
 */
#include "private_crontab.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>

#include "base/app_folders.h"
#include "batch/scheduled_task.h"

namespace testsupport {

PrivateCrontab::PrivateCrontab(const QString& folder)
    : FCommand(folder + "/crontab"),
      FFile(folder + "/crontab.txt"),
      FTasksFolder(folder + "/tasks/") {
  const QByteArray file = ShellQuote(FFile).toUtf8();
  QFile script(FCommand);
  if (!script.open(QIODevice::WriteOnly)) ADD_FAILURE_AT(__FILE__, __LINE__);
  // The script writes to f.new and then renames it over the crontab, so a failed cat leaves the
  // previous crontab untouched.
  script.write(
      "#!/bin/sh\n"
      "f=" +
      file +
      "\n"
      "case \"$1\" in\n"
      "  -l) if [ -f \"$f\" ]; then cat \"$f\"; else\n"
      "        echo \"no crontab for $(id -un)\" >&2; exit 1; fi ;;\n"
      "  -) cat > \"$f.new\" && mv \"$f.new\" \"$f\" ;;\n"
      "  *) echo \"usage: crontab -l | -\" >&2; exit 2 ;;\n"
      "esac\n");
  script.close();
  // Only the owner may read, write and execute it, which is enough for the scheduler to run it as
  // a program.
  script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

bool PrivateCrontab::Exists() const {
  return QFile::exists(FFile);
}

QByteArray PrivateCrontab::Read() const {
  QFile file(FFile);
  // A missing file reads as empty; Exists tells that apart from an empty crontab.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void PrivateCrontab::Write(const QByteArray& text) const {
  QFile file(FFile);
  if (!file.open(QIODevice::WriteOnly)) ADD_FAILURE_AT(__FILE__, __LINE__);
  file.write(text);
}

TSchedulerSettings PrivateCrontab::Settings() const {
  TSchedulerSettings settings;
  settings.CrontabCommand = FCommand;
  settings.TasksFolder = FTasksFolder;
  return settings;
}

void PrivateCrontab::InstallAsSetting() const {
  QSettings ini(GetConfigIniFileName(), QSettings::IniFormat);
  ini.setValue("Scheduler/Crontab", FCommand);
}

}  // namespace testsupport
