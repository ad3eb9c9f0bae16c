/*
 * Supplies the version from a build-time macro, the build text from the compiler's date and time
 * macros, and the help folder; both openers pass a path to OpenDocumentOrSay, which reports any
 * failure.
 */
#include "ui/periphery/program_info.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

#include "base/exception.h"
#include "ui/framework/user_dialogs.h"
#include "ui/main/user_dialogs.h"

namespace ProgramInfo {

QString Version() {
  return QStringLiteral(TARVELO_VERSION);
}

QString BuildText() {
  return QStringLiteral(__DATE__ " " __TIME__);
}

QString HelpFolder() {
  // Beside the program in a build tree; under share/ in an installation.
  const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/help/");
  const QString installed =
      QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tarvelo/help/");
  // The installed folder is used only when none exists beside the executable and the installed one
  // does; its path is made canonical, so "bin/../share" is resolved.
  if (!QFileInfo::exists(beside) && QFileInfo::exists(installed))
    return QFileInfo(installed).canonicalFilePath() + QLatin1Char('/');
  return beside;
}

void OpenHelpTopic(const QString& topic) {
  QString relative = topic;
  while (relative.startsWith(QLatin1Char('/'))) relative.remove(0, 1);
  OpenDocumentOrSay(HelpFolder() + relative);
}

void OpenLocalFile(const QString& fileName) {
  OpenDocumentOrSay(fileName);
}

}  // namespace ProgramInfo
