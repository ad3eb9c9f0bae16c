#include "workbook/inspect/number_format_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "workbook/base/number_text.h"
#include "workbook/base/text_util.h"

namespace workbook {
namespace {

enum class TTok {
  Literal,
  Digit,     // 0 # ?
  Point,     // .
  Comma,     // ,
  Percent,   // %
  Exponent,  // E+ or E-
  General,   // the word General
  Text,      // @
  Year,
  Month,  // m runs; turned into Minute where they mean minutes
  Minute,
  Day,
  Hour,
  Second,
  SecondFraction,  // .0 .00 .000 after seconds
  AmPm,
  Elapsed,  // [h] [m] [s]
};

struct TToken {
  TTok Kind;
  std::u16string Text;  // literal text; digit char; exponent sign; AM/PM form
  int Count = 1;        // run length of date codes
  char Unit = 0;        // elapsed unit h, m or s
};

struct TSection {
  std::vector<TToken> Tokens;
  bool Condition = false;
  bool Fraction = false;
};

bool IsDateCode(char c) {
  c = char(std::tolower(static_cast<unsigned char>(c)));
  return c == 'y' || c == 'm' || c == 'd' || c == 'h' || c == 's';
}

std::vector<std::string_view> SplitSections(std::string_view code) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  bool quoted = false, bracket = false;
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (quoted) {
      quoted = c != '"';
    } else if (c == '"') {
      quoted = true;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;
    } else if (c == '[') {
      bracket = true;
    } else if (c == ']') {
      bracket = false;
    } else if (c == ';' && !bracket) {
      parts.push_back(code.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(code.substr(start));
  return parts;
}

void AddLiteral(TSection& s, std::u16string text) {
  if (!s.Tokens.empty() && s.Tokens.back().Kind == TTok::Literal)
    s.Tokens.back().Text += text;
  else
    s.Tokens.push_back({TTok::Literal, std::move(text)});
}

// Bracketed part: colours are dropped, [$sym-lcid] gives sym, [h] [mm] [ss]
// are elapsed times, anything with a comparison is a condition.
void ParseBracket(TSection& s, std::string_view inner) {
  if (!inner.empty() && inner[0] == '$') {
    const size_t dash = inner.find('-');
    AddLiteral(s,
               FromUtf8(inner.substr(1, dash == std::string_view::npos ? inner.npos : dash - 1)));
    return;
  }
  if (inner.find_first_of("<>=") != std::string_view::npos) {
    s.Condition = true;
    return;
  }
  const char c = inner.empty() ? 0 : char(std::tolower(static_cast<unsigned char>(inner[0])));
  if ((c == 'h' || c == 'm' || c == 's') &&
      inner.find_first_not_of(inner[0]) == std::string_view::npos) {
    s.Tokens.push_back({TTok::Elapsed, {}, int(inner.size()), c});
  }
}

TSection ParseSection(std::string_view code) {
  TSection s;
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    const char lower = char(std::tolower(static_cast<unsigned char>(c)));
    if (c == '"') {
      const size_t end = code.find('"', i + 1);
      const size_t stop = end == std::string_view::npos ? code.size() : end;
      AddLiteral(s, FromUtf8(code.substr(i + 1, stop - i - 1)));
      i = stop;
    } else if (c == '\\') {
      if (i + 1 < code.size()) AddLiteral(s, FromUtf8(code.substr(++i, 1)));
    } else if (c == '_') {
      ++i;
      AddLiteral(s, u" ");
    } else if (c == '*') {
      ++i;
    } else if (c == '[') {
      const size_t end = code.find(']', i);
      const size_t stop = end == std::string_view::npos ? code.size() : end;
      ParseBracket(s, code.substr(i + 1, stop - i - 1));
      i = stop;
    } else if (c == '0' || c == '#' || c == '?') {
      s.Tokens.push_back({TTok::Digit, std::u16string(1, char16_t(c))});
    } else if (c == '.') {
      if (!s.Tokens.empty() && s.Tokens.back().Kind == TTok::Second && i + 1 < code.size() &&
          code[i + 1] == '0') {
        int n = 0;
        while (i + 1 < code.size() && code[i + 1] == '0') ++i, ++n;
        s.Tokens.push_back({TTok::SecondFraction, {}, n});
      } else {
        s.Tokens.push_back({TTok::Point, {}});
      }
    } else if (c == ',') {
      s.Tokens.push_back({TTok::Comma, {}});
    } else if (c == '%') {
      s.Tokens.push_back({TTok::Percent, {}});
    } else if (c == '@') {
      s.Tokens.push_back({TTok::Text, {}});
    } else if (c == '/') {
      if (!s.Tokens.empty() && s.Tokens.back().Kind == TTok::Digit) s.Fraction = true;
      AddLiteral(s, u"/");
    } else if (lower == 'e' && i + 1 < code.size() && (code[i + 1] == '+' || code[i + 1] == '-')) {
      s.Tokens.push_back({TTok::Exponent, std::u16string(1, char16_t(code[++i]))});
    } else if (SameTextIgnoreCase(FromUtf8(code.substr(i, 7)), u"General")) {
      s.Tokens.push_back({TTok::General, {}});
      i += 6;
    } else if (SameTextIgnoreCase(FromUtf8(code.substr(i, 5)), u"AM/PM")) {
      s.Tokens.push_back({TTok::AmPm, FromUtf8(code.substr(i, 5))});
      i += 4;
    } else if (SameTextIgnoreCase(FromUtf8(code.substr(i, 3)), u"A/P")) {
      s.Tokens.push_back({TTok::AmPm, FromUtf8(code.substr(i, 3))});
      i += 2;
    } else if (IsDateCode(c)) {
      int n = 1;
      while (i + 1 < code.size() && std::tolower(static_cast<unsigned char>(code[i + 1])) == lower)
        ++i, ++n;
      const TTok kind = lower == 'y'   ? TTok::Year
                        : lower == 'm' ? TTok::Month
                        : lower == 'd' ? TTok::Day
                        : lower == 'h' ? TTok::Hour
                                       : TTok::Second;
      s.Tokens.push_back({kind, {}, n});
    } else {
      AddLiteral(s, FromUtf8(code.substr(i, 1)));
    }
  }
  return s;
}

bool IsDateSection(const TSection& s) {
  for (const TToken& t : s.Tokens)
    if (t.Kind >= TTok::Year) return true;
  return false;
}

std::u16string Ascii(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

std::u16string General(double value, const TNumberFormatSymbols& symbols) {
  std::u16string out = Ascii(NumberText(value, '.'));
  for (char16_t& c : out)
    if (c == u'.') c = symbols.DecimalSeparator;
  return out;
}

std::u16string Padded(long long value, int width) {
  std::string digits = std::to_string(value);
  if (int(digits.size()) < width) digits.insert(0, size_t(width) - digits.size(), '0');
  return Ascii(digits);
}

// ---- numbers ---------------------------------------------------------------

std::u16string FormatDigits(double v, const TSection& s, const TNumberFormatSymbols& sym) {
  // Shape of the section.
  int intPlaces = 0, fracPlaces = 0, expPlaces = 0, percents = 0, scale = 0;
  bool point = false, exponent = false, grouping = false, intHasHash = false;
  for (size_t i = 0; i < s.Tokens.size(); ++i) {
    const TToken& t = s.Tokens[i];
    if (t.Kind == TTok::Digit) {
      if (exponent)
        ++expPlaces;
      else if (point)
        ++fracPlaces;
      else
        ++intPlaces, intHasHash |= t.Text[0] == u'#';
    } else if (t.Kind == TTok::Point && !exponent) {
      point = true;
    } else if (t.Kind == TTok::Exponent) {
      exponent = true;
    } else if (t.Kind == TTok::Percent) {
      ++percents;
    } else if (t.Kind == TTok::Comma && !exponent) {
      // Between two integer placeholders it groups thousands; right after the
      // last placeholder each comma divides by 1000.
      const bool digitAfter = i + 1 < s.Tokens.size() && s.Tokens[i + 1].Kind == TTok::Digit;
      const bool digitBefore = i > 0 && s.Tokens[i - 1].Kind == TTok::Digit;
      if (digitBefore && digitAfter && !point)
        grouping = true;
      else if (digitBefore || (i > 0 && s.Tokens[i - 1].Kind == TTok::Comma))
        ++scale;
    }
  }
  v *= std::pow(100.0, percents);
  v /= std::pow(1000.0, scale);
  if (!std::isfinite(v)) return General(v, sym);  // percent signs enough to overflow

  int exp = 0;
  if (exponent && v != 0) {
    const int magnitude = int(std::floor(std::log10(v)));
    const int step = std::max(intPlaces, 1);
    exp = intHasHash && step > 1 ? int(std::floor(double(magnitude) / step)) * step
                                 : magnitude - (step - 1);
    v /= std::pow(10.0, exp);
    // Rounding may carry into one more integer digit.
    char probe[64];
    std::snprintf(probe, sizeof probe, "%.*f", fracPlaces, v);
    if (std::strtod(probe, nullptr) >= std::pow(10.0, step)) v /= 10, exp += 1;
  }
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", std::min(fracPlaces, 30), v);
  std::string whole = buffer, fraction;
  if (const size_t dot = whole.find('.'); dot != std::string::npos) {
    fraction = whole.substr(dot + 1);
    whole.resize(dot);
  }
  if (whole == "0") whole.clear();
  // Trailing zeros of the fraction that # and ? placeholders drop.
  int fracShown = fracPlaces;
  {
    int k = std::min(fracPlaces, int(fraction.size()));
    std::vector<char16_t> kinds;
    for (const TToken& t : s.Tokens)
      if (t.Kind == TTok::Digit) kinds.push_back(t.Text[0]);
    // The fraction placeholders are kinds[intPlaces .. intPlaces+fracPlaces).
    while (k > 0 && fraction[size_t(k) - 1] == '0' && kinds[size_t(intPlaces + k - 1)] != u'0') --k;
    fracShown = k;
  }
  std::string expDigits = std::to_string(std::abs(exp));
  if (int(expDigits.size()) < expPlaces)
    expDigits.insert(0, size_t(expPlaces) - expDigits.size(), '0');

  std::u16string out;
  int intIndex = 0, fracIndex = 0, expIndex = 0;
  bool inFraction = false, inExponent = false;
  const int wholeLen = int(whole.size());
  for (const TToken& t : s.Tokens) {
    switch (t.Kind) {
      case TTok::Digit: {
        const char16_t kind = t.Text[0];
        if (inExponent) {
          // All exponent digits go out at the first placeholder.
          if (expIndex++ == 0) out += Ascii(expDigits);
        } else if (inFraction) {
          if (fracIndex < fracShown)
            out += char16_t(fraction[size_t(fracIndex)]);
          else if (kind == u'?')
            out += u' ';
          ++fracIndex;
        } else {
          // Placeholder k of n takes the digit at position n-1-k from the right;
          // the first one also takes all the digits beyond the placeholders.
          const int k = intIndex++;
          const int from = k == 0 ? 0 : wholeLen - (intPlaces - k);
          const int to = wholeLen - (intPlaces - k - 1);
          for (int d = std::max(from, 0); d < to; ++d) {
            out += char16_t(whole[size_t(d)]);
            const int position = wholeLen - 1 - d;
            if (grouping && position > 0 && position % 3 == 0) out += sym.GroupSeparator;
          }
          if (to <= 0) {
            const int position = intPlaces - 1 - k;
            if (kind == u'0') {
              out += u'0';
              if (grouping && position > 0 && position % 3 == 0) out += sym.GroupSeparator;
            } else if (kind == u'?') {
              out += u' ';
            }
          }
        }
        break;
      }
      case TTok::Point:
        if (!inExponent) {
          out += sym.DecimalSeparator;  // shown even without decimals, as written
          inFraction = true;
        }
        break;
      case TTok::Exponent:
        out += u'E';
        if (exp < 0)
          out += u'-';
        else if (t.Text == u"+")
          out += u'+';
        inExponent = true;
        inFraction = false;
        break;
      case TTok::Percent:
        out += u'%';
        break;
      case TTok::Literal:
        out += t.Text;
        break;
      case TTok::General:
        out += General(v, sym);
        break;
      default:
        break;  // commas are placed with the digits; scaling commas show nothing
    }
  }
  return out;
}

// ---- dates and times -----------------------------------------------------------

struct TDateTime {
  long long Year = 1900, Month = 1, Day = 0, Weekday = 0;    // Weekday 0 = Sunday
  long long Hour = 0, Minute = 0, Second = 0, Fraction = 0;  // Fraction in 10^-digits
  double Days = 0;                                           // for elapsed times
};

// Civil date of a count of days since 1970-01-01.
void CivilFromDays(long long z, long long& y, long long& m, long long& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = yoe + era * 400;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp + (mp < 10 ? 3 : -9);
  y += m <= 2;
}

bool SplitDate(double value, int fractionDigits, bool date1904, TDateTime& dt) {
  if (value < 0 || value >= 2958466) return false;
  const long long scale = [&] {
    long long p = 1;
    for (int i = 0; i < fractionDigits; ++i) p *= 10;
    return p;
  }();
  // Whole units of the smallest shown part, rounded as a spreadsheet does.
  const long long units = std::llround(value * 86400.0 * double(scale));
  const long long perDay = 86400 * scale;
  long long days = units / perDay, rest = units % perDay;
  dt.Days = double(units) / double(perDay);
  dt.Fraction = rest % scale;
  rest /= scale;
  dt.Second = rest % 60;
  dt.Minute = rest / 60 % 60;
  dt.Hour = rest / 3600;
  if (date1904) {
    CivilFromDays(days - 24107, dt.Year, dt.Month, dt.Day);  // 1904-01-01 is day 0
    dt.Weekday = (days + 5) % 7;
    return true;
  }
  // The 1900 system counts a 29 February 1900 that never was (serial 60);
  // serial 0 shows as 1900-01-00.
  dt.Weekday = (days + 6) % 7;
  if (days == 0) {
    dt.Year = 1900, dt.Month = 1, dt.Day = 0;
  } else if (days == 60) {
    dt.Year = 1900, dt.Month = 2, dt.Day = 29;
  } else {
    CivilFromDays(days - (days > 60 ? 25569 : 25568), dt.Year, dt.Month, dt.Day);
  }
  return true;
}

const char* const kMonths[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};
const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                             "Thursday", "Friday", "Saturday"};

std::u16string FormatDate(double value, TSection s, const TNumberFormatSymbols& sym, bool& ok) {
  int fractionDigits = 0;
  bool twelveHours = false;
  for (size_t i = 0; i < s.Tokens.size(); ++i) {
    TToken& t = s.Tokens[i];
    if (t.Kind == TTok::SecondFraction) fractionDigits = std::max(fractionDigits, t.Count);
    if (t.Kind == TTok::AmPm) twelveHours = true;
    if (t.Kind != TTok::Month) continue;
    // m right after hours or right before seconds means minutes.
    auto previous = [&]() -> const TToken* {
      for (size_t j = i; j-- > 0;)
        if (s.Tokens[j].Kind != TTok::Literal) return &s.Tokens[j];
      return nullptr;
    }();
    auto next = [&]() -> const TToken* {
      for (size_t j = i + 1; j < s.Tokens.size(); ++j)
        if (s.Tokens[j].Kind != TTok::Literal) return &s.Tokens[j];
      return nullptr;
    }();
    if (t.Count <= 2 &&
        ((previous && (previous->Kind == TTok::Hour ||
                       (previous->Kind == TTok::Elapsed && previous->Unit == 'h'))) ||
         (next && next->Kind == TTok::Second)))
      t.Kind = TTok::Minute;
  }
  TDateTime dt;
  ok = SplitDate(value, std::min(fractionDigits, 3), sym.Date1904, dt);
  if (!ok) return {};
  std::u16string out;
  for (const TToken& t : s.Tokens) {
    switch (t.Kind) {
      case TTok::Year:
        out += t.Count <= 2 ? Padded(dt.Year % 100, 2) : Padded(dt.Year, 4);
        break;
      case TTok::Month:
        if (t.Count <= 2)
          out += Padded(dt.Month, t.Count);
        else if (t.Count == 3)
          out += Ascii(std::string(kMonths[dt.Month - 1]).substr(0, 3));
        else if (t.Count == 5)
          out += char16_t(kMonths[dt.Month - 1][0]);
        else
          out += Ascii(kMonths[dt.Month - 1]);
        break;
      case TTok::Day:
        if (t.Count <= 2)
          out += Padded(dt.Day, t.Count);
        else
          out +=
              Ascii(t.Count == 3 ? std::string(kDays[dt.Weekday]).substr(0, 3) : kDays[dt.Weekday]);
        break;
      case TTok::Hour: {
        long long h = dt.Hour;
        if (twelveHours) h = h % 12 == 0 ? 12 : h % 12;
        out += Padded(h, std::min(t.Count, 2));
        break;
      }
      case TTok::Minute:
        out += Padded(dt.Minute, std::min(t.Count, 2));
        break;
      case TTok::Second:
        out += Padded(dt.Second, std::min(t.Count, 2));
        break;
      case TTok::SecondFraction: {
        const std::u16string digits = Padded(dt.Fraction, std::min(fractionDigits, 3));
        out += sym.DecimalSeparator;
        out += digits.substr(0, size_t(std::min(t.Count, 3)));
        break;
      }
      case TTok::Elapsed: {
        const double seconds = std::floor(dt.Days * 86400.0 + 0.5);
        const long long total = t.Unit == 'h'   ? (long long)(seconds / 3600)
                                : t.Unit == 'm' ? (long long)(seconds / 60)
                                                : (long long)seconds;
        out += Padded(total, t.Count);
        break;
      }
      case TTok::AmPm: {
        const bool pm = dt.Hour >= 12;
        if (t.Text.size() == 3)  // A/P keeps the letter case written
          out += pm ? t.Text[2] : t.Text[0];
        else
          out += pm ? u"PM" : u"AM";
        break;
      }
      case TTok::Literal:
        out += t.Text;
        break;
      case TTok::Point:
        out += sym.DecimalSeparator;
        break;
      case TTok::Digit:
        out += t.Text;
        break;
      case TTok::Comma:
        out += u',';
        break;
      case TTok::Percent:
        out += u'%';
        break;
      default:
        break;
    }
  }
  return out;
}

}  // namespace

std::u16string FormatNumberText(double value, std::string_view code,
                                const TNumberFormatSymbols& symbols) {
  if (!std::isfinite(value)) return General(value, symbols);
  const auto parts = SplitSections(code);
  size_t index = 0;
  bool sign = value < 0;
  if (value < 0 && parts.size() >= 2)
    index = 1, sign = false;
  else if (value == 0 && parts.size() >= 3)
    index = 2;
  const TSection section = ParseSection(parts[index]);
  if (section.Condition || section.Fraction) return General(value, symbols);
  const double magnitude = index == 1 ? -value : value;
  if (IsDateSection(section)) {
    bool ok = false;
    std::u16string text = FormatDate(value, section, symbols, ok);
    return ok ? text : General(value, symbols);
  }
  bool digits = false, general = false;
  for (const TToken& t : section.Tokens) {
    digits |= t.Kind == TTok::Digit;
    general |= t.Kind == TTok::General;
  }
  if (!digits && (general || section.Tokens.empty())) {
    // General (or an empty code): the general form inside the literals.
    if (section.Tokens.empty()) return General(value, symbols);
    std::u16string out;
    for (const TToken& t : section.Tokens)
      out += t.Kind == TTok::General   ? General(magnitude, symbols)
             : t.Kind == TTok::Literal ? t.Text
                                       : u"";
    return (sign ? u"-" : u"") + out;
  }
  std::u16string out = FormatDigits(std::fabs(magnitude), section, symbols);
  if (sign && out.find_first_of(u"123456789") != std::u16string::npos) out.insert(0, u"-");
  return out;
}

std::u16string FormatTextCell(std::u16string_view text, std::string_view code) {
  const auto parts = SplitSections(code);
  if (parts.size() < 4) return std::u16string(text);
  std::u16string out;
  for (const TToken& t : ParseSection(parts[3]).Tokens)
    if (t.Kind == TTok::Text)
      out += text;
    else if (t.Kind == TTok::Literal)
      out += t.Text;
  return out;
}

}  // namespace workbook
