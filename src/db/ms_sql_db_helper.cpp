/*
 * Builds SQL Server statement texts from names and from value texts that are already formatted as
 * SQL literals. Nothing is executed here.
 */
#include "db/ms_sql_db_helper.h"

QString TMsSqlDBHelper::QuoteName(const QString& name) const {
  return QuoteIdentifier(name, QLatin1Char('['), QLatin1Char(']'));
}

// Entries of record are SQL literal texts matched to columns by position. Example: columns id,name
// with record 1,'a' and key id give "if not exists (select 1 from T where [id]=1) insert ...
// values (1,'a') else update T set [id]=1,[name]='a' where [id]=1".
QString TMsSqlDBHelper::GetUpsertSql(const QString& schema, const QString& table,
                                     const QStringList& record, const QStringList& columns,
                                     const QString& keyColumn) const {
  const QString target = QualifyName(schema, table);
  QStringList sets;
  for (int i = 0; i < columns.size(); ++i)
    sets.append(QuoteName(columns.at(i)) + QLatin1Char('=') + record.value(i));
  const QString key =
      QuoteName(keyColumn) + QLatin1Char('=') + record.value(int(columns.indexOf(keyColumn)));
  return QStringLiteral("if not exists (select 1 from ") + target + QStringLiteral(" where ") +
         key + QStringLiteral(")\r\n\tinsert into ") + target + QStringLiteral(" (") +
         QuoteNameList(columns) + QStringLiteral(") values (") + record.join(QLatin1Char(',')) +
         QStringLiteral(")\r\nelse\r\n\tupdate ") + target + QStringLiteral(" set ") +
         sets.join(QLatin1Char(',')) + QStringLiteral(" where ") + key;
}

QString TMsSqlDBHelper::GetParamExpr(const QString& parameter, const QString& type) const {
  return QStringLiteral("convert(") + type + QStringLiteral(",:") + parameter + QLatin1Char(')');
}

// Example: "SELECT a FROM t" with n 5 gives "select top 5 a FROM t". The 6 skips the matched word,
// and any text before it is dropped. A statement without "select" comes back unchanged.
QString TMsSqlDBHelper::GetTopNSql(const QString& sql, int n) const {
  const qsizetype at = sql.indexOf(QLatin1String("select"), 0, Qt::CaseInsensitive);
  if (at < 0) return sql;
  return QStringLiteral("select top ") + QString::number(n) + sql.mid(at + 6);
}
