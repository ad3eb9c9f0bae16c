#pragma once
// TDBDictionary: what the program asks a database about itself — schemas,
// tables and views, column types, table details for the table-creation tools —
// and the dialect helper of its provider (created by SetConnection).
//
// FCurrentSchema and FCurrentTable follow the database tree of the main window
// (empty until it binds them). Query errors are not caught: they reach the
// caller as EDBError. Names are always passed as statement parameters or
// quoted by the helper, never pasted into SQL text.
//
// Kinds derive from TUniDBDictionary (TMsSqlDBDictionary, TSQLiteDBDictionary,
// TPostgreSQLDBDictionary) and are created by name through the database object
// factory.
#include <QString>
#include <QStringList>
#include <memory>

#include "base/object.h"
#include "db/db_helper.h"
#include "db/table_info.h"
#include "engine/io/name_value_list.h"

class TDBConnection;
class TDBQuery;

class TDBDictionary : public TObject {
 public:
  QString FCurrentSchema;
  QString FCurrentTable;

  // Index kinds and columns of a table, from the metadata of the connection.
  virtual void GetIndexes(const QString& schema, const QString& table, TTableInfo& info);
  virtual void GetKeyColumns(const QString& schema, const QString& table, TTableInfo& info) {}
  virtual QString NormalizeName(const QString& name) const { return name; }
  virtual QString GetConnectionDescription() const = 0;
  virtual QStringList GetSchemas() = 0;
  virtual QString GetDefaultSchema() const = 0;
  virtual QStringList GetTableNames(const QString& schema) = 0;
  virtual QStringList GetViewNames(const QString& schema) = 0;
  // name = database type text, per column.
  virtual TNameValueList GetDBFieldTypes(const QString& schema, const QString& table) = 0;
  // The generic form: metadata columns, then GetIndexes and GetKeyColumns.
  virtual std::unique_ptr<TTableInfo> GetTableInfo(const QString& schema, const QString& table);
  // The column of every unique index that has exactly one column, in index order.
  virtual QStringList GetUniqueColumns(const QString& schema, const QString& table);
  virtual QString GetDropTableSql(const QString& schema, const QString& table);

  // Binds the dictionary to a connection and creates the helper of its provider.
  void SetConnection(TDBConnection* connection);
  TDBConnection* GetConnection() const { return FConnection; }
  TDBHelper& GetDBHelper() const { return *FDBHelper; }
  QString GetSelectAllSql(const QString& schema, const QString& table) const;
  QString GetQualifiedName(const QString& schema, const QString& table) const;
  // False for the providers without schemas ("access", "sqlite", "dbf").
  bool SupportsSchemas() const;
  QString GetDatabaseName() const;

 protected:
  TDBConnection* FConnection = nullptr;
  std::unique_ptr<TDBHelper> FDBHelper;
};

// The type text of a column from its metadata: decimal and numeric types get
// "(precision,scale)", variable-length types "(length)" ("MAX" for -1), fixed
// character types "(length)"; other types stand alone. `varLengthTypes` lists the
// variable-length type names the caller knows.
QString ColumnTypeText(const QString& dataType, const QString& precision, const QString& scale,
                       const QString& length, const QStringList& varLengthTypes,
                       bool exactDecimalOnly);
