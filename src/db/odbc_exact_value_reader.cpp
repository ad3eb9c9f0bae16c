/*
 * Reads decimal, floating, time-stamp, time and datetimeoffset columns of a QODBC result straight
 * through SQLGetData of the driver manager, instead of taking QODBC's converted values. ForResult
 * looks at the result's record once and gives each column a kind and a scale from its ODBC SQL
 * type. It returns no reader when nothing is covered, or when the statement handle or SQLGetData
 * can not be found. ReadRow must then run after each fetch and before QODBC reads that row. It
 * fills FValues through ReadColumn, which turns the driver's buffers into QVariants with the
 * detail text helpers, and Value hands back what the last ReadRow stored.
 */
#include "db/odbc_exact_value_reader.h"

#include <sql.h>
#include <sqlext.h>

#include <QLibrary>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <cstring>
#include <utility>

#include "db/db_error.h"

namespace {

// SQL Server's own ODBC SQL types.
constexpr SQLSMALLINT kSsTime2 = -154;
constexpr SQLSMALLINT kSsTimestampOffset = -155;

// Byte sizes of the two driver structs fetched as SQL_C_BINARY; the detail parsers refuse bytes of
// any other size.
constexpr int kTime2StructSize = 12;
constexpr int kTimestampOffsetStructSize = 20;

using TSQLGetData = SQLRETURN (*)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*);
using TSQLGetDiagRec = SQLRETURN (*)(SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLCHAR*, SQLINTEGER*,
                                     SQLCHAR*, SQLSMALLINT, SQLSMALLINT*);

// The driver manager QODBC itself is linked with; it is already loaded, so
// this only looks the two functions up.
struct TOdbcFunctions {
  TSQLGetData GetData = nullptr;
  TSQLGetDiagRec GetDiagRec = nullptr;
};

// Resolved once, on first use, in a function-local static. The libraries are tried in turn and the
// loop stops at the first that has SQLGetData, so GetDiagRec comes from that same library. When
// neither library resolves, GetData stays null and ForResult gives no reader.
const TOdbcFunctions& Odbc() {
  static const TOdbcFunctions functions = [] {
    TOdbcFunctions found;
    // unixODBC on Linux, the system's driver manager on Windows.
    const std::pair<const char*, int> libraries[] = {{"odbc", 2}, {"odbc32", -1}};
    for (const auto& [name, version] : libraries) {
      // On Unix, version 2 asks for the file name with ".so.2"; -1 takes the name without a
      // version.
      QLibrary library(QLatin1String(name), version);
      found.GetData = reinterpret_cast<TSQLGetData>(library.resolve("SQLGetData"));
      found.GetDiagRec = reinterpret_cast<TSQLGetDiagRec>(library.resolve("SQLGetDiagRec"));
      if (found.GetData) break;
    }
    return found;
  }();
  return functions;
}

// Only the statement's first diagnostic record is read, and it is trimmed; without SQLGetDiagRec,
// or when that call fails, a fixed message is returned.
QString DiagnosticText(SQLHSTMT statement) {
  SQLCHAR state[6] = {};
  SQLCHAR message[1024] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  if (Odbc().GetDiagRec &&
      SQL_SUCCEEDED(Odbc().GetDiagRec(SQL_HANDLE_STMT, statement, 1, state, &native, message,
                                      sizeof message, &length)))
    return QString::fromUtf8(reinterpret_cast<const char*>(message)).trimmed();
  return QStringLiteral("Can not read the column value");
}

// QODBC's result handle is a QVariant holding the SQLHSTMT as void*. Any other type, or no result,
// yields null, which callers take to mean the result is not a QODBC one.
SQLHSTMT StatementOf(const QSqlQuery& query) {
  if (!query.result()) return nullptr;
  const QVariant handle = query.result()->handle();
  if (handle.metaType() != QMetaType::fromType<void*>()) return nullptr;
  return *static_cast<void* const*>(handle.constData());
}

// Pads with zeros on the left up to width; a longer number is kept whole, so Digits(12345, 4) is
// "12345".
QString Digits(quint64 value, int width) {
  return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

// The fraction (nanoseconds) with `scale` digits, after a ".", when not zero;
// with an unknown scale (below 0, a driver that does not tell) every digit up
// to the last that is not zero.
QString FractionText(quint32 nanoseconds, int scale) {
  // A zero fraction or a zero scale prints no point at all.
  if (nanoseconds == 0 || scale == 0) return {};
  if (scale < 0) {
    QString digits = Digits(nanoseconds, 9);
    while (digits.endsWith(QLatin1Char('0'))) digits.chop(1);
    return QLatin1Char('.') + digits;
  }
  // Nanoseconds hold at most 9 digits, so a larger scale is cut to 9.
  scale = qMin(scale, 9);
  // With scale 3 and 123400000 ns, the loop runs for i = 3..8, so the divisor is 1000000 and the
  // text is ".123". With scale -1 the same value becomes "123400000" and is chopped to ".1234".
  quint32 divisor = 1;
  for (int i = scale; i < 9; ++i) divisor *= 10;
  return QLatin1Char('.') + Digits(nanoseconds / divisor, scale);
}

QString ClockText(int hour, int minute, int second, quint32 fraction, int scale) {
  return Digits(hour, 2) + QLatin1Char(':') + Digits(minute, 2) + QLatin1Char(':') +
         Digits(second, 2) + FractionText(fraction, scale);
}

// memcpy reads a field at any offset without alignment or aliasing trouble; the value comes in
// host byte order.
template <class T>
T Field(const QByteArray& bytes, int offset) {
  T value;
  std::memcpy(&value, bytes.constData() + offset, sizeof value);
  return value;
}

}  // namespace

