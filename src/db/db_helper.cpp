/*
 * Neutral dialect parts shared by every kind: string escaping, ':'-prefixed parameters, name
 * qualification and name lists, plus free helpers a kind can call for bracket-style quoting,
 * on-conflict upserts and limit clauses. QualifyName and QuoteNameList go through the virtual
 * QuoteName, so each kind's own quoting applies to them.
 */
#include "db/db_helper.h"

#include "base/exception.h"

// "O'Neil" becomes "O''Neil"; the copy leaves the argument unchanged.
QString TDBHelper::EscapeString(const QString& text) const {
  QString escaped = text;
  return escaped.replace(QLatin1Char('\''), QLatin1String("''"));
}

QString TDBHelper::GetParamExpr(const QString& parameter) const {
  return QLatin1Char(':') + parameter;
}

// The type does not change the text: both forms give ":" + parameter.
QString TDBHelper::GetParamExpr(const QString& parameter, const QString& type) const {
  return QLatin1Char(':') + parameter;
}

QString TDBHelper::GetStringToDateFunction() const {
  if (NeedsStringToDateFunction())
    throw Exception(QStringLiteral("Class: ") + ClassName() +
                    QStringLiteral(" Should implement GetStringToDateFunction"));
  return QString();
}

// With the base QuoteName, schema " dbo " and table "T" give "dbo.T"; a blank schema gives the
// quoted table alone.
QString TDBHelper::QualifyName(const QString& schema, const QString& table) const {
  const QString quotedTable = QuoteName(table.trimmed());
  const QString trimmedSchema = schema.trimmed();
  if (trimmedSchema.isEmpty()) return quotedTable;
  return QuoteName(trimmedSchema) + QLatin1Char('.') + quotedTable;
}

QString TDBHelper::QuoteNameList(const QStringList& names) const {
  QStringList quoted;
  quoted.reserve(names.size());
  for (const QString& name : names) quoted.append(QuoteName(name));
  return quoted.join(QLatin1Char(','));
}

namespace {

// Each close character inside must be doubled; a lone one, or a pair that would use the final
// closing character, means the name is not yet quoted. With '[' and ']', "[a]]b]" passes and
// "[a]b]" does not.
bool IsQuotedIdentifier(const QString& name, QChar open, QChar close) {
  if (name.size() < 2 || name.front() != open || name.back() != close) return false;
  for (qsizetype i = 1; i < name.size() - 1; ++i) {
    if (name.at(i) != close) continue;
    if (i + 1 >= name.size() - 1 || name.at(i + 1) != close) return false;
    ++i;  // a doubled closing character stands for one
  }
  return true;
}

}  // namespace

// With '[' and ']', "a]b" becomes "[a]]b]"; "[a]b]" is not a quoted identifier, so it is wrapped
// again as "[[a]]b]]]".
QString QuoteIdentifier(const QString& name, QChar open, QChar close) {
  if (IsQuotedIdentifier(name, open, close)) return name;
  QString inner = name;
  inner.replace(close, QString(2, close));
  return open + inner + close;
}

QString OnConflictUpsertSql(const TDBHelper& helper, const QString& schema, const QString& table,
                            const QStringList& record, const QStringList& columns,
                            const QString& keyColumn) {
  // The set list repeats every column, the key included; a record shorter than the columns gives
  // empty value texts for the rest.
  QStringList sets;
  for (int i = 0; i < columns.size(); ++i)
    sets.append(helper.QuoteName(columns.at(i)) + QLatin1Char('=') + record.value(i));
  return QStringLiteral("insert into ") + helper.QualifyName(schema, table) + QStringLiteral(" (") +
         helper.QuoteNameList(columns) + QStringLiteral(") values (") +
         record.join(QLatin1Char(',')) + QStringLiteral(") on conflict (") +
         helper.QuoteName(keyColumn) + QStringLiteral(") do update set ") +
         sets.join(QLatin1Char(','));
}

// "select * from t" with 5 gives "select * from t limit 5".
QString LimitSql(const QString& sql, int n) {
  return sql + QStringLiteral(" limit ") + QString::number(n);
}
