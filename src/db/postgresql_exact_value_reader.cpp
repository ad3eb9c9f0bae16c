/*
 * Marks the date, time and time-stamp columns of a QPSQL query's libpq result and copies their
 * server texts for each row. ForResult sizes the kind and value lists once. ReadRow must then run
 * for each current row before Value is read.
 */
#include "db/postgresql_exact_value_reader.h"

#include <libpq-fe.h>

#include "db/db_error.h"
#include "db/postgres_result.h"

namespace {

// Type OIDs of the columns read here.
constexpr Oid kDate = 1082;
constexpr Oid kTime = 1083;
constexpr Oid kTimestamp = 1114;
constexpr Oid kTimestampTz = 1184;
constexpr Oid kTimeTz = 1266;

}  // namespace

namespace detail {

QString PostgresOffsetText(const QString& serverText) {
  // The offset follows the clock, which follows the date's blank (if any).
  const qsizetype clock = serverText.indexOf(QLatin1Char(' ')) + 1;
  // For "2024-02-29 13:14:15.5+05:30" the scan starts at 11, after the blank, so the date's
  // hyphens are skipped, and it finds the sign at 21. For "13:14:15-08" there is no blank, so the
  // scan starts at 0.
  qsizetype sign = -1;
  for (qsizetype i = clock; i < serverText.size(); ++i) {
    const QChar c = serverText.at(i);
    if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
      sign = i;
      break;
    }
  }
  // When no sign is found (-1), or the sign is the first character, the text comes back unchanged.
  if (sign <= 0) return serverText;
  qsizetype end = serverText.indexOf(QLatin1Char(' '), sign);
  if (end < 0) end = serverText.size();
  QString offset = serverText.mid(sign, end - sign);
  // An hour-only offset such as "-08" becomes "-08:00"; "+00:53:28" keeps its seconds.
  if (!offset.contains(QLatin1Char(':'))) offset += QStringLiteral(":00");
  return serverText.left(sign) + QLatin1Char(' ') + offset + serverText.mid(end);
}

}  // namespace detail

std::unique_ptr<TPostgreSQLExactValueReader> TPostgreSQLExactValueReader::ForResult(
    const QSqlQuery& query) {
  const PGresult* result = PostgresResultOf(query);
  if (!result) return nullptr;
  const int columns = PQnfields(result);
  auto reader = std::unique_ptr<TPostgreSQLExactValueReader>(new TPostgreSQLExactValueReader());
  // Columns of other types stay None and are not counted.
  reader->FKinds.resize(size_t(columns), TKind::None);
  bool any = false;
  for (int i = 0; i < columns; ++i) {
    switch (PQftype(result, i)) {
      case kDate:
      case kTime:
      case kTimestamp:
        reader->FKinds[size_t(i)] = TKind::Text;
        break;
      case kTimestampTz:
      case kTimeTz:
        reader->FKinds[size_t(i)] = TKind::TextWithOffset;
        break;
      default:
        continue;
    }
    any = true;
  }
  if (!any) return nullptr;
  reader->FValues.resize(reader->FKinds.size());
  return reader;
}

bool TPostgreSQLExactValueReader::Covers(int column) const {
  return column >= 0 && size_t(column) < FKinds.size() && FKinds[size_t(column)] != TKind::None;
}

const QVariant& TPostgreSQLExactValueReader::Value(int column) const {
  return FValues.at(size_t(column));
}

void TPostgreSQLExactValueReader::ReadRow(const QSqlQuery& query) {
  const PGresult* result = PostgresResultOf(query);
  if (!result) throw EDBError(QStringLiteral("The query has no open result"));
  const int row = PostgresCurrentRow(query);
  // The current row must lie inside the result, and the result's column count must still match the
  // kinds that ForResult made.
  if (row < 0 || row >= PQntuples(result) || size_t(PQnfields(result)) != FKinds.size())
    throw EDBError(QStringLiteral("The query has no current row"));
  for (size_t i = 0; i < FKinds.size(); ++i) {
    if (FKinds[i] == TKind::None) continue;
    const int column = int(i);
    if (PQgetisnull(result, row, column)) {
      // A null becomes a null QVariant typed as QString, so it has the same type as the texts.
      FValues[i] = QVariant(QMetaType::fromType<QString>());
      continue;
    }
    const QString text = QString::fromLatin1(PQgetvalue(result, row, column));
    FValues[i] = FKinds[i] == TKind::TextWithOffset ? detail::PostgresOffsetText(text) : text;
  }
}
