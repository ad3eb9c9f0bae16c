#pragma once
// The generic session: the file it was last saved to or loaded from, its file
// setting (recent-files list, dialog filter, default extension, section) and
// the recent-files list of its kind. Saving over an existing file first copies
// it to name + ".bak"; saving and loading put the file first in the recent list.
#include <QString>
#include <memory>

#include "base/object.h"
#include "engine/session/recent_file_list.h"
#include "engine/session/session_file_setting.h"

class TTaskSession : public TObject {
 public:
  static inline const QString kDefaultSection = QStringLiteral("Convert");

  // Remembers the name, backs up an existing file, adds the name to the recent list.
  virtual void SaveToFile(const QString& fileName);
  // Remembers the name and adds it to the recent list.
  virtual void LoadFromFile(const QString& fileName);
  virtual bool SameAs(const TTaskSession& other) const = 0;
  // Writes the session into the file, without backup and recent-list entry.
  virtual void DumpToFile(const QString& fileName) = 0;
  virtual bool IsBlank() const = 0;
  // A new, empty session of the same convert type.
  virtual std::unique_ptr<TTaskSession> NewOfSameType() const = 0;
  // The text shown for a session without a file.
  virtual QString GetDefaultName() const = 0;

  void SetFileSetting(const TSessionFileSetting& setting);
  // True without a file name; otherwise whether a fresh session loaded from the
  // file differs from this one.
  bool IsChanged() const;
  // The file name, or GetDefaultName without one.
  QString GetDescription() const;

  const QString& GetFileName() const { return FFileName; }
  const QString& GetFilter() const { return FFilter; }
  const QString& GetDefaultExt() const { return FDefaultExt; }
  // The section of the session's keys; "Convert" when the setting names none.
  QString GetSection() const { return FSection.isEmpty() ? kDefaultSection : FSection; }
  TRecentFileList& RecentList() { return FRecentList; }

 protected:
  TRecentFileList FRecentList;
  QString FFilter;
  QString FDefaultExt;
  QString FSection;
  QString FFileName;
};
