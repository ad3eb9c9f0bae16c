/*
 * Maps the SQLite dialect onto the shared helpers: double-quote identifier quoting, an on-conflict
 * upsert and a trailing limit.
 */
#include "db/sqlite_db_helper.h"

QString TSQLiteDBHelper::QuoteName(const QString& name) const {
  return QuoteIdentifier(name, QLatin1Char('"'), QLatin1Char('"'));
}

QString TSQLiteDBHelper::GetUpsertSql(const QString& schema, const QString& table,
                                      const QStringList& record, const QStringList& columns,
                                      const QString& keyColumn) const {
  return OnConflictUpsertSql(*this, schema, table, record, columns, keyColumn);
}

QString TSQLiteDBHelper::GetTopNSql(const QString& sql, int n) const {
  return LimitSql(sql, n);
}
