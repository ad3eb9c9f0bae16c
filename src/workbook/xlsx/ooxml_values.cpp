/*
 * Turns SpreadsheetML value texts into model values. ParseDateTime is the single date scanner
 * behind both ParseIsoDate, which gives serial days, and ParseW3cdtf, which gives Unix seconds.
 * DaysFromCivil gives both of them one common day count from 1970-01-01.
 */
#include "workbook/xlsx/ooxml_values.h"

#include <charconv>
#include <cmath>

#include "workbook/base/text_util.h"
#include "workbook/model/xls_cell_mmu.h"

namespace workbook::ooxml {
namespace {

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() &&
         (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years are counted from March so that the leap day falls at the end of a year, with 146097 days
  // per 400-year era. Tracing 1970-01-01: y is 1969, era 4, yoe 369, doy 306, doe 135080, and
  // 4*146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool Digits(std::string_view s, size_t at, size_t n, int& value) {
  if (at + n > s.size()) return false;
  value = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    value = value * 10 + (s[i] - '0');
  }
  return true;
}

struct TDateTime {
  int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
  double Fraction = 0;  // of a second
  size_t End = 0;       // position after what was parsed
};

// "YYYY-MM-DD", optionally followed by "THH:MM[:SS[.fff]]"; or "HH:MM:SS" alone
// (a time of day, day 0).
bool ParseDateTime(std::string_view s, TDateTime& t) {
  size_t p = 0;
  // The date form is chosen by a dash at index 4. "12:30:00" has none, so it is read as a time
  // only, and Year, Month and Day stay at 0.
  if (s.size() >= 10 && s[4] == '-') {
    if (!Digits(s, 0, 4, t.Year) || !Digits(s, 5, 2, t.Month) || s[7] != '-' ||
        !Digits(s, 8, 2, t.Day))
      return false;
    if (t.Month < 1 || t.Month > 12 || t.Day < 1 || t.Day > 31) return false;
    p = 10;
    if (p == s.size() || s[p] != 'T') {
      t.End = p;
      return true;
    }
    ++p;
  }
  if (!Digits(s, p, 2, t.Hour) || p + 2 >= s.size() || s[p + 2] != ':' ||
      !Digits(s, p + 3, 2, t.Minute))
    return false;
  p += 5;
  if (p < s.size() && s[p] == ':') {
    if (!Digits(s, p + 1, 2, t.Second)) return false;
    p += 3;
    if (p < s.size() && s[p] == '.') {
      size_t q = p + 1;
      double scale = 0.1;
      while (q < s.size() && s[q] >= '0' && s[q] <= '9') {
        t.Fraction += (s[q] - '0') * scale;
        scale /= 10;
        ++q;
      }
      p = q;
    }
  }
  // Up to 24 hours and up to 60 seconds pass here, so "24:00:00" and a leap second are accepted;
  // the month and day ranges were checked above.
  if (t.Hour > 24 || t.Minute > 59 || t.Second > 60) return false;
  t.End = p;
  return true;
}

}  // namespace

