#pragma once
// TSQLiteDBHelper: the SQLite dialect — names in double quotes (inner quotes
// doubled), "limit n" for the first rows, no keep-alive statement (a file
// database is alive while connected).
#include "db/db_helper.h"

class TSQLiteDBHelper : public TDBHelper {
 public:
  QString QuoteName(const QString& name) const override;
  // insert ... on conflict (key) do update set ...
  QString GetUpsertSql(const QString& schema, const QString& table, const QStringList& record,
                       const QStringList& columns, const QString& keyColumn) const override;
  bool NeedsStringToDateFunction() const override { return false; }
  // The statement followed by " limit " + n.
  QString GetTopNSql(const QString& sql, int n) const override;
};
