/*
 * Completes a typed session file name into the path it is saved to. A bare name goes into a folder
 * under the user's documents, a default extension is added, and the folder of a file that does not
 * exist yet is checked for creating it, with each failure raised as ESessionFileName.
 */
#include "batch/session_file_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "base/text_file.h"

QString SessionDocumentsFolder() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                         QStringLiteral("/Tarvelo");
  QDir().mkpath(folder);
  return folder;
}

QString CompleteSessionFileName(const QString& typed, const QString& defaultExt) {
  QString name = typed.trimmed();
  if (name.isEmpty()) throw ESessionFileName(QStringLiteral("Please choose/enter session file."));
  // Either '/' or the native separator counts as a folder part, so "a b" becomes documents/…/a_b
  // while "x/a b" keeps its blank.
  const bool bare = !name.contains(QLatin1Char('/')) && !name.contains(QDir::separator());
  if (bare) {
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    name = SessionDocumentsFolder() + QLatin1Char('/') + name;
  }
  if (QFileInfo(name).suffix().isEmpty() && !defaultExt.isEmpty())
    name += QLatin1Char('.') + defaultExt;
  if (!QFileInfo::exists(name)) {
    try {
      CheckFileCanBeCreated(name);
    } catch (const std::exception& error) {
      throw ESessionFileName(QStringLiteral("Can not create Session file \"") + name +
                             QStringLiteral("\": ") + ExceptionMessage(error) +
                             QStringLiteral(", please select another file."));
    }
  }
  return name;
}
