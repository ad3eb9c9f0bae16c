#pragma once
// A written workbook as the real readers see it (openpyxl for xlsx, xlrd for xls):
// its sheets as a JSON array of {"name", "rows"} objects.
#include <QJsonArray>
#include <QString>
#include <QStringList>

namespace testsupport {

QJsonArray ReadSheets(const QString& file);
QStringList SheetNames(const QJsonArray& sheets);

}  // namespace testsupport
