/*
 * Holds the state shared by file sinks: a file name expanded from a template with date macros, the
 * encoding, and the destination and source columns and field types. SetTableStruct and
 * SetColumnNames fix the output columns, while InitBySourceTableStruct fills them only while they
 * are still empty. The destination therefore has to be set before the source structure arrives if
 * its names are to win.
 */
#include "engine/io/file_writer.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The columns a structure stands for: its selection when it has one (a table
// structure lists every column of the table but selects the converted ones),
// else all its columns.
const QStringList& StructColumns(const TTableStruct& tableStruct) {
  return tableStruct.GetSelectedColumns().isEmpty() ? tableStruct.GetColumnNames()
                                                    : tableStruct.GetSelectedColumns();
}

}  // namespace

QString ExpandFileNameMacros(const QString& fileNameTemplate, const QDateTime& now) {
  // Without "#" no macro can match, so the clock parts are never formatted.
  if (!fileNameTemplate.contains(QLatin1Char('#'))) return fileNameTemplate;
  const QDate date = now.date();
  const QTime time = now.time();
  const auto two = [](int value) {
    // Pads to two digits, so month 3 gives "03".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
  };
  // The order matters: "#yyyy##mm#" must lose its year before "#mm#" is searched.
  const std::pair<const char*, QString> macros[] = {
      {"#yyyy#", QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'))},
      {"#mm#", two(date.month())},
      {"#dd#", two(date.day())},
      {"#hh#", two(time.hour())},
      {"#mi#", two(time.minute())},
      {"#ss#", two(time.second())},
  };
  QString result = fileNameTemplate;
  for (const auto& [macro, value] : macros)
    result.replace(QLatin1String(macro), value, Qt::CaseInsensitive);
  return result;
}

QString TFileWriter::GetDestText() const {
  return QStringLiteral("To File: ") + FFileName;
}

void TFileWriter::InitBySourceTableStruct(const TTableStruct& tableStruct) {
  FSourceName = tableStruct.GetTableName();
  const QStringList& columns = StructColumns(tableStruct);
  if (FColumnNames.isEmpty()) FColumnNames = columns;
  FSourceColumnNames = columns;
  FFieldTypes = tableStruct.GetFieldTypes();
  FSourceFieldTypes.clear();
  // Without a selection the types come from the structure by column position; with one, the
  // selected types are used. Either way FSourceFieldTypes lines up with FSourceColumnNames.
  if (tableStruct.GetSelectedColumns().isEmpty()) {
    for (int i = 0; i < tableStruct.GetColumnCount(); ++i)
      FSourceFieldTypes.append(tableStruct.GetColumnFieldType(i));
  } else {
    FSourceFieldTypes = tableStruct.GetSelectedFieldTypes();
  }
}

void TFileWriter::SetTableStruct(const TTableStruct* tableStruct) {
  FTableStruct = tableStruct;
  if (tableStruct) FColumnNames = StructColumns(*tableStruct);
}

void TFileWriter::SetFileName(const QString& fileNameTemplate) {
  FFileNameTemplate = fileNameTemplate;
  FFileName = ExpandFileNameMacros(fileNameTemplate, QDateTime::currentDateTime());
}

bool TFileWriter::ForceFileFolder() const {
  const QString folder = QFileInfo(FFileName).absolutePath();
  // mkpath also returns true when the folder already exists.
  return QDir().mkpath(folder);
}