// A text without "_x" is returned after conversion alone. Otherwise each "_x" + four hex digits +
// "_" (seven characters) becomes one UTF-16 unit, e.g. "_x000D_" becomes a carriage return; a run
// holding a non-hex digit is copied as it stands.
std::u16string DecodeText(std::string_view utf8) {
  std::u16string text = FromUtf8(utf8);
  if (text.find(u"_x") == std::u16string::npos) return text;
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
      int value = 0;
      bool hex = true;
      for (size_t k = i + 2; k < i + 6; ++k) {
        const int digit = HexDigit(text[k]);
        if (digit < 0) hex = false;
        value = value * 16 + digit;
      }
      if (hex) {
        out += static_cast<char16_t>(value);
        i += 6;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::u16string TableForm(std::u16string_view decoded) {
  std::u16string out;
  out.reserve(decoded.size());
  for (size_t i = 0; i < decoded.size(); ++i) {
    // Example: "_x0041_" becomes "_x005F_x0041_", which DecodeText reads back as "_" followed by
    // "x0041_", giving the same "_x0041_" again.
    if (i + 6 < decoded.size() && decoded[i] == u'_' && decoded[i + 1] == u'x' &&
        decoded[i + 6] == u'_')
      out += u"_x005F";
    out += decoded[i];
  }
  return out;
}

// Up to four letters are read, in either case, as a base-26 column in which A is 1: "AB" gives
// 1*26 + 2 = 28, stored as column 27.
bool ParseCellReference(std::string_view text, int& col, int& row) {
  size_t p = 0;
  int64_t c = 0;
  while (p < text.size() && p < 4) {
    char ch = text[p];
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    if (ch < 'A' || ch > 'Z') break;
    c = c * 26 + (ch - 'A' + 1);
    ++p;
  }
  int64_t r = 0;
  if (p == 0 || c > kMaxColumns) return false;
  // The text after the letters must start with a digit, because ParseInteger alone would accept
  // leading blanks or a "+". The row must lie in 1 through kMaxRows and is stored 0-based.
  if (!ParseInteger(text.substr(p), 1, kMaxRows, r) || text[p] < '0' || text[p] > '9') return false;
  col = static_cast<int>(c - 1);
  row = static_cast<int>(r - 1);
  return true;
}

bool ParseNumber(std::string_view text, double& value) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  if (text == "INF" || text == "-INF" || text == "NaN") {
    value = text == "NaN" ? NAN : (text == "INF" ? HUGE_VAL : -HUGE_VAL);
    return true;
  }
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // When the value is out of range, its sign and exponent decide the result: "1e400" gives
  // HUGE_VAL, "-1e400" gives -HUGE_VAL and "1e-400" gives 0.
  if (error == std::errc::result_out_of_range && end == text.data() + text.size()) {
    // Beyond the double range: an overflow is infinite, an underflow zero.
    value = 0;
    for (char c : text)
      if (c >= '1' && c <= '9') {
        const size_t e = text.find_first_of("eE");
        value = (e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-')
                    ? 0
                    : HUGE_VAL;
        break;
      }
    if (text.front() == '-') value = -value;
    return true;
  }
  return error == std::errc() && end == text.data() + text.size();
}

bool ParseInteger(std::string_view text, int64_t min, int64_t max, int64_t& value) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size() &&
         value >= min && value <= max;
}

int64_t IntegerAttribute(const char* text, int64_t min, int64_t max, int64_t fallback) {
  int64_t value;
  return text && ParseInteger(text, min, max, value) ? value : fallback;
}

double NumberAttribute(const char* text, double fallback) {
  double value;
  return text && ParseNumber(text, value) && std::isfinite(value) ? value : fallback;
}

bool ParseBoolean(const char* text, bool fallback) {
  if (!text) return fallback;
  const std::string_view t = Trim(text);
  if (t == "1" || t == "true") return true;
  if (t == "0" || t == "false") return false;
  return fallback;
}

uint8_t ErrorCode(std::string_view text) {
  text = Trim(text);
  for (uint8_t code : {errNull, errDiv0, errValue, errRef, errName, errNum, errNA})
    if (text == ErrorText(code)) return code;
  return errNA;
}

bool ParseIsoDate(std::string_view text, bool date1904, double& serial) {
  text = Trim(text);
  TDateTime t;
  if (!ParseDateTime(text, t)) return false;
  // A zone suffix is accepted and ignored: serial dates carry no zone.
  const std::string_view zone = text.substr(t.End);
  // The zone is only checked for its shape: "Z", or a sign followed by five characters such as
  // "+05:30". Its offset is not applied.
  if (!zone.empty() && zone != "Z" && !((zone[0] == '+' || zone[0] == '-') && zone.size() == 6))
    return false;
  double days = 0;
  if (t.Year != 0 || t.Month != 0) {
    const int64_t day = DaysFromCivil(t.Year, t.Month, t.Day);
    if (date1904) {
      days = static_cast<double>(day - DaysFromCivil(1904, 1, 1));
    } else {
      // Day 1 is 1900-01-01 and day 60 the 29 February 1900 that never was.
      days = static_cast<double>(day - DaysFromCivil(1899, 12, 31));
      // Worked example in the 1900 system: 1900-02-28 lies 59 days after 1899-12-31 and stays 59,
      // while 1900-03-01 lies 60 days after and becomes 61, which leaves 60 for the fictitious
      // leap day.
      if (day >= DaysFromCivil(1900, 3, 1)) days += 1;
    }
  }
  serial = days + (t.Hour * 3600.0 + t.Minute * 60.0 + t.Second + t.Fraction) / 86400.0;
  return true;
}

std::time_t ParseW3cdtf(std::string_view text) {
  text = Trim(text);
  TDateTime t;
  // A full date is required: shorter texts, time-only values and year 0000 all give 0, the same
  // result as a failure.
  if (text.size() < 10 || !ParseDateTime(text, t) || t.Year == 0) return 0;
  int64_t seconds =
      DaysFromCivil(t.Year, t.Month, t.Day) * 86400 + t.Hour * 3600 + t.Minute * 60 + t.Second;
  const std::string_view zone = text.substr(t.End);
  int zh = 0, zm = 0;
  // An offset is subtracted to reach UTC, so "2006-09-16T02:00:00+02:00" gives midnight UTC. "Z"
  // or a malformed zone leaves the time as written, and the fraction of a second is dropped.
  if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && Digits(zone, 1, 2, zh) &&
      zone[3] == ':' && Digits(zone, 4, 2, zm))
    seconds -= (zone[0] == '+' ? 1 : -1) * (zh * 3600 + zm * 60);
  return static_cast<std::time_t>(seconds);
}

}  // namespace workbook::ooxml
