/*
 * Tracks the session's file name and recent list, and backs up an existing file when saving. It
 * detects changes by loading the saved file into a fresh session of the same type and comparing
 * the two.
 */
#include "engine/session/task_session.h"

#include <QFile>

#include "logging/log.h"
#include "logging/logger.h"

void TTaskSession::SaveToFile(const QString& fileName) {
  FFileName = fileName;
  if (QFile::exists(FFileName)) {
    const QString backup = FFileName + QStringLiteral(".bak");
    // An old backup is removed first because QFile::copy does not overwrite. A failed copy is only
    // logged, and the save goes on.
    QFile::remove(backup);
    if (!QFile::copy(FFileName, backup))
      TLog::GetLogger().Debug(QStringLiteral("Cannot back up session file ") + FFileName);
  }
  FRecentList.Add(FFileName);
}

void TTaskSession::LoadFromFile(const QString& fileName) {
  FFileName = fileName;
  FRecentList.Add(FFileName);
}

void TTaskSession::SetFileSetting(const TSessionFileSetting& setting) {
  FRecentList.SetListName(setting.ListName);
  FFilter = setting.Filter;
  FDefaultExt = setting.DefaultExt;
  FSection = setting.Section;
}

bool TTaskSession::IsChanged() const {
  if (FFileName.isEmpty()) return true;
  std::unique_ptr<TTaskSession> saved = NewOfSameType();
  // The comparison reads the file from disk each time IsChanged is called.
  saved->LoadFromFile(FFileName);
  return !SameAs(*saved);
}

QString TTaskSession::GetDescription() const {
  return FFileName.isEmpty() ? GetDefaultName() : FFileName;
}
