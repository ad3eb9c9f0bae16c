/*
 * Turns a cell's number or text into the text a spreadsheet number format code shows.
 * FormatNumberText splits the code into ;-separated sections, picks one by the value's sign, and
 * tokenizes it with ParseSection. It then takes one of three paths. Date and time tokens go
 * through PrepareDateSection, SplitDate and DateTokenText. Digit placeholders go through
 * MeasureDigits, ScaleToExponent, SplitDigits and PutIntegerPlaceholder. A General word or an
 * empty section shows the general form. Sections with a condition or a fraction, non-finite values
 * and dates SplitDate rejects also get the general form, and FormatTextCell uses only the fourth
 * section.
 */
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

// IsDateSection tests Kind >= Year, so every kind from Year onward marks a date section; a new
// kind that should not do so must go before Year.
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

// Count stays 1 except for date runs, second fractions and elapsed units, where it is the number
// of letters or zeros written; "mmm" gives Count 3.
struct TToken {
  TTok Kind;
  std::u16string Text;  // literal text; digit char; exponent sign; AM/PM form
  int Count = 1;        // run length of date codes
  char Unit = 0;        // elapsed unit h, m or s
};

// Condition comes from a bracket holding <, > or =, and Fraction from a / right after a digit
// placeholder; either makes FormatNumberText show the general form.
struct TSection {
  std::vector<TToken> Tokens;
  bool Condition = false;
  bool Fraction = false;
};

bool IsDateCode(char c) {
  c = char(std::tolower(static_cast<unsigned char>(c)));
  return c == 'y' || c == 'm' || c == 'd' || c == 'h' || c == 's';
}

// A ; splits only outside quotes and brackets, and not right after \, _ or *, each of which skips
// the next character. 0.0;[Red]-0.0;"a;b" gives three parts, the quoted ; kept. There is always at
// least one part: an empty code gives one empty part, and a trailing ; gives an empty last part.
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

// Adjacent literal pieces join into the last literal token, so a literal run such as a colon
// followed by quoted text becomes one token.
void AddLiteral(TSection& s, std::u16string text) {
  if (!s.Tokens.empty() && s.Tokens.back().Kind == TTok::Literal)
    s.Tokens.back().Text += text;
  else
    s.Tokens.push_back({TTok::Literal, std::move(text)});
}

