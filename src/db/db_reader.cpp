/*
 * Builds the display text of a database row source and the path of its rejected-rows file, turning
 * the table name into a file name part.
 */
#include "db/db_reader.h"

#include "base/app_folders.h"

QString TDBReader::GetSourceText() const {
  if (FSourceKind != QLatin1String("Table")) return QStringLiteral("From Query: ") + FSql;
  if (FSchema.isEmpty()) return QStringLiteral("From Table: ") + FTableName;
  return QStringLiteral("From Table: ") + FSchema + QLatin1Char('.') + FTableName;
}

QString BadFileStem(const QString& tableName) {
  QString stem = tableName.toLower();
  for (QChar& c : stem)
    if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c)) c = QLatin1Char('_');
  // "." and ".." would name a folder, so they become "_" and "__".
  if (stem == QLatin1String(".") || stem == QLatin1String("..")) stem.fill(QLatin1Char('_'));
  return stem;
}

QString TDBReader::GetBadFileName() const {
  return GetDocumentsAppFolder() + BadFileStem(FTableName) + QStringLiteral("_bad.csv");
}
