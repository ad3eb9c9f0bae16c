#pragma once
// TPostgreSQLExactValueReader: PostgreSQL values that QPSQL cannot give exactly,
// taken as the server's own texts from the libpq result behind the query.
//
//   date, time, timestamp   the ISO texts ("yyyy-MM-dd", "HH:mm:ss",
//                           "yyyy-MM-dd HH:mm:ss") with the whole stored
//                           fraction when there is one (QPSQL keeps
//                           milliseconds only and cannot read infinity or
//                           dates before Christ, which keep their texts).
//   timestamptz, timetz     the same followed by " +hh:mm" (or " -hh:mm"):
//                           the offset of the session's time zone, with the
//                           minutes always written (QPSQL drops the offset).
//
// The server writes these texts in the ISO date style, which QPSQL sets when
// it connects.
#include <QString>
#include <memory>
#include <vector>

#include "db/exact_value_reader.h"

class TPostgreSQLExactValueReader : public TExactValueReader {
 public:
  // Null when no column of the result needs it, or when the result is not a
  // QPSQL one.
  static std::unique_ptr<TPostgreSQLExactValueReader> ForResult(const QSqlQuery& query);

  bool Covers(int column) const override;
  void ReadRow(const QSqlQuery& query) override;
  const QVariant& Value(int column) const override;

 private:
  enum class TKind { None, Text, TextWithOffset };

  std::vector<TKind> FKinds;
  std::vector<QVariant> FValues;
};

namespace detail {

// A server text of a value with a time-zone offset ("2024-02-29 13:14:15.5+05:30",
// "13:14:15-08", "0044-03-15 12:00:00+00:53:28 BC") with a blank before the
// offset and its minutes written ("... +05:30", "13:14:15 -08:00"); a text
// without an offset comes back as it is.
QString PostgresOffsetText(const QString& serverText);

}  // namespace detail
