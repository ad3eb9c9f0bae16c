/*
 * Tests detail::PostgresOffsetText, which rewrites a server date-time or time text so that its UTC
 * offset follows a blank and always carries minutes. It also tests PostgresTypeToFieldType, which
 * maps a type number and modifier to a field type.
 */
#include <gtest/gtest.h>

#include "db/postgresql_exact_value_reader.h"
#include "db/postgresql_uni_provider.h"

namespace {

TEST(PostgresOffsetText, WritesABlankAndTheMinutesOfTheOffset) {
  const struct {
    const char* server;
    const char* text;
  } cases[] = {
      {"2024-02-29 13:14:15.123456+05:30", "2024-02-29 13:14:15.123456 +05:30"},
      {"2024-02-29 13:14:15-08", "2024-02-29 13:14:15 -08:00"},
      {"1900-01-01 00:00:00+00:53:28", "1900-01-01 00:00:00 +00:53:28"},
      {"0044-03-15 12:00:00+00 BC", "0044-03-15 12:00:00 +00:00 BC"},
      {"13:14:15.25+05:30", "13:14:15.25 +05:30"},
      {"00:00:00-08", "00:00:00 -08:00"},
      {"infinity", "infinity"},
      {"-infinity", "-infinity"},
  };
  // Seconds in an offset are kept, a trailing " BC" stays after the rewritten offset, and infinity
  // texts pass unchanged.
  for (const auto& c : cases)
    EXPECT_EQ(detail::PostgresOffsetText(QString::fromLatin1(c.server)).toStdString(), c.text)
        << c.server;
}

TEST(PostgresTypeToFieldType, TimeStampsKeepingMoreThanMillisecondsAreTimeStamps) {
  constexpr unsigned kTimestamp = 1114;
  // Modifier -1 (no precision given) and 6 keep more than three fractional digits, so they give
  // ftTimeStamp; 3 and 0 fit ftDateTime.
  EXPECT_EQ(PostgresTypeToFieldType(kTimestamp, -1), ftTimeStamp);
  EXPECT_EQ(PostgresTypeToFieldType(kTimestamp, 6), ftTimeStamp);
  EXPECT_EQ(PostgresTypeToFieldType(kTimestamp, 3), ftDateTime);
  EXPECT_EQ(PostgresTypeToFieldType(kTimestamp, 0), ftDateTime);
  // Arrays, enums and other types the program does not know are texts.
  EXPECT_EQ(PostgresTypeToFieldType(1007, -1), ftWideString);
  EXPECT_EQ(PostgresTypeToFieldType(16384, -1), ftWideString);
}

}  // namespace
