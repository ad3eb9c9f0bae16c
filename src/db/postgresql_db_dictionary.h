#pragma once
// TPostgreSQLDBDictionary: PostgreSQL's metadata from pg_catalog. Schema and
// table names travel as statement parameters and are taken as stored (no
// case folding). The default schema is "public"; the system schemas
// (pg_catalog, pg_toast, information_schema, ...) and schemas the user may
// not use are not listed. Column types are the server's own type texts
// ("character varying(50)", "numeric(12,2)", "timestamp(3) without time
// zone", "integer[]").
#include "db/uni_db_dictionary.h"

class TPostgreSQLDBDictionary : public TUniDBDictionary {
 public:
  static const QString kSchemasSql;
  static const QString kFieldTypesSql;
  static const QString kTableColumnsSql;
  static const QString kTableIndexesSql;
  static const QString kDatabaseNamesSql;

  QStringList GetSchemas() override;
  QString GetDefaultSchema() const override { return QStringLiteral("public"); }
  TNameValueList GetDBFieldTypes(const QString& schema, const QString& table) override;
  // Columns with type, nullability and default; the primary key; identity and
  // serial columns; the other indexes with their key columns (INCLUDE columns
  // left out).
  std::unique_ptr<TTableInfo> GetTableInfo(const QString& schema, const QString& table) override;
  // The major version (15 for 15.4).
  int GetServerVersion() override;
  // The server's version text ("15.4 (Debian 15.4-1)").
  QString GetServerVersionText() override;
  // Databases the user may connect to, without templates.
  QStringList GetDatabaseNames() override;
};
