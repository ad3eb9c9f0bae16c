#pragma once
// A most-recently-used list of file paths kept in the program's settings
// (QSettings, organization "Corvanta", application "Tarvelo") as an array under
// the list's name ("TableSessions"): at most 10 paths, most recent first.
// Adding a path moves it to the front. Every operation reads and writes the
// settings at once, so several lists and processes see each other's changes.
#include <QString>
#include <QStringList>

class TRecentFileList {
 public:
  static constexpr int kMaxCount = 10;

  explicit TRecentFileList(const QString& listName = QString()) : FListName(listName) {}

  const QString& ListName() const { return FListName; }
  void SetListName(const QString& listName) { FListName = listName; }

  QStringList Items() const;
  // Puts the path first (removing an older entry of it) and keeps at most 10.
  void Add(const QString& fileName);
  void Remove(const QString& fileName);

 private:
  void Store(const QStringList& items) const;

  QString FListName;
};
