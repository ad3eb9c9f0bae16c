#pragma once
// TPostgreSQLDBHelper: the PostgreSQL dialect — names in double quotes (inner
// quotes doubled), "limit n" for the first rows, the keep-alive "select 1",
// upserts with "on conflict ... do update".
#include "db/db_helper.h"

class TPostgreSQLDBHelper : public TDBHelper {
 public:
  QString QuoteName(const QString& name) const override;
  // insert ... on conflict (key) do update set ...
  QString GetUpsertSql(const QString& schema, const QString& table, const QStringList& record,
                       const QStringList& columns, const QString& keyColumn) const override;
  using TDBHelper::GetParamExpr;
  // "cast(:" + parameter + " as " + type + ")".
  QString GetParamExpr(const QString& parameter, const QString& type) const override;
  bool NeedsStringToDateFunction() const override { return false; }
  QString GetKeepAliveSql() const override { return QStringLiteral("select 1"); }
  // The statement followed by " limit " + n.
  QString GetTopNSql(const QString& sql, int n) const override;
  QString GetBlobTypesText() const override { return QStringLiteral("BYTEA"); }
  QString GetClobTypesText() const override { return QStringLiteral("TEXT, JSON, JSONB, XML"); }
};
