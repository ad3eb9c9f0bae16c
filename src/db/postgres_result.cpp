/*
 * Takes libpq's result out of a QPSQL query's handle and maps the query's position to a row of
 * that result. When there is no such result, the callers get null.
 */
#include "db/postgres_result.h"

#include <libpq-fe.h>

#include <QSqlResult>
#include <QVariant>

pg_result* PostgresResultOf(const QSqlQuery& query) {
  const QSqlResult* result = query.result();
  if (!result) return nullptr;
  const QVariant handle = result->handle();
  if (!handle.isValid()) return nullptr;
  // Qt names the type after the struct behind libpq's typedef.
  const char* name = handle.typeName();
  if (qstrcmp(name, "pg_result*") != 0 && qstrcmp(name, "PGresult*") != 0) return nullptr;
  // The variant holds the pointer itself, so one dereference of its data gives the result.
  return *static_cast<PGresult* const*>(handle.constData());
}

int PostgresCurrentRow(const QSqlQuery& query) {
  return query.isForwardOnly() ? 0 : query.at();
}
