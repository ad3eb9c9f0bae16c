#pragma once
// The sheet names of an existing workbook, read through the workbook inspector
// with the system locale's separators; empty when the file cannot be read (the
// reason is logged at debug level).
#include <QString>
#include <QStringList>

QStringList WorkbookSheetNames(const QString& fileName);
