#pragma once
// TTableStruct: the column structure of one source or destination — column
// names in source order, the database type text and field type of each column,
// the columns chosen for the conversion (in output order), and per destination
// column a date format, a null-if text and a numeric flag.
//
// Source models fill it before the rows are read; the workbook sink reads the
// field types from it. A plain structure (files, previews) only needs names.
// The database-aware filling (from a table or a statement) is TDBTableStruct.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

#include "engine/io/date_format_parser.h"
#include "engine/io/field_type.h"
#include "engine/io/name_value_list.h"

class TTableStruct {
 public:
  using TFieldTypeMap = QHash<QString, TFieldType>;

  TTableStruct();
  virtual ~TTableStruct();
  TTableStruct(const TTableStruct&) = delete;
  TTableStruct& operator=(const TTableStruct&) = delete;

  // Empties every list, the schema and table names, and resets the two writer
  // texts (the write mode back to "Replace"). The database kind is kept.
  virtual void Clear();

  const QString& GetDBType() const { return FDBType; }
  // A different kind also replaces the date format parser by the kind's own
  // (a plain parser for an empty kind).
  virtual void SetDBType(const QString& kind);
  const TDateFormatParser& GetDateFormatParser() const { return *FDateFormatParser; }

  const QString& GetSchema() const { return FSchema; }
  void SetSchema(const QString& schema) { FSchema = schema; }
  const QString& GetTableName() const { return FTableName; }
  void SetTableName(const QString& tableName) { FTableName = tableName; }

  // Columns in source order. AddColumn appends the name to the column list and
  // to the selection and records its field type, by position and by name.
  void AddColumn(const QString& name, TFieldType type);
  const QStringList& GetColumnNames() const { return FColumnNames; }
  // New names drop the types recorded by position; GetColumnFieldType then
  // looks them up by name.
  void SetColumnNames(const QStringList& names) {
    FColumnNames = names;
    FColumnFieldTypes.clear();
  }
  int GetColumnCount() const { return int(FColumnNames.size()); }
  // Position of a column, letter case ignored (as database names are); -1 when absent.
  int IndexOfColumn(const QString& name) const;

  // Field type of a column; ftUnknown for a name without one. A result may
  // hold one name twice ("select x as a, y as a"): the name then stands for
  // its first column, so whoever walks the columns asks by position.
  TFieldType GetFieldType(const QString& name) const { return FFieldTypes.value(name, ftUnknown); }
  // Field type of the column at a position of the column list; columns added
  // without a type (SetColumnNames) are looked up by name.
  TFieldType GetColumnFieldType(int index) const;
  // Field types of the selected columns, in selection order. The n-th time a
  // name occurs in the selection stands for the n-th column of that name.
  QList<TFieldType> GetSelectedFieldTypes() const;
  void SetFieldType(const QString& name, TFieldType type) { FFieldTypes.insert(name, type); }
  const TFieldTypeMap& GetFieldTypes() const { return FFieldTypes; }
  void SetFieldTypes(const TFieldTypeMap& types) { FFieldTypes = types; }

  // name=database type text ("varchar(20)", "decimal(18,2)", "int").
  const TNameValueList& GetDBFieldTypes() const { return FDBFieldTypes; }
  void SetDBFieldTypes(const TNameValueList& types) { FDBFieldTypes = types; }
  QString GetDBFieldType(const QString& name) const { return FDBFieldTypes.Value(name); }

  const QStringList& GetSelectedColumns() const { return FSelectedColumns; }
  void SetSelectedColumns(const QStringList& names) { FSelectedColumns = names; }
  // "name=ftString" for each selected column, in selection order.
  QStringList GetFieldTypeNames() const;

  // Per destination column settings, filled from a destination's column map.
  const TNameValueList& GetDateFormats() const { return FDateFormats; }
  void SetDateFormats(const TNameValueList& formats) { FDateFormats = formats; }
  QString GetDateFormat(const QString& column) const { return FDateFormats.Value(column); }
  const TNameValueList& GetNullIfValues() const { return FNullIfValues; }
  void SetNullIfValues(const TNameValueList& values) { FNullIfValues = values; }
  QString GetNullIfValue(const QString& column) const { return FNullIfValues.Value(column); }
  const QStringList& GetNumericColumns() const { return FNumericColumns; }
  void SetNumericColumns(const QStringList& columns) { FNumericColumns = columns; }
  bool IsNumericColumn(const QString& column) const { return FNumericColumns.contains(column); }

  // Texts only the database-writer tools read: how rows are written ("Replace"
  // after Clear) and the key column of an update.
  const QString& GetWriteMode() const { return FWriteMode; }
  void SetWriteMode(const QString& mode) { FWriteMode = mode; }
  const QString& GetKeyColumn() const { return FKeyColumn; }
  void SetKeyColumn(const QString& column) { FKeyColumn = column; }

 protected:
  QString FDBType;
  QStringList FColumnNames;
  TNameValueList FDBFieldTypes;
  TFieldTypeMap FFieldTypes;
  QList<TFieldType> FColumnFieldTypes;  // by position, beside FColumnNames
  QStringList FSelectedColumns;
  QString FSchema;
  QString FTableName;
  TNameValueList FDateFormats;
  TNameValueList FNullIfValues;
  QStringList FNumericColumns;
  QString FWriteMode = QStringLiteral("Replace");
  QString FKeyColumn;
  std::unique_ptr<TDateFormatParser> FDateFormatParser;
};
