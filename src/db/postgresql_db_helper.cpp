/*
 * Builds the PostgreSQL dialect's statement texts: double-quoted names, parameters as cast(:p as
 * type), and upserts and row limits through the shared helpers OnConflictUpsertSql and LimitSql.
 */
#include "db/postgresql_db_helper.h"

QString TPostgreSQLDBHelper::QuoteName(const QString& name) const {
  return QuoteIdentifier(name, QLatin1Char('"'), QLatin1Char('"'));
}

QString TPostgreSQLDBHelper::GetUpsertSql(const QString& schema, const QString& table,
                                          const QStringList& record, const QStringList& columns,
                                          const QString& keyColumn) const {
  // The helper receives this object along with the statement parts.
  return OnConflictUpsertSql(*this, schema, table, record, columns, keyColumn);
}

QString TPostgreSQLDBHelper::GetParamExpr(const QString& parameter, const QString& type) const {
  return QStringLiteral("cast(:") + parameter + QStringLiteral(" as ") + type + QLatin1Char(')');
}

QString TPostgreSQLDBHelper::GetTopNSql(const QString& sql, int n) const {
  return LimitSql(sql, n);
}
