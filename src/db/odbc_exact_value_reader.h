#pragma once
// TOdbcExactValueReader: SQL Server values that QODBC cannot give exactly, read
// straight from the ODBC statement behind a QODBC result.
//
//   decimal, numeric, money   the driver's full text. QODBC sizes its text
//                             buffer from the column's precision, one place
//                             short for a negative value that uses every digit,
//                             and the driver hands out the rest of a number
//                             only once, so the last digit was lost.
//   float, real               the binary value, written as its shortest text
//                             (QODBC's text buffer is too short for large
//                             exponents).
//   datetime, datetime2       "yyyy-MM-dd HH:mm:ss" and the whole stored
//                             fraction with the column's scale, when it is not
//                             zero (QODBC keeps milliseconds only); a driver
//                             that tells no scale gets every digit up to the
//                             last that is not zero.
//   time, datetimeoffset      ISO texts: "HH:mm:ss", then "." and the fraction
//                             with the column's scale when it is not zero;
//                             datetimeoffset as "yyyy-MM-dd " + that + " +hh:mm".
//                             (QODBC gives the driver's structs as bytes.)
//
// The covered values are read with SQLGetData right after each fetch, before
// QODBC reads the row; the driver (FreeTDS) holds the whole row and lets its
// columns be read in any order.
#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include "db/exact_value_reader.h"

class TOdbcExactValueReader : public TExactValueReader {
 public:
  // Null when no column of the result needs it, or when the result is not a
  // QODBC one.
  static std::unique_ptr<TOdbcExactValueReader> ForResult(const QSqlQuery& query);

  bool Covers(int column) const override;
  void ReadRow(const QSqlQuery& query) override;
  const QVariant& Value(int column) const override;

 private:
  enum class TKind { None, DecimalText, Double, Single, TimeStamp, Time, TimeStampOffset };
  struct TColumn {
    TKind Kind = TKind::None;
    int Scale = 0;
  };

  QVariant ReadColumn(void* statement, int column, const TColumn& info) const;

  std::vector<TColumn> FColumns;
  std::vector<QVariant> FValues;
};

namespace detail {

// Texts of SQL Server's time and datetimeoffset driver structs (little-endian
// SQL_SS_TIME2_STRUCT and SQL_SS_TIMESTAMPOFFSET_STRUCT) for a column of the
// given scale; empty when the bytes are not such a struct.
QString OdbcTime2Text(const QByteArray& bytes, int scale);
QString OdbcTimeStampOffsetText(const QByteArray& bytes, int scale);
// "yyyy-MM-dd HH:mm:ss" and the fraction (nanoseconds) with `scale` digits when
// it is not zero.
QString OdbcTimeStampText(int year, int month, int day, int hour, int minute, int second,
                          quint32 fraction, int scale);

}  // namespace detail
