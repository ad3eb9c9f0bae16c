#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "private_home.h"
#include "workbook/base/safe_file.h"
#include "workbook/base/workbook_error.h"

using namespace workbook;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

fs::path Folder(const char* name) {
  const fs::path folder = fs::path(testsupport::PrivateHome()) / name;
  fs::create_directories(folder);
  return folder;
}

}  // namespace

TEST(SafeFile, ReplacesTheTargetOnlyOnCommit) {
  const fs::path folder = Folder("safe-commit");
  const fs::path target = folder / "book.xlsx";
  std::ofstream(target) << "old content";
  {
    SafeFile file(target.string());
    file.Write("new ", 4);
    file.Write("content", 7);
    file.WriteAt(0, "NEW", 3);
    EXPECT_EQ(file.Position(), 11u);
    EXPECT_EQ(ReadAll(target), "old content");  // untouched while writing
    file.Commit();
  }
  EXPECT_EQ(ReadAll(target), "NEW content");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST(SafeFile, AnAbandonedWriteLeavesTheOldFileAndNoTemporaryFile) {
  const fs::path folder = Folder("safe-abandon");
  const fs::path target = folder / "book.xlsx";
  std::ofstream(target) << "good";
  ::chmod(target.c_str(), 0640);
  try {
    SafeFile file(target.string());
    file.Write("half", 4);
    throw std::runtime_error("failure while writing");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(ReadAll(target), "good");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

  // A replaced file keeps the permissions the old one had.
  SafeFile file(target.string());
  file.Commit();
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(SafeFile, AMissingFolderIsReportedWithThePath) {
  const std::string path = (fs::path(testsupport::PrivateHome()) / "no-such-folder/book.xlsx");
  try {
    SafeFile file(path);
    FAIL();
  } catch (const WorkbookError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Can not create file \"" + path + "\": No such file or directory");
  }
}
