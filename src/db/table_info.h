#pragma once
// TTableInfo: what the table-creation tools learn about one table — its columns
// in table order, their type texts, nullability ("-1"/"0"), defaults, primary
// key and identity columns ("-1"), and its other indexes (name = comma-separated
// columns; name = "UNIQUE" or "NON_UNIQUE").
#include <QString>
#include <QStringList>

#include "engine/io/name_value_list.h"

class TTableInfo {
 public:
  TTableInfo(const QString& schema, const QString& table) : FSchema(schema), FTableName(table) {}

  QString FSchema;
  QString FTableName;
  QStringList FColumns;
  TNameValueList FColumnTypes;
  TNameValueList FNullable;
  TNameValueList FPrimaryKeys;
  TNameValueList FIdentityColumns;
  TNameValueList FDefaults;
  TNameValueList FIndexColumns;
  TNameValueList FIndexKinds;

  // Appends a column to the comma-separated column list of an index.
  void AddIndexColumn(const QString& index, const QString& column);
};