// Bracketed part: colours are dropped, [$sym-lcid] gives sym, [h] [mm] [ss]
// are elapsed times, anything with a comparison is a condition.
void ParseBracket(TSection& s, std::string_view inner) {
  // "$abc-1" gives the literal "abc"; without a dash, everything after the $ is taken.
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
  // Only a run of one letter, written in one case, counts as elapsed: "hh" gives Count 2 and Unit
  // 'h'. "Hh", colour names and anything else add no token.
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
    // An unclosed quote takes the rest of the section as literal text.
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
      // A '.' right after a seconds run and followed by zeros becomes a SecondFraction that counts
      // the zeros, so "ss.00" gives Second, then SecondFraction with Count 2; any other '.' is a
      // decimal point.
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
      // The / still shows as literal text, but after a digit placeholder it marks the whole
      // section as a fraction.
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

// The digits come with '.' and each '.' is swapped for the decimal separator; the general form
// never groups thousands.
std::u16string General(double value, const TNumberFormatSymbols& symbols) {
  std::u16string out = Ascii(NumberText(value, '.'));
  for (char16_t& c : out)
    if (c == u'.') c = symbols.DecimalSeparator;
  return out;
}

// Pads with leading zeros to width, so 7 at width 2 gives "07"; longer numbers are left whole.
std::u16string Padded(long long value, int width) {
  std::string digits = std::to_string(value);
  if (int(digits.size()) < width) digits.insert(0, size_t(width) - digits.size(), '0');
  return Ascii(digits);
}

// ---- numbers ---------------------------------------------------------------

// What the placeholders of a number section ask for.
struct TDigitShape {
  // The placeholder counts are split by position: before the point, after it, and after the
  // exponent. Each Percent multiplies the value by 100 and each Scale step divides it by 1000.
  // IntHasHash is set when any integer placeholder is #.
  int IntPlaces = 0, FracPlaces = 0, ExpPlaces = 0, Percents = 0, Scale = 0;
  bool Exponent = false, Grouping = false, IntHasHash = false;
};

TDigitShape MeasureDigits(const TSection& s) {
  TDigitShape shape;
  bool point = false;
  for (size_t i = 0; i < s.Tokens.size(); ++i) {
    const TToken& t = s.Tokens[i];
    if (t.Kind == TTok::Digit) {
      if (shape.Exponent)
        ++shape.ExpPlaces;
      else if (point)
        ++shape.FracPlaces;
      else
        ++shape.IntPlaces, shape.IntHasHash |= t.Text[0] == u'#';
    } else if (t.Kind == TTok::Point && !shape.Exponent) {
      point = true;
    } else if (t.Kind == TTok::Exponent) {
      shape.Exponent = true;
    } else if (t.Kind == TTok::Percent) {
      ++shape.Percents;
    } else if (t.Kind == TTok::Comma && !shape.Exponent) {
      // Between two integer placeholders it groups thousands; right after the
      // last placeholder each comma divides by 1000.
      const bool digitAfter = i + 1 < s.Tokens.size() && s.Tokens[i + 1].Kind == TTok::Digit;
      const bool digitBefore = i > 0 && s.Tokens[i - 1].Kind == TTok::Digit;
      // In "#,##0" the comma has digits on both sides before any point, so it groups. In "0.0,,"
      // the first comma follows a digit and the second follows a comma, so Scale ends at 2 and the
      // value is divided by 1,000,000. A comma with neither, such as a leading one, does nothing.
      if (digitBefore && digitAfter && !point)
        shape.Grouping = true;
      else if (digitBefore || (i > 0 && s.Tokens[i - 1].Kind == TTok::Comma))
        ++shape.Scale;
    }
  }
  return shape;
}

// Scientific form: divides v by the power of ten the integer placeholders
// leave (a multiple of their count when they start with #) and returns it.
int ScaleToExponent(double& v, const TDigitShape& shape) {
  // v is never negative here because FormatDigits passes the absolute value; 0 keeps exponent 0.
  if (!shape.Exponent || v == 0) return 0;
  const int magnitude = int(std::floor(std::log10(v)));
  const int step = std::max(shape.IntPlaces, 1);
  // With "0.00E+00" and 12345, the magnitude is 4 and step 1, so exp is 4 and v is 1.2345.
  // "##0.0E+0" has IntPlaces 3 and a #, so exp is floor(4/3)*3 = 3 and v is 12.345. With 0.00123
  // and step 1, exp is -3.
  int exp = shape.IntHasHash && step > 1 ? int(std::floor(double(magnitude) / step)) * step
                                         : magnitude - (step - 1);
  v /= std::pow(10.0, exp);
  // Rounding may carry into one more integer digit.
  char probe[64];
  std::snprintf(probe, sizeof probe, "%.*f", shape.FracPlaces, v);
  // With "0.00E+00" and 9.996, "%.2f" prints "10.00", which reaches 10, so v becomes 0.9996 and
  // exp rises to 1, showing 1.00E+01.
  if (std::strtod(probe, nullptr) >= std::pow(10.0, step)) v /= 10, exp += 1;
  return exp;
}

// The digits that the placeholders show: the integer part (empty for 0), the
// fraction rounded to the fraction placeholders, how many of its digits show
// (# and ? drop trailing zeros) and the exponent's digits.
struct TDigitText {
  std::string Whole, Fraction, ExpDigits;
  int FracShown = 0;
};

TDigitText SplitDigits(double v, int exp, const TDigitShape& shape, const TSection& s) {
  TDigitText text;
  char buffer[400];
  // snprintf rounds to the fraction placeholders, at most 30 of them. Clearing a Whole of "0"
  // leaves the integer placeholders to decide: a 0 placeholder shows 0 and a # shows nothing.
  std::snprintf(buffer, sizeof buffer, "%.*f", std::min(shape.FracPlaces, 30), v);
  text.Whole = buffer;
  if (const size_t dot = text.Whole.find('.'); dot != std::string::npos) {
    text.Fraction = text.Whole.substr(dot + 1);
    text.Whole.resize(dot);
  }
  if (text.Whole == "0") text.Whole.clear();
  // Trailing zeros drop only while their placeholder is # or ?. For "0.0#" and 1.5, Fraction "50"
  // gives FracShown 1 and the text 1.5. A 0 placeholder stops the trimming.
  int k = std::min(shape.FracPlaces, int(text.Fraction.size()));
  std::vector<char16_t> kinds;
  for (const TToken& t : s.Tokens)
    if (t.Kind == TTok::Digit) kinds.push_back(t.Text[0]);
  // The fraction placeholders are kinds[IntPlaces .. IntPlaces+FracPlaces).
  while (k > 0 && text.Fraction[size_t(k) - 1] == '0' &&
         kinds[size_t(shape.IntPlaces + k - 1)] != u'0')
    --k;
  text.FracShown = k;
  // The exponent is written without sign, zero-padded to ExpPlaces, so -3 under "E+00" gives "03";
  // FormatDigits writes the sign.
  text.ExpDigits = std::to_string(std::abs(exp));
  if (int(text.ExpDigits.size()) < shape.ExpPlaces)
    text.ExpDigits.insert(0, size_t(shape.ExpPlaces) - text.ExpDigits.size(), '0');
  return text;
}

// Integer placeholder k (of shape.IntPlaces) takes the digit at position
// IntPlaces-1-k from the right; the first one also takes all the digits beyond
// the placeholders. Without a digit there, 0 shows 0 and ? a blank.
void PutIntegerPlaceholder(std::u16string& out, int k, char16_t kind, const std::string& whole,
                           const TDigitShape& shape, const TNumberFormatSymbols& sym) {
  // For "#,##0" and Whole "1234567", placeholder 0 takes "1234" and the others take "5", "6" and
  // "7". The separator goes after each digit whose position from the right is a positive multiple
  // of 3, giving 1,234,567.
  const int wholeLen = int(whole.size());
  const int from = k == 0 ? 0 : wholeLen - (shape.IntPlaces - k);
  const int to = wholeLen - (shape.IntPlaces - k - 1);
  for (int d = std::max(from, 0); d < to; ++d) {
    out += char16_t(whole[size_t(d)]);
    const int position = wholeLen - 1 - d;
    if (shape.Grouping && position > 0 && position % 3 == 0) out += sym.GroupSeparator;
  }
  // With fewer digits than placeholders, for example "000" and 5, placeholders 0 and 1 find no
  // digit and show "0", and the last takes "5", giving 005; a # in their place shows nothing.
  if (to <= 0) {
    const int position = shape.IntPlaces - 1 - k;
    if (kind == u'0') {
      out += u'0';
      if (shape.Grouping && position > 0 && position % 3 == 0) out += sym.GroupSeparator;
    } else if (kind == u'?') {
      out += u' ';
    }
  }
}

std::u16string FormatDigits(double v, const TSection& s, const TNumberFormatSymbols& sym) {
  const TDigitShape shape = MeasureDigits(s);
  // Percents and scaling commas apply before the exponent and digits are worked out, so "0%" with
  // 0.25 formats 25 and shows 25%.
  v *= std::pow(100.0, shape.Percents);
  v /= std::pow(1000.0, shape.Scale);
  if (!std::isfinite(v)) return General(v, sym);  // percent signs enough to overflow
  const int exp = ScaleToExponent(v, shape);
  const TDigitText text = SplitDigits(v, exp, shape, s);

  std::u16string out;
  int intIndex = 0, fracIndex = 0, expIndex = 0;
  bool inFraction = false, inExponent = false;
  // Placeholder indexes advance in token order, so each integer placeholder gets its own slice of
  // Whole; after the exponent a point is ignored and the digits appear only once.
  for (const TToken& t : s.Tokens) {
    switch (t.Kind) {
      case TTok::Digit: {
        const char16_t kind = t.Text[0];
        if (inExponent) {
          // All exponent digits go out at the first placeholder.
          if (expIndex++ == 0) out += Ascii(text.ExpDigits);
        } else if (inFraction) {
          // Past FracShown, a # shows nothing and a ? shows a space that keeps the column width.
          if (fracIndex < text.FracShown)
            out += char16_t(text.Fraction[size_t(fracIndex)]);
          else if (kind == u'?')
            out += u' ';
          ++fracIndex;
        } else {
          PutIntegerPlaceholder(out, intIndex++, kind, text.Whole, shape, sym);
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
        // E+ writes + for an exponent of 0 or more, and E- writes no sign then; both write - for a
        // negative exponent.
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
      // A General token here shows v after the percent, scaling and exponent adjustments.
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
  // Day 0 stays as the default so that serial 0 can show as 1900-01-00.
  long long Year = 1900, Month = 1, Day = 0, Weekday = 0;    // Weekday 0 = Sunday
  long long Hour = 0, Minute = 0, Second = 0, Fraction = 0;  // Fraction in 10^-digits
  double Days = 0;                                           // for elapsed times
};

// Civil date of a count of days since 1970-01-01.
void CivilFromDays(long long z, long long& y, long long& m, long long& d) {
  // The count is shifted to years that begin on 1 March, which puts the leap day at the end of a
  // year. Eras are 400-year blocks of 146097 days, and negative counts are rounded down to an era.
  // Day 0 gives 1970-01-01 and day 59 gives 1970-03-01.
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
  // Values outside this range return false, and the caller then shows the general form.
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
  // Days keeps the rounded whole value so that elapsed tokens can count past one day.
  dt.Days = double(units) / double(perDay);
  dt.Fraction = rest % scale;
  rest /= scale;
  dt.Second = rest % 60;
  dt.Minute = rest / 60 % 60;
  dt.Hour = rest / 3600;
  if (date1904) {
    CivilFromDays(days - 24107, dt.Year, dt.Month, dt.Day);  // 1904-01-01 is day 0
    // Day 0 gets Weekday 5, which is Friday in kDays.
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
    // Serials after 60 subtract one more day to step over the counted 29 February. Serial 1 maps
    // to day -25567, which is 1900-01-01, and serial 61 maps to -25508, which is 1900-03-01.
    CivilFromDays(days - (days > 60 ? 25569 : 25568), dt.Year, dt.Month, dt.Day);
  }
  return true;
}

// English names only; index 0 of kDays is Sunday, matching Weekday.
const char* const kMonths[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};
const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                             "Thursday", "Friday", "Saturday"};

// What a date section asks for beyond its tokens: the digits of the second
// fractions and whether hours count to 12 (an AM/PM part).
struct TDateShape {
  int FractionDigits = 0;
  bool TwelveHours = false;
};

// The first token before (step -1) or after (step 1) index i that is not literal text.
const TToken* NeighbourCode(const TSection& s, size_t i, int step) {
  if (step < 0) {
    for (size_t j = i; j-- > 0;)
      if (s.Tokens[j].Kind != TTok::Literal) return &s.Tokens[j];
  } else {
    for (size_t j = i + 1; j < s.Tokens.size(); ++j)
      if (s.Tokens[j].Kind != TTok::Literal) return &s.Tokens[j];
  }
  return nullptr;
}

// Turns the m runs that mean minutes into Minute tokens (m right after hours or
// right before seconds) and measures the section.
TDateShape PrepareDateSection(TSection& s) {
  TDateShape shape;
  for (size_t i = 0; i < s.Tokens.size(); ++i) {
    TToken& t = s.Tokens[i];
    if (t.Kind == TTok::SecondFraction)
      shape.FractionDigits = std::max(shape.FractionDigits, t.Count);
    if (t.Kind == TTok::AmPm) shape.TwelveHours = true;
    if (t.Kind != TTok::Month) continue;
    const TToken* previous = NeighbourCode(s, i, -1);
    const TToken* next = NeighbourCode(s, i, 1);
    // Literals are skipped when looking for neighbours. In "h:mm" the run follows Hour and becomes
    // Minute, and in "mm:ss" it comes before Second. "mm/dd" stays Month, and a run of three or
    // more m is always Month.
    if (t.Count <= 2 &&
        ((previous && (previous->Kind == TTok::Hour ||
                       (previous->Kind == TTok::Elapsed && previous->Unit == 'h'))) ||
         (next && next->Kind == TTok::Second)))
      t.Kind = TTok::Minute;
  }
  return shape;
}

// One or two letters give the padded number, three the abbreviation, five the initial, and four or
// six or more the full name.
std::u16string MonthText(const TToken& t, long long month) {
  if (t.Count <= 2) return Padded(month, t.Count);
  if (t.Count == 3) return Ascii(std::string(kMonths[month - 1]).substr(0, 3));
  if (t.Count == 5) return std::u16string(1, char16_t(kMonths[month - 1][0]));
  return Ascii(kMonths[month - 1]);
}

// One or two letters give the padded day of the month, three the weekday abbreviation, and four or
// more the full weekday.
std::u16string DayText(const TToken& t, const TDateTime& dt) {
  if (t.Count <= 2) return Padded(dt.Day, t.Count);
  return Ascii(t.Count == 3 ? std::string(kDays[dt.Weekday]).substr(0, 3) : kDays[dt.Weekday]);
}

// What one token of a date section shows.
std::u16string DateTokenText(const TToken& t, const TDateTime& dt, const TDateShape& shape,
                             const TNumberFormatSymbols& sym) {
  switch (t.Kind) {
    case TTok::Year:
      // y and yy show two digits; three or more letters show four.
      return t.Count <= 2 ? Padded(dt.Year % 100, 2) : Padded(dt.Year, 4);
    case TTok::Month:
      return MonthText(t, dt.Month);
    case TTok::Day:
      return DayText(t, dt);
    case TTok::Hour: {
      long long h = dt.Hour;
      // With AM/PM, hours 0 and 12 show 12 and hour 13 shows 1; hours, minutes and seconds pad to
      // at most two digits.
      if (shape.TwelveHours) h = h % 12 == 0 ? 12 : h % 12;
      return Padded(h, std::min(t.Count, 2));
    }
    case TTok::Minute:
      return Padded(dt.Minute, std::min(t.Count, 2));
    case TTok::Second:
      return Padded(dt.Second, std::min(t.Count, 2));
    case TTok::SecondFraction: {
      // dt.Fraction was split for the longest fraction in the section, capped at 3, and each token
      // shows only its first Count digits. With FractionDigits 2 and 0.25 s, ".00" shows .25 and
      // ".0" shows .2.
      const std::u16string digits = Padded(dt.Fraction, std::min(shape.FractionDigits, 3));
      return sym.DecimalSeparator + digits.substr(0, size_t(std::min(t.Count, 3)));
    }
    case TTok::Elapsed: {
      // The total is recomputed from Days in whole units. 1.5 days is 129600 s, which shows 36 for
      // [h] and 2160 for [m]; digits beyond Count are kept.
      const double seconds = std::floor(dt.Days * 86400.0 + 0.5);
      const long long total = t.Unit == 'h'   ? (long long)(seconds / 3600)
                              : t.Unit == 'm' ? (long long)(seconds / 60)
                                              : (long long)seconds;
      return Padded(total, t.Count);
    }
    case TTok::AmPm: {
      const bool pm = dt.Hour >= 12;
      if (t.Text.size() == 3)  // A/P keeps the letter case written
        return std::u16string(1, pm ? t.Text[2] : t.Text[0]);
      return pm ? u"PM" : u"AM";
    }
    // Other tokens in a date section show what was written; Exponent, General and Text tokens show
    // nothing.
    case TTok::Literal:
    case TTok::Digit:
      return t.Text;
    case TTok::Point:
      return std::u16string(1, sym.DecimalSeparator);
    case TTok::Comma:
      return u",";
    case TTok::Percent:
      return u"%";
    default:
      return {};
  }
}

// The section is taken by value because PrepareDateSection rewrites token kinds; more than 3
// fraction digits are cut to 3 for the split.
std::u16string FormatDate(double value, TSection s, const TNumberFormatSymbols& sym, bool& ok) {
  const TDateShape shape = PrepareDateSection(s);
  TDateTime dt;
  ok = SplitDate(value, std::min(shape.FractionDigits, 3), sym.Date1904, dt);
  if (!ok) return {};
  std::u16string out;
  for (const TToken& t : s.Tokens) out += DateTokenText(t, dt, shape, sym);
  return out;
}

}  // namespace

std::u16string FormatNumberText(double value, std::string_view code,
                                const TNumberFormatSymbols& symbols) {
  if (!std::isfinite(value)) return General(value, symbols);
  const auto parts = SplitSections(code);
  size_t index = 0;
  // A negative value with two or more sections uses the second section and drops the sign, which
  // that section writes itself. Zero with three or more sections uses the third. Otherwise the
  // first section is used and keeps the minus. With 0;(0);"-", -5 shows (5) and 0 shows -.
  bool sign = value < 0;
  if (value < 0 && parts.size() >= 2)
    index = 1, sign = false;
  else if (value == 0 && parts.size() >= 3)
    index = 2;
  const TSection section = ParseSection(parts[index]);
  if (section.Condition || section.Fraction) return General(value, symbols);
  const double magnitude = index == 1 ? -value : value;
  // The date path gets the signed value, so a negative value fails SplitDate and shows the general
  // form.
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
  // The minus goes in only when a nonzero digit shows, so -0.004 under "0.00" shows 0.00.
  std::u16string out = FormatDigits(std::fabs(magnitude), section, symbols);
  if (sign && out.find_first_of(u"123456789") != std::u16string::npos)
    out.insert(out.begin(), u'-');
  return out;
}

// A code with fewer than four sections leaves the text as it is. Otherwise the fourth section puts
// the text at each @, keeps its literals and drops all other tokens, so "Name: "@ with x gives
// Name: x.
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
