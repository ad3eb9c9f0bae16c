#include "db/db_provider.h"

#include <QSqlRecord>

#include "db/exact_value_reader.h"

QString TDBProvider::GetCountSql(const QString& sql) const {
  QString inner = sql.trimmed();
  while (inner.endsWith(QLatin1Char(';'))) inner = inner.chopped(1).trimmed();
  return QStringLiteral("select count(*) from (") + inner + QStringLiteral("\n) tarvelo_count");
}

QString TDBProvider::ErrorText(const QSqlError& error) const {
  return error.text().trimmed();
}

QString TDBProvider::GetFieldName(const QSqlQuery& query, int column) const {
  return query.record().fieldName(column);
}

std::unique_ptr<TExactValueReader> TDBProvider::NewExactValueReader(const QSqlQuery&) const {
  return nullptr;
}
