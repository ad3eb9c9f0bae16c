/*
 * Checks how date and time text is recognised, how the list of known formats reads in each
 * database kind's notation, and how a column's format is guessed from its rows. Detection names
 * the first format that reads the value. A parser rewrites format names into its kind's notation
 * and keeps only one of any names that become equal. The table description picks its parser from
 * its kind.
 */
#include <gtest/gtest.h>

#include "db/db_class_registration.h"
#include "engine/io/date_format_detector.h"
#include "engine/io/date_format_parser.h"
#include "engine/io/table_struct.h"

namespace {

TEST(DateFormatDetector, NamesTheFirstMatchingFormat) {
  // Spaces and both kinds of quote around the value are stripped before matching, as the ISO case
  // with a trailing Z shows; unreadable text and an empty value both give "Cannot Detect".
  const std::pair<const char*, const char*> cases[] = {
      {"2014-06-02 10:20:30", "yyyy-mm-dd hh24:mi:ss"},
      {"2014-6-1", "yyyy-mm-dd"},
      {"20140601", "yyyymmdd"},
      {"201406", "yyyymm"},
      {"41791", "Excel Date"},
      {"41791.5", "Excel DateTime"},
      {"0.25", "Excel Time"},
      {"01/02/2014", "mm/dd/yyyy"},  // month first wins where both read
      {"13/02/2014", "dd/mm/yyyy"},
      {"  \"'2014-06-02T10:20:30.123Z'\" ", "yyyy-mm-ddThh24:mi:ss.fffZ"},
      {"2014-06-02t10:20:30", "yyyy-mm-ddThh24:mi:ss"},  // upper-cased first
      {"Jun 1 2014 10:20:30:123AM", "mon dd yyyy hh:mi:ss:fffAM"},
      {"2014-06-02 10:20:30.1234567 +02:00", "yyyy-mm-dd hh24:mi:ss.fffffff TZR"},
      {"Mon, 02 Jun 2014", "dy, dd mon yyyy"},
      {"ISODate(\"2014-06-02\")", "ISODate"},
      {"2014-06-02 10:20:30 UTC", "yyyy-mm-dd hh24:mi:ss UTC"},
      {"10:20:30", "hh24:mi:ss"},
      {"hello", "Cannot Detect"},
      {"", "Cannot Detect"},
  };
  for (const auto& [value, format] : cases)
    EXPECT_EQ(TDateFormatDetector::DetectFormat(value), format) << value;
  // The detector knows 88 formats; the parser's list below holds 89, one more, with "Auto Detect"
  // at the front.
  EXPECT_EQ(TDateFormatDetector::Count(), 88);
}

TEST(DateFormatParser, KnownFormatsInTheKindsNotation) {
  TDateFormatParser plain;
  const QStringList formats = plain.GetKnownFormats();
  ASSERT_EQ(formats.size(), 89);
  EXPECT_EQ(formats.first(), "Auto Detect");
  EXPECT_EQ(formats.at(1), "dd/mon/yyyy:hh24:mi:ss TZR");
  EXPECT_EQ(formats.last(), "Excel DateTime");
  EXPECT_EQ(plain.GetDefaultFormat(), "yyyy-mm-dd hh24:mi:ss");

  TMsSqlDateFormatParser msSql;
  // The MS SQL notation writes 24-hour hours as "hh" and fractions as "nnn", so its default format
  // loses the "24" as well.
  EXPECT_EQ(msSql.ConvertFormatName("yyyy-mm-dd hh24:mi:ss.fff"), "yyyy-mm-dd hh:mi:ss.nnn");
  EXPECT_EQ(msSql.GetDefaultFormat(), "yyyy-mm-dd hh:mi:ss");
  QStringList converted = msSql.GetKnownFormats();
  // removeDuplicates returning 0 shows that no name appears twice after conversion.
  EXPECT_EQ(converted.removeDuplicates(), 0);
  EXPECT_TRUE(converted.contains("yyyymmddhhmiss"));
}

// A notation in which "yyyy.mm.dd" and "yyyy-mm-dd" are one format.
class DotlessParser : public TDateFormatParser {
 public:
  QString ConvertFormatName(const QString& name) const override {
    return QString(name).replace('.', '-');
  }
};

TEST(DateFormatParser, EqualConvertedNamesAppearOnceAtTheFirstPlace) {
  const QStringList formats = DotlessParser().GetKnownFormats();
  EXPECT_EQ(formats.count("yyyy-mm-dd"), 1);
  // The merged name keeps the earliest position of its forms, index 4 here, and the list gets
  // shorter than 89.
  EXPECT_EQ(formats.indexOf("yyyy-mm-dd"), 4);  // where "yyyy.mm.dd" stood
  EXPECT_LT(formats.size(), 89);
}

TEST(DateFormatParser, TheLastNonEmptyValueDecidesAndSomeFormatsAreNeverProposed) {
  TDateFormatParser parser;
  const QList<QStringList> rows = {{"1", "2014-06-01"}, {"2", "2014-06-02 10:20:30"}, {"3", ""}};
  // In column 1 the last non-empty value is the datetime in row 2, so the date-only row 1 does not
  // count; column 2 exists in no row, and like an empty row set it gives the upper-case "CANNOT
  // DETECT".
  EXPECT_EQ(parser.DetectColumnFormat(rows, 1), "yyyy-mm-dd hh24:mi:ss");
  EXPECT_EQ(GuessDateFormat(parser, rows, 1), "yyyy-mm-dd hh24:mi:ss");
  EXPECT_EQ(parser.DetectColumnFormat(rows, 2), "CANNOT DETECT");
  EXPECT_EQ(parser.DetectColumnFormat({}, 0), "CANNOT DETECT");

  const std::pair<const char*, const char*> guesses[] = {
      {"41791", ""}, {"201406", ""}, {"20140601", "yyyymmdd"}, {"abc", ""}, {"0.5", ""}};
  for (const auto& [value, guess] : guesses)
    EXPECT_EQ(GuessDateFormat(parser, {{value}}, 0), guess) << value;

  TMsSqlDateFormatParser msSql;
  // The guess comes back in the parser's own notation, here with "hh" and "nnn".
  EXPECT_EQ(GuessDateFormat(msSql, {{"2014-06-02 10:20:30.123"}}, 0), "yyyy-mm-dd hh:mi:ss.nnn");
}

TEST(TableStruct, TheKindPicksTheDateFormatParser) {
  RegisterDBClasses();
  TTableStruct s;
  // Without a kind the plain parser is used; MsSql switches to its own parser, Sqlite returns to
  // the plain default, and an empty kind gives the base class again.
  EXPECT_EQ(s.GetDateFormatParser().GetDefaultFormat(), "yyyy-mm-dd hh24:mi:ss");
  s.SetDBType("MsSql");
  EXPECT_EQ(s.GetDateFormatParser().GetDefaultFormat(), "yyyy-mm-dd hh:mi:ss");
  s.SetDBType("Sqlite");
  EXPECT_EQ(s.GetDateFormatParser().GetDefaultFormat(), "yyyy-mm-dd hh24:mi:ss");
  s.SetDBType("");
  EXPECT_EQ(s.GetDateFormatParser().ClassName(), "TDateFormatParser");
}

}  // namespace
