/*
 * Turns one driver value into the text of an export field. It picks the conversion by the value's
 * runtime type and adjusts it by the declared field type, for booleans kept as numbers, GUIDs
 * given as text and decimal separators. Integers, reals, dates and times are formatted into a
 * stack buffer with std::to_chars or the digit writers, then copied into out as Latin-1. This
 * reuses out's storage instead of going through locale formatting.
 */
#include "db/field_value_text.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <QUuid>
#include <charconv>
#include <cmath>

namespace {

// Numbers that may carry a decimal separator in their driver text.
bool IsDecimalFieldType(TFieldType type) {
  return IsNumericFieldType(type) || type == ftFMTBcd || type == ftExtended || type == ftSingle;
}

void AssignLatin1(QString& out, const char* text, qsizetype length) {
  // resize keeps out's buffer when it is large enough and not shared, so no allocation happens for
  // each value.
  out.resize(length);
  QChar* data = out.data();
  for (qsizetype i = 0; i < length; ++i) data[i] = QLatin1Char(text[i]);
}

void LocalizeDecimalPoint(QString& out) {
  const QChar separator = NumberDecimalSeparator();
  // With a comma as separator, "3.25" becomes "3,25".
  if (separator != QLatin1Char('.')) out.replace(QLatin1Char('.'), separator);
}

void AssignHex(QString& out, const QByteArray& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  out.resize(bytes.size() * 2);
  QChar* data = out.data();
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes.at(i));
    // High nibble first, so byte 0x1F gives "1F".
    data[2 * i] = QLatin1Char(kDigits[byte >> 4]);
    data[2 * i + 1] = QLatin1Char(kDigits[byte & 0x0F]);
  }
}

char* PutDigits(char* at, int value, int width) {
  // Writes from the right and pads with zeros, so value 7 at width 2 gives "07". Digits beyond the
  // width are dropped.
  for (int i = width - 1; i >= 0; --i) {
    at[i] = char('0' + value % 10);
    value /= 10;
  }
  return at + width;
}

char* PutDate(char* at, const QDate& date) {
  at = PutDigits(at, date.year(), 4);
  *at++ = '-';
  at = PutDigits(at, date.month(), 2);
  *at++ = '-';
  return PutDigits(at, date.day(), 2);
}

char* PutTime(char* at, const QTime& time) {
  at = PutDigits(at, time.hour(), 2);
  *at++ = ':';
  at = PutDigits(at, time.minute(), 2);
  *at++ = ':';
  at = PutDigits(at, time.second(), 2);
  // Milliseconds appear only when non-zero: 12:30:05.040 gives "12:30:05.040", while 12:30:05.000
  // gives "12:30:05".
  if (time.msec() != 0) {
    *at++ = '.';
    at = PutDigits(at, time.msec(), 3);
  }
  return at;
}

template <class Int>
void AssignInteger(QString& out, Int value) {
  char buffer[32];
  // 32 bytes hold the decimal text of any 64-bit integer, which is at most 20 digits plus a sign.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  AssignLatin1(out, buffer, result.ptr - buffer);
}

template <class Real>
void AssignReal(QString& out, Real value) {
  if (!std::isfinite(value)) {
    out = NonFiniteText(double(value));
    return;
  }
  char buffer[64];
  // to_chars without a format gives the shortest text that reads back as the same value, so 2.5
  // gives "2.5".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  AssignLatin1(out, buffer, result.ptr - buffer);
  LocalizeDecimalPoint(out);
}

// A GUID that a driver gives as bare text is written as the braced, upper-case
// form of other GUID values.
void AssignGuid(QString& out) {
  // Text that is already braced is only upper-cased, and empty text stays empty.
  if (out.isEmpty() || out.startsWith(QLatin1Char('{'))) {
    out = out.toUpper();
    return;
  }
  out = QLatin1Char('{') + out.toUpper() + QLatin1Char('}');
}

}  // namespace

QString NonFiniteText(double value) {
  if (std::isnan(value)) return QStringLiteral("NaN");
  return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
}

QChar NumberDecimalSeparator() {
  // Computed once, from the system locale, on the first call.
  static const QChar separator = [] {
    const QString point = QLocale::system().decimalPoint();
    // A separator longer than one character falls back to ".".
    return point.size() == 1 ? point.at(0) : QLatin1Char('.');
  }();
  return separator;
}

void FieldValueText(const QVariant& value, TFieldType type, QString& out) {
  if (value.isNull()) {
    out.clear();
    return;
  }
  // 40 bytes hold the longest date-time text: 10 date characters, a blank and 12 time characters.
  char buffer[40];
  switch (value.typeId()) {
    case QMetaType::QString:
      out = value.toString();
      if (IsDecimalFieldType(type)) LocalizeDecimalPoint(out);
      if (type == ftGuid) AssignGuid(out);
      return;
    case QMetaType::QByteArray:
      AssignHex(out, value.toByteArray());
      return;
    case QMetaType::Int:
    case QMetaType::LongLong:
      // SQLite keeps booleans as 0 and 1.
      if (type == ftBoolean) {
        out = value.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
        return;
      }
      AssignInteger(out, value.toLongLong());
      return;
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Long:
      // These narrower types have no boolean case and are always written as numbers.
      AssignInteger(out, value.toLongLong());
      return;
    case QMetaType::UInt:
      // ODBC drivers give SQL Server's bit as an unsigned number.
      if (type == ftBoolean) {
        out = value.toUInt() != 0 ? QStringLiteral("True") : QStringLiteral("False");
        return;
      }
      AssignInteger(out, value.toULongLong());
      return;
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
      AssignInteger(out, value.toULongLong());
      return;
    case QMetaType::Double:
      AssignReal(out, value.toDouble());
      return;
    case QMetaType::Float:
      // The shortest text of the single-precision value (0.1, not 0.100000001...).
      AssignReal(out, value.toFloat());
      return;
    case QMetaType::Bool:
      out = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
      return;
    case QMetaType::QDate:
      AssignLatin1(out, buffer, PutDate(buffer, value.toDate()) - buffer);
      return;
    case QMetaType::QTime:
      AssignLatin1(out, buffer, PutTime(buffer, value.toTime()) - buffer);
      return;
    case QMetaType::QDateTime: {
      const QDateTime dateTime = value.toDateTime();
      char* at = PutDate(buffer, dateTime.date());
      *at++ = ' ';
      at = PutTime(at, dateTime.time());
      AssignLatin1(out, buffer, at - buffer);
      return;
    }
    case QMetaType::QUuid:
      // The braced form is upper-cased to match GUIDs that arrive as text.
      out = value.toUuid().toString(QUuid::WithBraces).toUpper();
      return;
    default:
      // Types not listed, such as decimals a driver hands over in other forms, use QVariant's own
      // text.
      out = value.toString();
      return;
  }
}
