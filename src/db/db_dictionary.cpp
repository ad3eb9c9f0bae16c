/*
 * Reads a table's column, index and index-column metadata through TDBMetaData queries and gathers
 * them into a TTableInfo. GetTableInfo also calls GetKeyColumns. It builds SQL that uses names
 * qualified by the provider's dialect helper. SetConnection must come first, because it sets both
 * the connection and FDBHelper, which every query and GetQualifiedName use. GetTableInfo reads the
 * columns, then the indexes and their columns, then the key columns, closing each query before the
 * next.
 */
#include "db/db_dictionary.h"

#include "db/db_connection.h"
#include "db/db_meta_data.h"
#include "db/db_object_factory.h"
#include "engine/io/db_kind_names.h"
#include "logging/log.h"
#include "logging/logger.h"

// Examples: "DECIMAL" with 10 and 2 gives "decimal(10,2)", "nvarchar" with length "-1" gives
// "nvarchar(MAX)", "char" with 5 gives "char(5)", and "int" stays "int". When exactDecimalOnly is
// false, any type name containing "decimal" or "numeric" counts as decimal.
QString ColumnTypeText(const QString& dataType, const QString& precision, const QString& scale,
                       const QString& length, const QStringList& varLengthTypes,
                       bool exactDecimalOnly) {
  // The type is lower-cased first, so both the decimal test and the lookup in the lower-case list
  // of variable-length types ignore case.
  const QString type = dataType.toLower();
  const bool isDecimal =
      exactDecimalOnly
          ? (type == QLatin1String("decimal") || type == QLatin1String("numeric"))
          : (type.contains(QLatin1String("decimal")) || type.contains(QLatin1String("numeric")));
  if (isDecimal)
    return type + QLatin1Char('(') + precision + QLatin1Char(',') + scale + QLatin1Char(')');
  if (varLengthTypes.contains(type))
    return type + QLatin1Char('(') +
           (length == QLatin1String("-1") ? QStringLiteral("MAX") : length) + QLatin1Char(')');
  if (type == QLatin1String("char") || type == QLatin1String("nchar"))
    return type + QLatin1Char('(') + length + QLatin1Char(')');
  return type;
}

void TDBDictionary::SetConnection(TDBConnection* connection) {
  FConnection = connection;
  FDBHelper = TDBObjectFactory::NewDBHelper(connection->GetProviderName());
}

void TDBDictionary::GetIndexes(const QString& schema, const QString& table, TTableInfo& info) {
  TDBMetaData meta(FConnection);
  meta.SetMetaDataKind(QStringLiteral("Indexes"));
  meta.SetRestriction(QStringLiteral("TABLE_SCHEMA"), NormalizeName(schema));
  meta.SetRestriction(QStringLiteral("TABLE_NAME"), NormalizeName(table));
  for (meta.Open(); !meta.Eof(); meta.Next()) {
    const QString unique = meta.FieldByName(QStringLiteral("UNIQUE"));
    // Only "1" or "True" means unique; any other text, including empty, is stored as NON_UNIQUE.
    const bool isUnique = unique == QLatin1String("1") || unique == QLatin1String("True");
    info.FIndexKinds.SetValue(meta.FieldByName(QStringLiteral("INDEX_NAME")),
                              isUnique ? QStringLiteral("UNIQUE") : QStringLiteral("NON_UNIQUE"));
  }
  // Closes the first query before changing its kind. ClearRestrictions then drops the old
  // restrictions before new ones are set.
  meta.Close();
  meta.SetMetaDataKind(QStringLiteral("IndexColumns"));
  meta.ClearRestrictions();
  meta.SetRestriction(QStringLiteral("TABLE_SCHEMA"), schema);
  meta.SetRestriction(QStringLiteral("TABLE_NAME"), table);
  for (meta.Open(); !meta.Eof(); meta.Next())
    info.AddIndexColumn(meta.FieldByName(QStringLiteral("INDEX_NAME")),
                        meta.FieldByName(QStringLiteral("COLUMN_NAME")));
}

