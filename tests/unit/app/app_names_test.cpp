// Names: the program name from the executable path, the folders that
// follow it, and the database kind abbreviations.
#include <gtest/gtest.h>

#include "app/db_type_abbreviation.h"
#include "app/tarvelo.h"
#include "base/app_folders.h"

namespace {

// Pairs an executable path with the program name that AppNameFromPath must derive from it.
struct NameCase {
  const char* path;
  const char* name;
};

class AppName : public ::testing::TestWithParam<NameCase> {};

TEST_P(AppName, IsTheExecutablesFileName) {
  EXPECT_EQ(AppNameFromPath(QString::fromUtf8(GetParam().path)),
            QString::fromUtf8(GetParam().name));
}

// The name is the last path component, with spaces kept and a leading "./" dropped; on Windows an
// upper-case ".EXE" suffix is removed, elsewhere ".exe" stays part of the name.
INSTANTIATE_TEST_SUITE_P(Paths, AppName,
                         ::testing::Values(NameCase{"/usr/bin/tarvelo", "tarvelo"},
                                           NameCase{"/opt/t/Tarvelo", "Tarvelo"},
                                           NameCase{"/home/u/my export tool", "my export tool"},
                                           NameCase{"./renamed", "renamed"},
                                           NameCase{"bare", "bare"},
#ifdef Q_OS_WIN
                                           NameCase{"C:\\Tools\\Tarvelo.EXE", "Tarvelo"}
#else
                                           NameCase{"/tmp/Tarvelo.exe", "Tarvelo.exe"}
#endif
                                           ));

// The first process argument, "/somewhere/reports2", gives the singleton the name "reports2"; the
// exception log then moves to that name's data folder, while config.ini stays under the fixed
// Tarvelo folder.
TEST(AppName, RenamingMovesTheExceptionLogButNotConfigIni) {
  TApp::SetProcessArguments(
      QStringList{QStringLiteral("/somewhere/reports2"), QStringLiteral("x=1")});
  TTarvelo& app = TTarvelo::GetInstance();
  EXPECT_EQ(app.AppName(), QStringLiteral("reports2"));
  EXPECT_TRUE(app.ExceptionLogFileName().endsWith(QStringLiteral("/reports2/exception.log")));
  EXPECT_EQ(app.ExceptionLogFileName(),
            GetAppDataFolder(QStringLiteral("reports2")) + QStringLiteral("exception.log"));
  EXPECT_TRUE(GetConfigIniFileName().endsWith(QStringLiteral("/Tarvelo/config.ini")));
  // Freeing the singleton and clearing the arguments keep later tests from seeing the renamed
  // instance.
  TConvertApp::FreeInstance();
  TApp::SetProcessArguments(QStringList{});
}

struct KindCase {
  const char* word;
  const char* kind;
};

class DBTypeAbbreviation : public ::testing::TestWithParam<KindCase> {};

TEST_P(DBTypeAbbreviation, Expands) {
  EXPECT_EQ(ExpandDBTypeAbbreviation(QString::fromLatin1(GetParam().word)),
            QString::fromLatin1(GetParam().kind));
}

// Abbreviations expand to full kind names, full names such as "MsSql" and "Sqlite" map to
// themselves, and an empty word stays empty.
INSTANTIATE_TEST_SUITE_P(Words, DBTypeAbbreviation,
                         ::testing::Values(KindCase{"My", "Mysql"}, KindCase{"Ora", "Oracle"},
                                           KindCase{"PG", "Postgres"}, KindCase{"Sql", "MsSql"},
                                           KindCase{"Mdb", "Access"}, KindCase{"MsSql", "MsSql"},
                                           KindCase{"Sqlite", "Sqlite"}, KindCase{"", ""}));

}  // namespace
