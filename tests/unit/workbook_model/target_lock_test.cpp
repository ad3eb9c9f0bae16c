// The lock that writers of one workbook file take: another process waits for
// it, the process shares it with itself, and leftovers of killed writers go.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "private_home.h"
#include "workbook/model/target_lock.h"

using namespace workbook;
namespace fs = std::filesystem;

namespace {

fs::path Folder(const char* name) {
  const fs::path folder = fs::path(testsupport::PrivateHome()) / name;
  fs::create_directories(folder);
  return folder;
}

size_t EntryCount(const fs::path& folder) {
  return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

}  // namespace

TEST(TTargetLock, AnotherProcessWaitsUntilTheHolderLetsGo) {
  const fs::path folder = Folder("lock-wait");
  const std::string target = (folder / "book.xlsx").string();
  const fs::path order = folder / "order.txt";

  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    {
      TTargetLock lock(target);
      (void)!::write(ready[1], "x", 1);
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      std::ofstream(order, std::ios::app) << "child done\n";
    }
    ::_exit(0);
  }
  ::close(ready[1]);
  char byte;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);  // the child holds the lock
  ::close(ready[0]);

  int waits = 0;
  {
    TTargetLock lock(target, [&waits] { ++waits; });
    std::ofstream(order, std::ios::app) << "parent has it\n";
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(waits, 1);
  std::ifstream in(order);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, "child done");
  // The lock file goes with the last holder.
  EXPECT_FALSE(fs::exists(LockPathOf(target)));
  EXPECT_EQ(EntryCount(folder), 1u);  // order.txt
}

TEST(TTargetLock, OneProcessSharesItsLockAndLeftoversOfKilledWritersGo) {
  const fs::path folder = Folder("lock-leftovers");
  const fs::path target = folder / "book.xlsx";
  // Temporary files of killed writers of this target: exactly TSafeFile's form.
  const char* const leftovers[] = {".book.xlsx.~tarvelo-a1B2c3.tmp",
                                   ".book.xlsx.~tarvelo-ZZZZZZ.tmp"};
  // The user's own files, some in the form temporary files had before, and
  // near misses of the form.
  const char* const kept[] = {".book.xlsx.a1B2c3",
                              ".book.xlsx.backup",
                              ".book.xlsx.v2024a",
                              ".book.xlsx.bak",
                              ".book.xlsx.lock",
                              ".other.xlsx.~tarvelo-a1B2c3.tmp",
                              "book.xlsx.~tarvelo-a1B2c3.tmp",
                              ".book.xlsx.~tarvelo-a1B2c.tmp",
                              ".book.xlsx.~tarvelo-a1B2c3",
                              ".book.xlsx.~tarvelo-a1-2c3.tmp",
                              ".book.xlsx.~tarvelo-a1B2c3.tmp.x"};
  for (const char* name : leftovers) std::ofstream(folder / name) << "x";
  for (const char* name : kept) std::ofstream(folder / name) << "x";
  // Of the right form but not a leftover: changed after the lock is taken
  // (a writer that does not wait for the lock), and a folder.
  const fs::path newer = folder / ".book.xlsx.~tarvelo-N3w3r0.tmp";
  std::ofstream(newer) << "x";
  fs::last_write_time(newer, fs::file_time_type::clock::now() + std::chrono::hours(1));
  fs::create_directory(folder / ".book.xlsx.~tarvelo-Folder.tmp");
  {
    TTargetLock first(target.string());
    EXPECT_EQ(first.RemovedLeftovers(), 2);
    EXPECT_EQ(first.LockPath(), (folder / ".book.xlsx.~tarvelo.lock").string());
    int waits = 0;
    TTargetLock again(target.string(), [&waits] { ++waits; });  // never waits for itself
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(again.RemovedLeftovers(), 0);
  }
  EXPECT_FALSE(fs::exists(folder / ".book.xlsx.~tarvelo.lock"));
  for (const char* name : leftovers) EXPECT_FALSE(fs::exists(folder / name)) << name;
  for (const char* name : kept) EXPECT_TRUE(fs::exists(folder / name)) << name;
  EXPECT_TRUE(fs::exists(newer));
  EXPECT_TRUE(fs::is_directory(folder / ".book.xlsx.~tarvelo-Folder.tmp"));

  // A link and the file it leads to share one lock.
  fs::create_symlink("book.xlsx", folder / "link.xlsx");
  EXPECT_EQ(LockPathOf((folder / "link.xlsx").string()),
            (folder / ".book.xlsx.~tarvelo.lock").string());
}
