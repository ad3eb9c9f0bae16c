#pragma once
// TMySQLDBDictionary: MariaDB/MySQL metadata from information_schema. A schema
// is a database; the default schema is the connection's database. Schema and
// table names travel as statement parameters and are taken as stored. The
// system schemas (information_schema, mysql, performance_schema, sys) are not
// listed. Column types are the server's own texts ("varchar(50)",
// "decimal(12,2)", "int(10) unsigned", "enum('a','b')").
#include "db/uni_db_dictionary.h"

class TMySQLDBDictionary : public TUniDBDictionary {
 public:
  static const QString kSchemasSql;
  static const QString kFieldTypesSql;
  static const QString kTableColumnsSql;
  static const QString kTableIndexesSql;

  QStringList GetSchemas() override;
  QString GetDefaultSchema() const override { return GetDatabaseName(); }
  TNameValueList GetDBFieldTypes(const QString& schema, const QString& table) override;
  // Columns with type, nullability and default; the primary key; auto-increment
  // columns; the other indexes with their columns.
  std::unique_ptr<TTableInfo> GetTableInfo(const QString& schema, const QString& table) override;
  // The major version (10 for 10.11.6-MariaDB).
  int GetServerVersion() override;
  // The server's version text ("10.11.6-MariaDB-0+deb12u1").
  QString GetServerVersionText() override;
  // The databases the user can see, without the system schemas.
  QStringList GetDatabaseNames() override;
};
