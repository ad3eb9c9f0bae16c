// Level tags and the timestamp form.
#include <gtest/gtest.h>

#include <QDateTime>

#include "logging/log_level.h"
#include "logging/log_timestamp.h"

namespace {

// This holds a raw level number and the exact tag, including its tab, that LogLevelTag must return
// for it.
struct TagCase {
  int level;
  const char* tag;
};

class LevelTag : public ::testing::TestWithParam<TagCase> {};

TEST_P(LevelTag, TagsTheLevel) {
  EXPECT_EQ(LogLevelTag(GetParam().level), QString::fromLatin1(GetParam().tag));
}

// Levels 0 to 4 get their own tags. The out-of-range levels 5, 7 and 255 all fall back to the
// debug tag.
INSTANTIATE_TEST_SUITE_P(Levels, LevelTag,
                         ::testing::Values(TagCase{0, "[debug]\t"}, TagCase{1, "[info]\t"},
                                           TagCase{2, "[warn]\t"}, TagCase{3, "[error]\t"},
                                           TagCase{4, "[fatal]\t"}, TagCase{5, "[debug]\t"},
                                           TagCase{7, "[debug]\t"}, TagCase{255, "[debug]\t"}));

TEST(LogTimestamp, HasAColonBeforeTheMilliseconds) {
  // 42 ms is written as 042 after a colon, not after a dot.
  const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9, 42));
  EXPECT_EQ(LogTimestamp(when), QStringLiteral("2024-03-05 14:07:09:042"));
}

TEST(LogTimestamp, UsesTheTwentyFourHourClock) {
  // Hour 23 stays 23, which shows the 24-hour clock, and 999 is the largest millisecond value.
  const QDateTime when(QDate(1999, 12, 31), QTime(23, 59, 58, 999));
  EXPECT_EQ(LogTimestamp(when), QStringLiteral("1999-12-31 23:59:58:999"));
}

}  // namespace
