/*
 * Keeps the last accepted target folder in QSettings: reading checks that it still exists and
 * appends a slash, and writing stores an absolute path.
 */
#include "ui/pages/target_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "base/app_folders.h"

namespace {
const QString kLastTargetFolder = QStringLiteral("LastTargetFolder");
}  // namespace

QString LastTargetFolder() {
  const QSettings settings(kSettingsOrganization, kSettingsApplication);
  const QString folder = settings.value(kLastTargetFolder).toString();
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return QString();
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

void RememberTargetFolder(const QString& folder) {
  if (folder.isEmpty()) return;
  QSettings settings(kSettingsOrganization, kSettingsApplication);
  // cleanPath drops "." and ".." parts and any trailing slash, so "/a/b/../c/" is stored as
  // "/a/c"; LastTargetFolder adds the slash back when reading.
  settings.setValue(kLastTargetFolder, QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
}
