#pragma once
// Reading the value texts of date, time and boolean columns for
// typed workbook cells. The row source writes dates as "yyyy-mm-dd", times as
// "hh:mm:ss" with ".zzz" when there are milliseconds, and date-times as both
// joined by a blank; databases that keep dates as text may give a "T" in
// place of the blank or more fraction digits. Anything else does not parse.
#include <QStringView>

enum class TDateTimeKind { Date, Time, DateTime };

struct TDateTimeSerial {
  double Serial = 0;       // days (time: part of a day) as workbooks count them
  int FractionDigits = 0;  // digits of the fraction of a second, at most 9
};

// A date as "yyyy-mm-dd" (Date; for DateTime too, as midnight), a time as
// "hh:mm", "hh:mm:ss" or "hh:mm:ss.f..." (Time), a date-time as the date, a
// blank or "T", and the time (DateTime). Serial numbers count days from
// 1899-12-30 as the 1900 date system does (with its 29 February 1900 counted,
// so dates before March 1900 are one lower, and dates before 1900 do not
// parse), or from 1904-01-01 with date1904.
bool ParseDateTimeText(QStringView text, TDateTimeKind kind, bool date1904, TDateTimeSerial& value);

// "True"/"False" in any letter case, and "1"/"0".
bool ParseBooleanText(QStringView text, bool& value);

// The characters of a text as a reader counts them: surrogate pairs as one.
int CharacterCount(QStringView text);
