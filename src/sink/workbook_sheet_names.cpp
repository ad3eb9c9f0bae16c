/*
 * Lists the sheets of an existing workbook through the inspector. The inspector gets the first
 * character of the system locale's decimal point and group separator, or "." and "," when the
 * locale gives none.
 */
#include "sink/workbook_sheet_names.h"

#include <QLocale>
#include <exception>
#include <string>

#include "logging/log.h"
#include "logging/logger.h"
#include "workbook/inspect/native_excel_object.h"

QStringList WorkbookSheetNames(const QString& fileName) {
  QStringList names;
  try {
    const QLocale locale = QLocale::system();
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    workbook::TNativeExcelObject inspector(decimal.isEmpty() ? u'.' : decimal.at(0).unicode(),
                                           group.isEmpty() ? u',' : group.at(0).unicode());
    inspector.OpenFile(fileName.toStdString());
    for (const std::u16string& name : inspector.SheetList())
      names.append(QString::fromStdU16String(name));
  } catch (const std::exception& error) {
    TLog::GetLogger().Debug(QStringLiteral("No sheet list of ") + fileName + QStringLiteral(": ") +
                            QString::fromUtf8(error.what()));
  }
  return names;
}
