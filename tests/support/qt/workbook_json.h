#pragma once
// A written workbook as the real readers see it (openpyxl for xlsx, xlrd for xls):
// its sheets as a JSON array of {"name", "rows"} objects.
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace testsupport {

QJsonArray ReadSheets(const QString& file);
QStringList SheetNames(const QJsonArray& sheets);
// The rows of the named sheet (empty when there is none).
QJsonArray SheetRows(const QJsonArray& sheets, const QString& name);
// The rows of a sheet as texts: "~" for an empty cell, "#" + the number
// (QString::number(..., 'g', 17)) for a number, "TRUE"/"FALSE" for a boolean,
// the text itself for a text.
QList<QStringList> SheetCells(const QJsonArray& sheets, const QString& name);

}  // namespace testsupport
