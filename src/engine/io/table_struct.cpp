#include "engine/io/table_struct.h"

TTableStruct::TTableStruct() : FDateFormatParser(std::make_unique<TDateFormatParser>()) {}

TTableStruct::~TTableStruct() = default;

void TTableStruct::Clear() {
  FColumnNames.clear();
  FDBFieldTypes.Clear();
  FFieldTypes.clear();
  FSelectedColumns.clear();
  FSchema.clear();
  FTableName.clear();
  FDateFormats.Clear();
  FNullIfValues.Clear();
  FNumericColumns.clear();
  FWriteMode = QStringLiteral("Replace");
  FKeyColumn.clear();
}

void TTableStruct::SetDBType(const QString& kind) {
  if (kind == FDBType) return;
  FDateFormatParser = NewDateFormatParser(kind);
  FDBType = kind;
}

void TTableStruct::AddColumn(const QString& name, TFieldType type) {
  FColumnNames.append(name);
  FSelectedColumns.append(name);
  FFieldTypes.insert(name, type);
}

int TTableStruct::IndexOfColumn(const QString& name) const {
  for (int i = 0; i < FColumnNames.size(); ++i)
    if (FColumnNames.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QStringList TTableStruct::GetFieldTypeNames() const {
  QStringList lines;
  lines.reserve(FSelectedColumns.size());
  for (const QString& name : FSelectedColumns)
    lines.append(name + QLatin1Char('=') + FieldTypeName(GetFieldType(name)));
  return lines;
}
