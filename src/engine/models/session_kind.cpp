/*
 * Lowercases the whole file and returns the first kind from its fixed list whose bracketed
 * lowercase name appears anywhere in the text.
 */
#include "engine/models/session_kind.h"

#include "base/text_file.h"

QString GetSessionKind(const QString& fileName) {
  const QString text = ReadWholeTextFile(fileName).toLower();
  static const char* const kKinds[] = {"Load", "Unload", "Import", "Export", "Convert"};
  for (const char* kind : kKinds) {
    const QString name = QString::fromLatin1(kind);
    if (text.contains(QLatin1Char('[') + name.toLower() + QLatin1Char(']'))) return name;
  }
  return {};
}
