#pragma once
// TMySQLDBHelper: the MariaDB/MySQL dialect — names in backquotes (inner
// backquotes doubled), string literals with quotes and backslashes escaped,
// "limit n" for the first rows, the keep-alive "select 1", upserts with
// "on duplicate key update".
#include "db/db_helper.h"

class TMySQLDBHelper : public TDBHelper {
 public:
  QString QuoteName(const QString& name) const override;
  // Every "'" doubled and every "\" doubled (the server reads backslash escapes
  // in literals unless told otherwise).
  QString EscapeString(const QString& text) const override;
  // insert ... on duplicate key update ...
  QString GetUpsertSql(const QString& schema, const QString& table, const QStringList& record,
                       const QStringList& columns, const QString& keyColumn) const override;
  bool NeedsStringToDateFunction() const override { return false; }
  QString GetKeepAliveSql() const override { return QStringLiteral("select 1"); }
  // The statement followed by " limit " + n.
  QString GetTopNSql(const QString& sql, int n) const override;
  QString GetBlobTypesText() const override {
    return QStringLiteral("BINARY, VARBINARY, TINYBLOB, BLOB, MEDIUMBLOB, LONGBLOB");
  }
  QString GetClobTypesText() const override {
    return QStringLiteral("TINYTEXT, TEXT, MEDIUMTEXT, LONGTEXT, JSON");
  }
};