namespace detail {

QString OdbcTimeStampText(int year, int month, int day, int hour, int minute, int second,
                          quint32 fraction, int scale) {
  return Digits(year, 4) + QLatin1Char('-') + Digits(month, 2) + QLatin1Char('-') + Digits(day, 2) +
         QLatin1Char(' ') + ClockText(hour, minute, second, fraction, scale);
}

// Hour, minute and second are the first three 16-bit fields. The 32-bit fraction sits at offset 8,
// and bytes 6 and 7 are not read.
QString OdbcTime2Text(const QByteArray& bytes, int scale) {
  if (bytes.size() != kTime2StructSize) return {};
  return ClockText(Field<quint16>(bytes, 0), Field<quint16>(bytes, 2), Field<quint16>(bytes, 4),
                   Field<quint32>(bytes, 8), scale);
}

QString OdbcTimeStampOffsetText(const QByteArray& bytes, int scale) {
  if (bytes.size() != kTimestampOffsetStructSize) return {};
  // The offset's hours at 16 and minutes at 18 are signed. Either one being negative marks the
  // sign, and both are printed from their absolute values, so -5 and -30 become "-05:30".
  const int offsetHours = Field<qint16>(bytes, 16);
  const int offsetMinutes = Field<qint16>(bytes, 18);
  const bool negative = offsetHours < 0 || offsetMinutes < 0;
  // The year is read signed and the other date and clock parts unsigned, at offsets 0 to 10 in
  // steps of 2, followed by the fraction at 12.
  return OdbcTimeStampText(Field<qint16>(bytes, 0), Field<quint16>(bytes, 2),
                           Field<quint16>(bytes, 4), Field<quint16>(bytes, 6),
                           Field<quint16>(bytes, 8), Field<quint16>(bytes, 10),
                           Field<quint32>(bytes, 12), scale) +
         QLatin1Char(' ') + QLatin1Char(negative ? '-' : '+') + Digits(qAbs(offsetHours), 2) +
         QLatin1Char(':') + Digits(qAbs(offsetMinutes), 2);
}

}  // namespace detail

std::unique_ptr<TOdbcExactValueReader> TOdbcExactValueReader::ForResult(const QSqlQuery& query) {
  if (!StatementOf(query) || !Odbc().GetData) return nullptr;
  const QSqlRecord record = query.record();
  auto reader = std::unique_ptr<TOdbcExactValueReader>(new TOdbcExactValueReader());
  reader->FColumns.resize(size_t(record.count()));
  bool any = false;
  for (int i = 0; i < record.count(); ++i) {
    const QSqlField field = record.field(i);
    TColumn& column = reader->FColumns[size_t(i)];
    // For the time kinds, this many fraction digits are printed; a negative value means the driver
    // told none, and FractionText then trims trailing zeros instead.
    column.Scale = field.precision();
    // typeID is the column's ODBC SQL type. Every other type stays None and is left to QODBC.
    switch (field.typeID()) {
      case SQL_DECIMAL:
      case SQL_NUMERIC:
        column.Kind = TKind::DecimalText;
        break;
      case SQL_FLOAT:
      case SQL_DOUBLE:
        column.Kind = TKind::Double;
        break;
      case SQL_REAL:
        column.Kind = TKind::Single;
        break;
      case SQL_TYPE_TIMESTAMP:
      case SQL_TIMESTAMP:  // the ODBC 2 code FreeTDS reports
        column.Kind = TKind::TimeStamp;
        break;
      case kSsTime2:
        column.Kind = TKind::Time;
        break;
      case kSsTimestampOffset:
        column.Kind = TKind::TimeStampOffset;
        break;
      default:
        break;
    }
    any = any || column.Kind != TKind::None;
  }
  // With nothing covered, no reader is made, so callers skip the per-row reads entirely.
  if (!any) return nullptr;
  // Each slot stays an invalid QVariant until ReadRow fills the covered columns.
  reader->FValues.resize(reader->FColumns.size());
  return reader;
}

