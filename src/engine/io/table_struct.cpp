/*
 * Keeps the column list, the selection and their field types, looked up by position first and then
 * by name. The date format parser follows the database kind. GetSelectedFieldTypes maps each
 * selected name back to a column position, and GetFieldTypeNames pairs those types with the
 * selection.
 */
#include "engine/io/table_struct.h"

// The structure starts with a parser of its own, so GetDateFormatParser can dereference it before
// any SetDBType.
TTableStruct::TTableStruct() : FDateFormatParser(std::make_unique<TDateFormatParser>()) {}

TTableStruct::~TTableStruct() = default;

void TTableStruct::Clear() {
  FColumnNames.clear();
  FDBFieldTypes.Clear();
  FFieldTypes.clear();
  FColumnFieldTypes.clear();
  FSelectedColumns.clear();
  FSchema.clear();
  FTableName.clear();
  FDateFormats.Clear();
  FNullIfValues.Clear();
  FNumericColumns.clear();
  // This restores the member initializer's write mode, so a cleared structure matches a new one
  // here.
  FWriteMode = QStringLiteral("Replace");
  FKeyColumn.clear();
}

void TTableStruct::SetDBType(const QString& kind) {
  if (kind == FDBType) return;
  // The parser is replaced before the kind is stored, so if NewDateFormatParser raises, the old
  // kind and parser stay together.
  FDateFormatParser = NewDateFormatParser(kind);
  FDBType = kind;
}

void TTableStruct::AddColumn(const QString& name, TFieldType type) {
  FColumnNames.append(name);
  FSelectedColumns.append(name);
  // The first column of a name keeps it in the map (the map is by name).
  if (!FFieldTypes.contains(name)) FFieldTypes.insert(name, type);
  // This pads the positional list with ftUnknown up to the new column's index, so the appended
  // type sits at the same position as its name.
  FColumnFieldTypes.resize(FColumnNames.size() - 1, ftUnknown);
  FColumnFieldTypes.append(type);
}

TFieldType TTableStruct::GetColumnFieldType(int index) const {
  if (index < 0 || index >= FColumnNames.size()) return ftUnknown;
  if (index < FColumnFieldTypes.size()) return FColumnFieldTypes.at(index);
  // Positions beyond the positional list, such as names set by SetColumnNames, fall back to the
  // map by name.
  return GetFieldType(FColumnNames.at(index));
}

QList<TFieldType> TTableStruct::GetSelectedFieldTypes() const {
  QList<TFieldType> types;
  types.reserve(FSelectedColumns.size());
  QHash<QString, int> seen;  // how often each name occurred in the selection so far
  for (const QString& name : FSelectedColumns) {
    // This counts the earlier occurrences of the same name. With selection a, b, a and columns a,
    // x, a, the second a skips one match and lands on index 2.
    int skip = seen[name]++;
    int found = -1;
    for (int i = 0; i < FColumnNames.size(); ++i) {
      if (FColumnNames.at(i) != name) continue;
      found = i;
      // If the selection names a column more often than the list holds it, found stays at the last
      // match.
      if (skip-- == 0) break;
    }
    // A selected name the column list lacks in that letter case.
    if (found < 0) found = IndexOfColumn(name);
    // A name absent even when letter case is ignored falls back to the map, which gives ftUnknown
    // when it has no entry.
    types.append(found >= 0 ? GetColumnFieldType(found) : GetFieldType(name));
  }
  return types;
}

int TTableStruct::IndexOfColumn(const QString& name) const {
  for (int i = 0; i < FColumnNames.size(); ++i)
    if (FColumnNames.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QStringList TTableStruct::GetFieldTypeNames() const {
  QStringList lines;
  lines.reserve(FSelectedColumns.size());
  const QList<TFieldType> types = GetSelectedFieldTypes();
  for (qsizetype i = 0; i < FSelectedColumns.size(); ++i)
    lines.append(FSelectedColumns.at(i) + QLatin1Char('=') + FieldTypeName(types.at(i)));
  return lines;
}
