// The new-version check's settings (StartUpdateCheck) without network.
#include <gtest/gtest.h>

#include <QSettings>

#include "app/update_check.h"

namespace {

// Clears both update keys around each test and fixes today at 2024-03-05 so stored dates compare
// predictably; Value syncs first so it sees what TUpdateCheck wrote.
class UpdateCheck : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }
  void Clear() {
    settings.remove(QStringLiteral("NotNotifyUpdate"));
    settings.remove(QStringLiteral("CheckUpdateDate"));
    settings.sync();
  }
  QString Value(const char* key) {
    settings.sync();
    return settings.value(QString::fromLatin1(key)).toString();
  }
  QSettings settings{QStringLiteral("Corvanta"), QStringLiteral("Tarvelo")};
  const QDate today{2024, 3, 5};
};

// With no stored values, Run writes NotNotifyUpdate as "False" and today as yyyyMMdd, so
// 2024-03-05 becomes "20240305".
TEST_F(UpdateCheck, FirstRunCreatesBothValuesAndFindsNothingNewer) {
  EXPECT_FALSE(TUpdateCheck::Run(today));
  EXPECT_EQ(Value("NotNotifyUpdate"), QStringLiteral("False"));
  EXPECT_EQ(Value("CheckUpdateDate"), QStringLiteral("20240305"));
}

struct DueCase {
  const char* lastCheck;
  const char* afterwards;
};

class UpdateCheckDue : public UpdateCheck, public ::testing::WithParamInterface<DueCase> {};

TEST_P(UpdateCheckDue, ChecksOnlyWhenTheLastCheckIsMoreThanOneDayBack) {
  settings.setValue(QStringLiteral("NotNotifyUpdate"), QStringLiteral("False"));
  settings.setValue(QStringLiteral("CheckUpdateDate"), QString::fromLatin1(GetParam().lastCheck));
  settings.sync();
  EXPECT_FALSE(TUpdateCheck::Run(today));
  EXPECT_EQ(Value("CheckUpdateDate"), QString::fromLatin1(GetParam().afterwards));
}

// A last check dated today or yesterday leaves the date alone; two days back, or a date that
// cannot be parsed, counts as due and moves the date to today.
INSTANTIATE_TEST_SUITE_P(Days, UpdateCheckDue,
                         ::testing::Values(DueCase{"20240305", "20240305"},
                                           DueCase{"20240304", "20240304"},
                                           DueCase{"20240303", "20240305"},
                                           DueCase{"garbage", "20240305"}));

// "-1" reads as true, so even a check years overdue is skipped and its date is not rewritten.
TEST_F(UpdateCheck, NotNotifyUpdateTrueSkipsTheCheck) {
  settings.setValue(QStringLiteral("NotNotifyUpdate"), QStringLiteral("-1"));
  settings.setValue(QStringLiteral("CheckUpdateDate"), QStringLiteral("20200101"));
  settings.sync();
  EXPECT_FALSE(TUpdateCheck::Run(today));
  EXPECT_EQ(Value("CheckUpdateDate"), QStringLiteral("20200101"));
}

}  // namespace
