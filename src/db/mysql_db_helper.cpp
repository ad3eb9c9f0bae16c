/*
 * Builds MariaDB/MySQL statement texts. Values arrive already formatted as literals and are not
 * escaped by the upsert.
 */
#include "db/mysql_db_helper.h"

QString TMySQLDBHelper::QuoteName(const QString& name) const {
  return QuoteIdentifier(name, QLatin1Char('`'), QLatin1Char('`'));
}

QString TMySQLDBHelper::EscapeString(const QString& text) const {
  QString escaped = text;
  // Backslashes are doubled before quotes. Example: it's becomes it''s, and C:\x becomes C:\\x.
  escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
  return escaped;
}

// The key column is not used, because the server chooses between insert and update from the
// table's primary or unique keys. Example: columns a,b end with "on duplicate key update
// `a`=values(`a`),`b`=values(`b`)".
QString TMySQLDBHelper::GetUpsertSql(const QString& schema, const QString& table,
                                     const QStringList& record, const QStringList& columns,
                                     const QString&) const {
  QStringList sets;
  for (const QString& column : columns) {
    const QString name = QuoteName(column);
    sets.append(name + QStringLiteral("=values(") + name + QLatin1Char(')'));
  }
  return QStringLiteral("insert into ") + QualifyName(schema, table) + QStringLiteral(" (") +
         QuoteNameList(columns) + QStringLiteral(") values (") + record.join(QLatin1Char(',')) +
         QStringLiteral(") on duplicate key update ") + sets.join(QLatin1Char(','));
}

QString TMySQLDBHelper::GetTopNSql(const QString& sql, int n) const {
  return LimitSql(sql, n);
}
