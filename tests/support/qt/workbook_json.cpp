/*
 * Reads a written workbook through ReadWorkbookJson and turns its sheets into JSON, then into
 * texts that tests can compare. ReadSheets yields the array, SheetNames and SheetRows look things
 * up by name, and SheetCells renders each cell with a type marker.
 */
#include "workbook_json.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "real_readers.h"

namespace testsupport {

QJsonArray ReadSheets(const QString& file) {
  const std::string json = ReadWorkbookJson(QFile::encodeName(file).toStdString());
  // Invalid JSON or a missing "sheets" key gives an empty array rather than an error.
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

QJsonArray SheetRows(const QJsonArray& sheets, const QString& name) {
  // If several sheets share a name, the first one wins.
  for (const QJsonValue& sheet : sheets)
    if (sheet.toObject().value("name").toString() == name)
      return sheet.toObject().value("rows").toArray();
  return {};
}

QList<QStringList> SheetCells(const QJsonArray& sheets, const QString& name) {
  QList<QStringList> result;
  for (const QJsonValue& row : SheetRows(sheets, name)) {
    QStringList cells;
    for (const QJsonValue& cell : row.toArray()) {
      if (cell.isNull())
        cells.append(QStringLiteral("~"));
      else if (cell.isDouble())
        cells.append(QLatin1Char('#') + QString::number(cell.toDouble(), 'g', 17));
      else if (cell.isBool())
        cells.append(cell.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
      else
        cells.append(cell.toString());
    }
    result.append(cells);
  }
  return result;
}

}  // namespace testsupport
