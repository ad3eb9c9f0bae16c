#pragma once
// TDBMetaData: lists what the server knows about tables, columns and indexes,
// as rows read like a query. Kinds and their result columns:
//   "Tables"       TABLE_NAME
//   "Columns"      COLUMN_NAME, DATA_TYPE, DATA_PRECISION, DATA_SCALE,
//                  DATA_LENGTH, NULLABLE ("1"/"0"), DEFAULT_VALUE
//   "Indexes"      INDEX_NAME, UNIQUE ("1"/"0")
//   "IndexColumns" INDEX_NAME, COLUMN_NAME
// Restrictions narrow the rows; names are passed as parameters, never as SQL
// text. Driver failures raise EDBError.
#include <QString>

#include "db/db_provider.h"
#include "db/db_query.h"

class TDBMetaData {
 public:
  explicit TDBMetaData(TDBConnection* connection = nullptr) : FQuery(connection) {}

  void SetConnection(TDBConnection* connection) { FQuery.SetConnection(connection); }
  const QString& GetMetaDataKind() const { return FKind; }
  void SetMetaDataKind(const QString& kind) { FKind = kind; }
  // "TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "TABLE_TYPE".
  void SetRestriction(const QString& name, const QString& value);
  void ClearRestrictions() { FRestrictions = TMetaDataRestrictions(); }

  void Open();
  bool Eof() const { return FQuery.Eof(); }
  void Next() { FQuery.Next(); }
  QString FieldByName(const QString& name) const { return FQuery.FieldTextByName(name); }
  void Close() { FQuery.Close(); }

 private:
  QString FKind;
  TMetaDataRestrictions FRestrictions;
  TDBQuery FQuery;
};
