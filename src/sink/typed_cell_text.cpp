/*
 * Parses the texts of date, time and boolean column values into what typed workbook cells hold.
 * DaysFromCivil turns a date, checked against real month lengths, into days from 1970, and
 * DateSerial shifts that count to the 1900 or 1904 epoch. A time becomes a part of a day kept
 * below one, and a date-time adds that part to the date's serial. Each parser must consume the
 * whole text, so trailing characters make it fail.
 */
#include "sink/typed_cell_text.h"

#include <cmath>

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(int y, int m, int d) {
  // Counting years from March puts the leap day at the end of the year, which keeps the month
  // offsets fixed; for 1970-01-01 the year becomes 1969, the day of year 306, the day of era
  // 135080, and the result 0.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = int(y - era * 400);
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool IsLeap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Reads exactly `count` digits at `at`.
bool Digits(QStringView text, qsizetype& at, int count, int& value) {
  // `at` moves only on success; a short text or a non-ASCII-digit fails.
  if (at + count > text.size()) return false;
  value = 0;
  for (int i = 0; i < count; ++i) {
    const char16_t c = text[at + i].unicode();
    if (c < u'0' || c > u'9') return false;
    value = value * 10 + (c - u'0');
  }
  at += count;
  return true;
}

bool Expect(QStringView text, qsizetype& at, char16_t c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

bool ReadDate(QStringView text, qsizetype& at, int& y, int& m, int& d) {
  return Digits(text, at, 4, y) && Expect(text, at, u'-') && Digits(text, at, 2, m) &&
         Expect(text, at, u'-') && Digits(text, at, 2, d) && m >= 1 && m <= 12 && d >= 1 &&
         d <= DaysInMonth(y, m);
}

// Part of a day of "hh:mm[:ss[.f...]]".
bool ReadTime(QStringView text, qsizetype& at, double& dayPart, int& fractionDigits) {
  int h = 0, mi = 0, s = 0;
  if (!Digits(text, at, 2, h) || !Expect(text, at, u':') || !Digits(text, at, 2, mi)) return false;
  double fraction = 0;
  fractionDigits = 0;
  if (at < text.size() && text[at] == u':') {
    ++at;
    if (!Digits(text, at, 2, s)) return false;
    if (at < text.size() && text[at] == u'.') {
      ++at;
      double scale = 0.1;
      while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
        // More than nine fraction digits fail the whole time rather than being cut, which keeps
        // FractionDigits within its limit.
        if (++fractionDigits > 9) return false;
        fraction += (text[at].unicode() - u'0') * scale;
        scale /= 10;
        ++at;
      }
      if (fractionDigits == 0) return false;
    }
  }
  if (h > 23 || mi > 59 || s > 59) return false;
  // For example 12:30:15.5 gives (750 * 60 + 15.5) / 86400 = 45015.5 / 86400, about 0.5210.
  dayPart = ((h * 60.0 + mi) * 60.0 + s + fraction) / 86400.0;
  // A fraction just short of a second must not round the time into the next day.
  if (dayPart >= 1) dayPart = std::nextafter(1.0, 0.0);
  return true;
}

bool DateSerial(int y, int m, int d, bool date1904, double& serial) {
  if (date1904) {
    const long long days = DaysFromCivil(y, m, d) - DaysFromCivil(1904, 1, 1);
    if (days < 0) return false;
    serial = double(days);
    return true;
  }
  long long days = DaysFromCivil(y, m, d) - DaysFromCivil(1899, 12, 30);
  // The 1900 system counts a 29 February 1900 that never was.
  if (days < DaysFromCivil(1900, 3, 1) - DaysFromCivil(1899, 12, 30)) --days;
  if (days < 1) return false;
  serial = double(days);
  return true;
}

}  // namespace

bool ParseDateTimeText(QStringView text, TDateTimeKind kind, bool date1904,
                       TDateTimeSerial& value) {
  qsizetype at = 0;
  value = {};
  if (kind == TDateTimeKind::Time) {
    double dayPart = 0;
    if (!ReadTime(text, at, dayPart, value.FractionDigits) || at != text.size()) return false;
    value.Serial = dayPart;
    return true;
  }
  int y = 0, m = 0, d = 0;
  if (!ReadDate(text, at, y, m, d) || !DateSerial(y, m, d, date1904, value.Serial)) return false;
  if (at == text.size()) return true;
  if (kind == TDateTimeKind::Date) return false;
  if (text[at] != u' ' && text[at] != u'T') return false;
  ++at;
  double dayPart = 0;
  if (!ReadTime(text, at, dayPart, value.FractionDigits) || at != text.size()) return false;
  // Nor the date-time into the next day (the sum is rounded to the double).
  const double day = value.Serial;
  value.Serial += dayPart;
  if (value.Serial >= day + 1) value.Serial = std::nextafter(day + 1, 0.0);
  return true;
}

bool ParseBooleanText(QStringView text, bool& value) {
  // Only exact texts match, with no trimming, so " 1" or "yes" fail.
  if (text == u"1" || text.compare(u"true", Qt::CaseInsensitive) == 0) {
    value = true;
    return true;
  }
  if (text == u"0" || text.compare(u"false", Qt::CaseInsensitive) == 0) {
    value = false;
    return true;
  }
  return false;
}

int CharacterCount(QStringView text) {
  int count = 0;
  for (const QChar c : text)
    if (!c.isLowSurrogate()) ++count;
  return count;
}
