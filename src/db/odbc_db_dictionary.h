#pragma once
// TOdbcDBDictionary: the metadata of an ODBC data source from the driver's
// catalog functions (odbc_catalog.h): schemas, tables ("TABLE") and views
// ("VIEW") of a schema (of every schema when it is empty, the default),
// column type names as the driver gives them, nullability, defaults, the
// primary key and the indexes. The server's version is the DBMS name and
// version the driver reports.
#include "db/uni_db_dictionary.h"

class TOdbcDBDictionary : public TUniDBDictionary {
 public:
  QStringList GetSchemas() override;
  QString GetDefaultSchema() const override { return QString(); }
  QStringList GetTableNames(const QString& schema) override;
  QStringList GetViewNames(const QString& schema) override;
  TNameValueList GetDBFieldTypes(const QString& schema, const QString& table) override;
  std::unique_ptr<TTableInfo> GetTableInfo(const QString& schema, const QString& table) override;
  void GetIndexes(const QString& schema, const QString& table, TTableInfo& info) override;
  // The major number of the DBMS version ("03.40.0100" gives 3).
  int GetServerVersion() override;
  // DBMS name and version ("SQLite 3.40.1").
  QString GetServerVersionText() override;
  // The driver's catalogs.
  QStringList GetDatabaseNames() override;

 private:
  QStringList NamesOfType(const QString& schema, const QString& type);
};
