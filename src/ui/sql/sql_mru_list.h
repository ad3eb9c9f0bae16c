#pragma once
// TSqlMruList: the recently used SQL files, most recent first, at most 10, in
// the settings list "SqlFileList" (the layout of the recent-session lists).
// The list is only recorded.
#include <QString>
#include <QStringList>

#include "engine/session/recent_file_list.h"

class TSqlMruList {
 public:
  TSqlMruList() : FList(QStringLiteral("SqlFileList")) {}
  // Puts the path at the front (moving it there when already listed).
  void AddFile(const QString& path) { FList.Add(path); }
  QStringList Files() const { return FList.Items(); }

 private:
  TRecentFileList FList;
};