// Out-of-range indexes and uncovered columns both answer false, so callers may ask about any
// column.
bool TOdbcExactValueReader::Covers(int column) const {
  return column >= 0 && size_t(column) < FColumns.size() &&
         FColumns[size_t(column)].Kind != TKind::None;
}

// at() throws std::out_of_range for a bad index. The value is the one from the latest ReadRow, or
// an invalid QVariant for an uncovered column.
const QVariant& TOdbcExactValueReader::Value(int column) const {
  return FValues.at(size_t(column));
}

// The statement must still be on the freshly fetched row. The first failing column raises
// EDBError, and the columns after it keep the previous row's values.
void TOdbcExactValueReader::ReadRow(const QSqlQuery& query) {
  SQLHSTMT statement = StatementOf(query);
  if (!statement) throw EDBError(QStringLiteral("The query has no open result"));
  for (size_t i = 0; i < FColumns.size(); ++i)
    if (FColumns[i].Kind != TKind::None) FValues[i] = ReadColumn(statement, int(i), FColumns[i]);
}

QVariant TOdbcExactValueReader::ReadColumn(void* statement, int column, const TColumn& info) const {
  // ODBC numbers columns from 1, QSqlRecord from 0.
  const auto number = SQLUSMALLINT(column + 1);
  SQLLEN indicator = 0;
  SQLRETURN result = SQL_ERROR;
  QVariant value;
  switch (info.Kind) {
    case TKind::DecimalText: {
      // In pieces: a number may hold more digits than any buffer (PostgreSQL's
      // numeric up to 131072 before the point); the driver hands out the rest
      // of the text on the next call until SQL_NO_DATA.
      QByteArray text;
      char piece[256];
      for (;;) {
        const SQLRETURN part =
            Odbc().GetData(statement, number, SQL_C_CHAR, piece, sizeof piece, &indicator);
        // SQL_NO_DATA after at least one piece means the text is complete. On a first call it
        // stays as the result and raises EDBError below.
        if (part == SQL_NO_DATA && !text.isEmpty()) break;
        result = part;
        if (!SQL_SUCCEEDED(part) || indicator == SQL_NULL_DATA) break;
        // The driver ends each piece with a null byte, so a full 256-byte buffer carries 255
        // characters.
        const qsizetype room = qsizetype(sizeof piece) - 1;
        // While more remains (SQL_SUCCESS_WITH_INFO), the indicator is the remaining length or
        // SQL_NO_TOTAL, so all 255 characters are taken. For example, 300 digits arrive as 255 and
        // then 45, and the last call returns SQL_SUCCESS with indicator 45.
        text.append(piece, indicator == SQL_NO_TOTAL || indicator > room ? room : indicator);
        if (part == SQL_SUCCESS) break;
      }
      value = QString::fromLatin1(text);
      break;
    }
    case TKind::Double: {
      double number_value = 0;
      // Fixed-size C types ignore the buffer length, hence 0.
      result = Odbc().GetData(statement, number, SQL_C_DOUBLE, &number_value, 0, &indicator);
      value = number_value;
      break;
    }
    case TKind::Single: {
      float number_value = 0;
      result = Odbc().GetData(statement, number, SQL_C_FLOAT, &number_value, 0, &indicator);
      value = number_value;
      break;
    }
    case TKind::TimeStamp: {
      SQL_TIMESTAMP_STRUCT stamp = {};
      result =
          Odbc().GetData(statement, number, SQL_C_TYPE_TIMESTAMP, &stamp, sizeof stamp, &indicator);
      // Both datetime and datetime2 arrive in this ODBC struct, whose fraction is in nanoseconds.
      value = detail::OdbcTimeStampText(stamp.year, stamp.month, stamp.day, stamp.hour,
                                        stamp.minute, stamp.second, stamp.fraction, info.Scale);
      break;
    }
    case TKind::Time:
    case TKind::TimeStampOffset: {
      // The buffer keeps its full struct size whatever the indicator says, so the size check in
      // the detail parsers passes here.
      QByteArray bytes(info.Kind == TKind::Time ? kTime2StructSize : kTimestampOffsetStructSize,
                       '\0');
      result =
          Odbc().GetData(statement, number, SQL_C_BINARY, bytes.data(), bytes.size(), &indicator);
      value = info.Kind == TKind::Time ? detail::OdbcTime2Text(bytes, info.Scale)
                                       : detail::OdbcTimeStampOffsetText(bytes, info.Scale);
      break;
    }
    case TKind::None:
      return {};
  }
  // The conversion above has already run on whatever the buffer held; the error message is the
  // driver's first diagnostic.
  if (!SQL_SUCCEEDED(result)) throw EDBError(DiagnosticText(statement));
  // A NULL becomes a QVariant of the same type holding no value, such as an empty QString for the
  // text kinds.
  if (indicator == SQL_NULL_DATA) return QVariant(value.metaType());
  return value;
}
