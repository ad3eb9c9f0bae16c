/*
 * Supplies the ODBC SQL dialect: names are quoted with the driver's own quote character, and an
 * upsert is written as a plain insert.
 */
#include "db/odbc_db_helper.h"

#include "db/odbc_uni_provider.h"

QString TOdbcDBHelper::QuoteName(const QString& name) const {
  const QString quote = OdbcIdentifierQuote();
  // An empty or multi-character quote leaves the name bare. A single character both opens and
  // closes the name.
  if (quote.size() != 1) return name;
  return QuoteIdentifier(name, quote.at(0), quote.at(0));
}

QString TOdbcDBHelper::GetUpsertSql(const QString& schema, const QString& table,
                                    const QStringList& record, const QStringList& columns,
                                    const QString&) const {
  // record values are joined as given, already in SQL form, and the key column is not used.
  return QStringLiteral("insert into ") + QualifyName(schema, table) + QStringLiteral(" (") +
         QuoteNameList(columns) + QStringLiteral(") values (") + record.join(QLatin1Char(',')) +
         QLatin1Char(')');
}
