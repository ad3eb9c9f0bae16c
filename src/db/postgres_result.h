#pragma once
// The libpq result behind an active QPSQL query, for the PostgreSQL provider's
// own reading of column types and value texts.
#include <QSqlQuery>

struct pg_result;

// The result holding the query's current row; null when the query has none
// (not active, or not a QPSQL query).
pg_result* PostgresResultOf(const QSqlQuery& query);
// The row of that result that is the query's current row: a forward-only
// query holds one row per result (single-row mode), others the whole result.
int PostgresCurrentRow(const QSqlQuery& query);