std::unique_ptr<TTableInfo> TDBDictionary::GetTableInfo(const QString& schema,
                                                        const QString& table) {
  TLog::GetLogger().Info(QStringLiteral("TDBDictionary.GetTableInfo: ") + schema +
                         QLatin1Char('.') + table);
  auto info = std::make_unique<TTableInfo>(schema, table);
  // The static list is shared by every call and kept in lower case to match ColumnTypeText.
  static const QStringList kVarLength = {"varchar",  "nvarchar",  "varbinary",
                                         "varchar2", "nvarchar2", "vargraphic"};
  TDBMetaData meta(FConnection);
  meta.SetMetaDataKind(QStringLiteral("Columns"));
  meta.SetRestriction(QStringLiteral("TABLE_SCHEMA"), NormalizeName(schema));
  meta.SetRestriction(QStringLiteral("TABLE_NAME"), NormalizeName(table));
  for (meta.Open(); !meta.Eof(); meta.Next()) {
    const QString column = meta.FieldByName(QStringLiteral("COLUMN_NAME"));
    info->FColumns.append(column);
    info->FColumnTypes.SetValue(
        column, ColumnTypeText(meta.FieldByName(QStringLiteral("DATA_TYPE")),
                               meta.FieldByName(QStringLiteral("DATA_PRECISION")),
                               meta.FieldByName(QStringLiteral("DATA_SCALE")),
                               meta.FieldByName(QStringLiteral("DATA_LENGTH")), kVarLength, true));
    // A NULLABLE value of "0" is stored as "0"; any other value, including an empty one, is stored
    // as "-1".
    info->FNullable.SetValue(column,
                             meta.FieldByName(QStringLiteral("NULLABLE")) == QLatin1String("0")
                                 ? QStringLiteral("0")
                                 : QStringLiteral("-1"));
    info->FDefaults.SetValue(column, meta.FieldByName(QStringLiteral("DEFAULT_VALUE")));
  }
  meta.Close();
  // Index and key details are read only after the columns query is closed.
  GetIndexes(schema, table, *info);
  GetKeyColumns(schema, table, *info);
  return info;
}

// Keeps unique indexes over one column only: an index on "ID" adds "ID", and one on "A,B" is
// skipped.
QStringList TDBDictionary::GetUniqueColumns(const QString& schema, const QString& table) {
  TTableInfo info(schema, table);
  GetIndexes(schema, table, info);
  QStringList columns;
  for (const TNameValueList::Entry& index : info.FIndexKinds) {
    if (index.Value != QLatin1String("UNIQUE")) continue;
    const QString indexColumns = info.FIndexColumns.Value(index.Name);
    if (!indexColumns.contains(QLatin1Char(','))) columns.append(indexColumns);
  }
  return columns;
}

QString TDBDictionary::GetDropTableSql(const QString& schema, const QString& table) {
  // The name is quoted by the dialect helper, so SetConnection must have run.
  return QStringLiteral("drop table ") + GetQualifiedName(schema, table);
}

QString TDBDictionary::GetSelectAllSql(const QString& schema, const QString& table) const {
  return QStringLiteral("select * from ") + GetQualifiedName(schema, table);
}

QString TDBDictionary::GetQualifiedName(const QString& schema, const QString& table) const {
  return FDBHelper->QualifyName(schema, table);
}

bool TDBDictionary::SupportsSchemas() const {
  // Without a connection the provider name is empty, which counts as supporting schemas. "Access",
  // "SQLite" and "DBF" in any case do not.
  const QString provider = FConnection ? FConnection->GetProviderName().toLower() : QString();
  return provider != QLatin1String("access") && provider != QLatin1String("sqlite") &&
         provider != QLatin1String("dbf");
}

QString TDBDictionary::GetDatabaseName() const {
  // Returns an empty string when no connection is set.
  return FConnection ? FConnection->GetDatabase() : QString();
}
