#include "batch/session_file_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString SessionDocumentsFolder() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                         QStringLiteral("/Tarvelo");
  QDir().mkpath(folder);
  return folder;
}

QString CompleteSessionFileName(const QString& typed, const QString& defaultExt) {
  QString name = typed.trimmed();
  if (name.isEmpty()) throw ESessionFileName(QStringLiteral("Please choose/enter Sessoin file."));
  const bool bare = !name.contains(QLatin1Char('/')) && !name.contains(QDir::separator());
  if (bare) {
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    name = SessionDocumentsFolder() + QLatin1Char('/') + name;
  }
  if (QFileInfo(name).suffix().isEmpty() && !defaultExt.isEmpty())
    name += QLatin1Char('.') + defaultExt;
  if (!QFileInfo::exists(name)) {
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write("\n") != 1) {
      const QString reason = file.errorString();
      file.close();
      QFile::remove(name);
      throw ESessionFileName(QStringLiteral("Can not create Session file \"") + name +
                             QStringLiteral("\": ") + reason +
                             QStringLiteral(", please select another file."));
    }
  }
  return name;
}
