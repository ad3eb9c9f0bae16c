#include "workbook_json.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "real_readers.h"

namespace testsupport {

QJsonArray ReadSheets(const QString& file) {
  const std::string json = ReadWorkbookJson(QFile::encodeName(file).toStdString());
  return QJsonDocument::fromJson(QByteArray::fromStdString(json))
      .object()
      .value("sheets")
      .toArray();
}

QStringList SheetNames(const QJsonArray& sheets) {
  QStringList names;
  for (const QJsonValue& sheet : sheets) names.append(sheet.toObject().value("name").toString());
  return names;
}

}  // namespace testsupport
