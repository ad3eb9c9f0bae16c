/*
 * Classifies kind texts by the "Set" marker, names their items for messages, and reads an old
 * session file's destination kind.
 */
#include "engine/models/convert_kinds.h"

#include "base/my_ini_file.h"

bool IsSetKind(const QString& kind) {
  // The test is letter-case sensitive and matches "Set" anywhere in the text, not only at its end.
  return kind.contains(QStringLiteral("Set"));
}

QString GetItemKind(const QString& setKind) {
  const qsizetype at = setKind.indexOf(QStringLiteral("Set"));
  // The cut is at the first "Set": "MongoCollectionSet" gives "MongoCollection".
  return at < 0 ? setKind : setKind.left(at);
}

QString GetItemsWord(const QString& setKind) {
  if (setKind == QStringLiteral("TableSet")) return QStringLiteral("tables");
  if (setKind == QStringLiteral("MongoCollectionSet")) return QStringLiteral("collections");
  // Every other kind, whether a set or not, gets "files".
  return QStringLiteral("files");
}

QString GetLegacyDestType(const QString& fileName) {
  const TMyIniFile ini(fileName);
  const QString section = QStringLiteral("Unload");
  QString result = ini.ReadString(section, QStringLiteral("DestType"), QString());
  // A DestType of "SelectFile" defers to FileType, just as an empty one does.
  if (result.isEmpty() || result == QStringLiteral("SelectFile"))
    result = ini.ReadString(section, QStringLiteral("FileType"), QString());
  if (result.compare(QStringLiteral("CSV"), Qt::CaseInsensitive) == 0)
    result = QStringLiteral("Txt");
  return result;
}
