/*
 * Keeps a capped list of recent file paths in user-scope native settings. The list is re-read
 * before every change and rewritten as a whole array. An empty list name makes Items return
 * nothing and makes Add and Remove do nothing.
 */
#include "engine/session/recent_file_list.h"

#include <QSettings>

#include "base/app_folders.h"

namespace {

const QString kFileKey = QStringLiteral("File");

}  // namespace

QStringList TRecentFileList::Items() const {
  QStringList items;
  if (FListName.isEmpty()) return items;
  QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kSettingsOrganization,
                     kSettingsApplication);
  const int size = settings.beginReadArray(FListName);
  for (int i = 0; i < size && items.size() < kMaxCount; ++i) {
    settings.setArrayIndex(i);
    const QString item = settings.value(kFileKey).toString();
    // Empty and repeated entries are skipped while reading, and reading stops once kMaxCount paths
    // have been collected.
    if (!item.isEmpty() && !items.contains(item)) items.append(item);
  }
  settings.endArray();
  return items;
}

void TRecentFileList::Store(const QStringList& items) const {
  QSettings settings(QSettings::NativeFormat, QSettings::UserScope, kSettingsOrganization,
                     kSettingsApplication);
  // The old array is removed first, so entries beyond the new size do not linger in the settings.
  settings.remove(FListName);
  settings.beginWriteArray(FListName, int(items.size()));
  for (int i = 0; i < items.size(); ++i) {
    settings.setArrayIndex(i);
    settings.setValue(kFileKey, items.at(i));
  }
  settings.endArray();
  settings.sync();
}

void TRecentFileList::Add(const QString& fileName) {
  if (FListName.isEmpty() || fileName.isEmpty()) return;
  QStringList items = Items();
  items.removeAll(fileName);
  items.prepend(fileName);
  while (items.size() > kMaxCount) items.removeLast();
  Store(items);
}

void TRecentFileList::Remove(const QString& fileName) {
  if (FListName.isEmpty()) return;
  QStringList items = Items();
  // The settings are rewritten only when the path was actually in the list.
  if (items.removeAll(fileName) > 0) Store(items);
}
