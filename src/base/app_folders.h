#pragma once
// The program's folders:
// - the data folder: QStandardPaths::GenericDataLocation + "/" + name + "/"
//   (~/.local/share/Tarvelo/ for the name "Tarvelo"); config.ini and the
//   recent-run dumps use "Tarvelo", the exception log the executable's name;
// - the user's documents folder (QStandardPaths::DocumentsLocation) and its
//   subfolder "Tarvelo" for rejected-rows files and session files saved without
//   a folder.
// Folders are created on demand; one that cannot be created raises
// "Cannot create " + the path (with its trailing "/") between double quotes.
#include <QString>

inline const QString kAppFolderName = QStringLiteral("Tarvelo");
// The program's user settings (QSettings): organization and application name.
inline const QString kSettingsOrganization = QStringLiteral("Corvanta");
inline const QString kSettingsApplication = QStringLiteral("Tarvelo");

QString GetAppDataFolder(const QString& name);
QString GetConfigIniFileName();    // GetAppDataFolder("Tarvelo") + "config.ini"
QString GetUserDocumentsFolder();  // the documents folder + "/", not created
QString GetDocumentsAppFolder();   // the documents folder + "/Tarvelo/", created

namespace detail {
// Returns folder with one trailing "/", creating it (and its parents) when missing.
QString ForceAppFolder(const QString& folder);
}  // namespace detail
