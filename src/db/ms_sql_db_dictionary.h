#pragma once
// TMsSqlDBDictionary: SQL Server's metadata statements. Schema and table names
// travel as statement parameters.
#include "db/uni_db_dictionary.h"

class TMsSqlDBDictionary : public TUniDBDictionary {
 public:
  static const QString kSchemasSql;
  static const QString kDatabaseNamesSql;
  static const QString kServerVersionSql;
  static const QString kFieldTypesSql;
  static const QString kTableColumnsSql;
  static const QString kTableIndexesSql;
  static const QString kIdentityColumnsSql;

  // Schemas not beginning with "db_", in result order.
  QStringList GetSchemas() override;
  QString GetDefaultSchema() const override { return QStringLiteral("dbo"); }
  TNameValueList GetDBFieldTypes(const QString& schema, const QString& table) override;
  // Columns, primary key, other indexes (included columns left out) and
  // identity columns; the generic form for SQL Server 2000.
  std::unique_ptr<TTableInfo> GetTableInfo(const QString& schema, const QString& table) override;
  int GetServerVersion() override;
  QStringList GetDatabaseNames() override;
};

// The year in a SQL Server banner ("Microsoft SQL Server 2000 - 8.00..." gives
// 2000): the text after the first "Microsoft SQL Server" up to the next "-",
// trimmed, as a number; 0 when it is not one.
int ParseServerVersion(const QString& banner);
