/*
 * Builds the program's folder paths from Qt standard locations, each ending in exactly one slash.
 * The data folder and the documents app folder are created, parents included, on each request when
 * missing; a folder that is neither present nor creatable raises an exception naming the path.
 */
#include "base/app_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "base/exception.h"

namespace {

QString WithSlash(const QString& folder) {
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

}  // namespace

QString detail::ForceAppFolder(const QString& folder) {
  const QString result = WithSlash(folder);
  // An existing folder is never passed to mkpath; only a missing one whose creation fails raises.
  if (!QFileInfo(result).isDir() && !QDir().mkpath(result))
    throw Exception(QStringLiteral("Cannot create \"") + result + QStringLiteral("\""));
  return result;
}

QString GetAppDataFolder(const QString& name) {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return detail::ForceAppFolder(WithSlash(base) + name);
}

QString GetConfigIniFileName() {
  return GetAppDataFolder(kAppFolderName) + QStringLiteral("config.ini");
}

QString GetUserDocumentsFolder() {
  return WithSlash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString GetDocumentsAppFolder() {
  return detail::ForceAppFolder(GetUserDocumentsFolder() + kAppFolderName);
}
