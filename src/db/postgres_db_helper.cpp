/*
 * Builds PostgreSQL statement texts from the parts the caller gives. Names go in double quotes, a
 * typed parameter becomes cast(:name as type), a row limit is appended as " limit n", and an
 * upsert is an insert whose key conflict turns into an update of every given column.
 */
#include "db/postgres_db_helper.h"

QString TPostgresDBHelper::QuoteName(const QString& name) const {
  return QuoteIdentifier(name, QLatin1Char('"'), QLatin1Char('"'));
}

QString TPostgresDBHelper::GetUpsertSql(const QString& schema, const QString& table,
                                        const QStringList& record, const QStringList& columns,
                                        const QString& keyColumn) const {
  QStringList sets;
  // Columns and record are paired by position, and record values are pasted in as given. A record
  // shorter than columns gives empty values.
  for (int i = 0; i < columns.size(); ++i)
    sets.append(QuoteName(columns.at(i)) + QLatin1Char('=') + record.value(i));
  return QStringLiteral("insert into ") + QualifyName(schema, table) + QStringLiteral(" (") +
         QuoteNameList(columns) + QStringLiteral(") values (") + record.join(QLatin1Char(',')) +
         QStringLiteral(") on conflict (") + QuoteName(keyColumn) +
         QStringLiteral(") do update set ") + sets.join(QLatin1Char(','));
}

QString TPostgresDBHelper::GetParamExpr(const QString& parameter, const QString& type) const {
  return QStringLiteral("cast(:") + parameter + QStringLiteral(" as ") + type + QLatin1Char(')');
}

QString TPostgresDBHelper::GetTopNSql(const QString& sql, int n) const {
  return sql + QStringLiteral(" limit ") + QString::number(n);
}
