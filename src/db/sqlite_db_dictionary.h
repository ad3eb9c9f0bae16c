#pragma once
// TSQLiteDBDictionary: SQLite's metadata — one database per file and no
// schemas (the schema is always empty), tables and views from sqlite_master,
// column types as declared (pragma table_info), the primary key from the
// column flags.
#include "db/uni_db_dictionary.h"

class TSQLiteDBDictionary : public TUniDBDictionary {
 public:
  QStringList GetSchemas() override { return QStringList(); }
  QString GetDefaultSchema() const override { return QString(); }
  // name = declared type in lower case.
  TNameValueList GetDBFieldTypes(const QString& schema, const QString& table) override;
  void GetKeyColumns(const QString& schema, const QString& table, TTableInfo& info) override;
  // The major version (3); the text is SQLite's own ("3.40.1").
  int GetServerVersion() override;
  QString GetServerVersionText() override;
  // The attached databases ("main", ...).
  QStringList GetDatabaseNames() override;
};
