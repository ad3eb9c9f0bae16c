// Load-time settings: config.ini (ReadBuffer rule, DefaultFieldType)
// and NotShowLaunch in the program's settings.
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>

#include "app/app_settings.h"
#include "app/db_import_settings.h"
#include "app/load_time_settings.h"
#include "base/app_folders.h"
#include "db/db_read_settings.h"
#include "qt_test_support.h"

namespace {

// ASSERT_TRUE inside a void helper only returns from the helper; the calling test carries on after
// a failed open.
void WriteFile(const QString& name, const QByteArray& text) {
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text);
}

// Pairs config.ini contents with the read buffer and fetch row count expected after loading it.
struct ReadBufferCase {
  const char* ini;  // nullptr: no config.ini at all
  int readBuffer;
  int fetchRows;
};

class ReadBuffer : public ::testing::TestWithParam<ReadBufferCase> {};

TEST_P(ReadBuffer, FollowsTheDBReadAndUnloadRule) {
  testsupport::TempFolder folder;
  const QString ini = folder.file(QStringLiteral("config.ini"));
  if (GetParam().ini) WriteFile(ini, GetParam().ini);
  // Resetting to -1 first keeps a value left by an earlier case from passing for the loaded one.
  TDBReadSettings::SetReadBuffer(-1);
  TDBReadSettings::LoadFromFile(ini);
  EXPECT_EQ(TDBReadSettings::ReadBuffer(), GetParam().readBuffer);
  EXPECT_EQ(TDBReadSettings::FetchRows(), GetParam().fetchRows);
  // A missing file must read as defaults without LoadFromFile creating it.
  EXPECT_FALSE(GetParam().ini == nullptr && QFile::exists(ini)) << "reading created the file";
}

// A non-default [DBRead] ReadBuffer wins; when it is 50, absent or not a number, [Unload]
// ReadBuffer is used, and surrounding spaces are trimmed. FetchRows follows the read buffer only
// within 1..65535 and is 50 otherwise, so 0, -5 and 65536 are read as given but fetch 50 rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadBuffer,
    ::testing::Values(
        ReadBufferCase{nullptr, 50, 50}, ReadBufferCase{"", 50, 50},
        ReadBufferCase{"[DBRead]\nReadBuffer=50\n[Unload]\nReadBuffer=200\n", 200, 200},
        ReadBufferCase{"[Unload]\nReadBuffer=200\n", 200, 200},
        ReadBufferCase{"[DBRead]\nReadBuffer=100\n[Unload]\nReadBuffer=200\n", 100, 100},
        ReadBufferCase{"[DBRead]\nReadBuffer=0\n", 0, 50},
        ReadBufferCase{"[DBRead]\nReadBuffer=-5\n", -5, 50},
        ReadBufferCase{"[DBRead]\nReadBuffer=65535\n", 65535, 65535},
        ReadBufferCase{"[DBRead]\nReadBuffer=65536\n", 65536, 50},
        ReadBufferCase{"[DBRead]\nReadBuffer=1\n", 1, 1},
        ReadBufferCase{"[DBRead]\nReadBuffer=lots\n[Unload]\nReadBuffer=300\n", 300, 300},
        ReadBufferCase{"[DBRead]\nReadBuffer= 75 \n", 75, 75}));

// Writes the real config.ini in the user's data folder and removes it afterwards; the second load
// shows that without the file both values return to their defaults, 50 and empty, instead of
// keeping the earlier ones.
TEST(ConfigIni, IsReadFromTheDataFolderTarvelo) {
  const QString ini = GetConfigIniFileName();
  WriteFile(ini,
            "[DBRead]\nReadBuffer=50\n[Unload]\nReadBuffer=200\n"
            "[DBImport]\nDefaultFieldType=varchar(100)\n");
  LoadStartupSettings();
  EXPECT_EQ(TDBReadSettings::ReadBuffer(), 200);
  EXPECT_EQ(TDBImportSettings::DefaultFieldType(), QStringLiteral("varchar(100)"));
  QFile::remove(ini);
  LoadStartupSettings();
  EXPECT_EQ(TDBReadSettings::ReadBuffer(), 50);
  EXPECT_EQ(TDBImportSettings::DefaultFieldType(), QString());
}

class NotShowLaunch : public ::testing::Test {
 protected:
  // Removing the key before and after each test keeps results independent of the user's stored
  // choice and of other tests.
  void SetUp() override { settings.remove(QStringLiteral("NotShowLaunch")); }
  void TearDown() override { settings.remove(QStringLiteral("NotShowLaunch")); }
  QSettings settings{QStringLiteral("Corvanta"), QStringLiteral("Tarvelo")};
};

TEST_F(NotShowLaunch, MissingMeansShownAndLeavesAnEmptyValue) {
  TAppSettings::Load();
  EXPECT_TRUE(TAppSettings::ShowLaunch());
  // sync() lets this QSettings object see what TAppSettings::Load wrote, confirming that loading
  // stores an empty value when the key is missing.
  settings.sync();
  ASSERT_TRUE(settings.contains(QStringLiteral("NotShowLaunch")));
  EXPECT_EQ(settings.value(QStringLiteral("NotShowLaunch")).toString(), QString());
  TAppSettings::Load();  // the empty value reads as false too
  EXPECT_TRUE(TAppSettings::ShowLaunch());
}

struct StoredCase {
  const char* stored;
  bool notShow;
};

class NotShowLaunchValue : public NotShowLaunch,
                           public ::testing::WithParamInterface<StoredCase> {};

TEST_P(NotShowLaunchValue, ReadsTheStoredText) {
  settings.setValue(QStringLiteral("NotShowLaunch"), QString::fromLatin1(GetParam().stored));
  settings.sync();
  TAppSettings::Load();
  EXPECT_EQ(TAppSettings::NotShowLaunch(), GetParam().notShow);
  EXPECT_EQ(TAppSettings::ShowLaunch(), !GetParam().notShow);
}

// Only "-1", "1" and "True" read as set; "0", "false", empty and unrecognized text all read as not
// set.
INSTANTIATE_TEST_SUITE_P(Texts, NotShowLaunchValue,
                         ::testing::Values(StoredCase{"-1", true}, StoredCase{"0", false},
                                           StoredCase{"1", true}, StoredCase{"True", true},
                                           StoredCase{"false", false}, StoredCase{"", false},
                                           StoredCase{"maybe", false}));

// A checked box is stored as "-1" and an unchecked one as "0", both of which read back correctly
// under the rules above.
TEST_F(NotShowLaunch, CheckBoxWritesMinusOneOrZero) {
  TAppSettings::SetNotShowLaunch(true);
  settings.sync();
  EXPECT_EQ(settings.value(QStringLiteral("NotShowLaunch")).toString(), QStringLiteral("-1"));
  TAppSettings::SetNotShowLaunch(false);
  settings.sync();
  EXPECT_EQ(settings.value(QStringLiteral("NotShowLaunch")).toString(), QStringLiteral("0"));
  EXPECT_TRUE(TAppSettings::ShowLaunch());
}

}  // namespace
