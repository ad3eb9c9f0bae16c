/*
 * Tests TSafeFile, which writes a new version of a file into a temporary file beside it and only
 * replaces the target on Commit. A destroyed, uncommitted TSafeFile leaves the old file and no
 * temporary file. The tests also cover CheckReplaceable and ResolveLinks, which decide which real
 * file is replaced and refuse read-only ones with a TWorkbookError naming the given path.
 * AppendFrom copies byte ranges from a descriptor or from another TSafeFile. Every test works in
 * its own folder under the private home and counts the folder's entries to see that nothing is
 * left behind.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "private_home.h"
#include "workbook/base/safe_file.h"
#include "workbook/base/workbook_error.h"

using namespace workbook;
namespace fs = std::filesystem;

namespace {

// Reads the whole file as bytes. A missing file gives an empty string.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each test uses its own subfolder so that the entry counts only see that test's files.
fs::path Folder(const char* name) {
  const fs::path folder = fs::path(testsupport::PrivateHome()) / name;
  fs::create_directories(folder);
  return folder;
}

}  // namespace

TEST(TSafeFile, ReplacesTheTargetOnlyOnCommit) {
  const fs::path folder = Folder("safe-commit");
  const fs::path target = folder / "book.xlsx";
  std::ofstream(target) << "old content";
  {
    TSafeFile file(target.string());
    file.Write("new ", 4);
    file.Write("content", 7);
    // WriteAt overwrites bytes already written without moving the position, so the position stays
    // 4 + 7 = 11.
    file.WriteAt(0, "NEW", 3);
    EXPECT_EQ(file.Position(), 11u);
    EXPECT_EQ(ReadAll(target), "old content");  // untouched while writing
    // Beside the target, in the one form that a clean-up may remove.
    const fs::path temporary(file.TemporaryPath());
    EXPECT_EQ(temporary.parent_path(), folder);
    EXPECT_TRUE(fs::exists(temporary));
    EXPECT_TRUE(IsTemporaryFileOf(temporary.filename().string(), "book.xlsx"))
        << temporary.filename();
    // The match is by the whole target name, so a name that is only a prefix of it does not count.
    EXPECT_FALSE(IsTemporaryFileOf(temporary.filename().string(), "book.xls"));
    file.Commit();
  }
  EXPECT_EQ(ReadAll(target), "NEW content");
  // After the commit only the target is in the folder; the temporary file was not left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST(TSafeFile, AnAbandonedWriteLeavesTheOldFileAndNoTemporaryFile) {
  const fs::path folder = Folder("safe-abandon");
  const fs::path target = folder / "book.xlsx";
  std::ofstream(target) << "good";
  ::chmod(target.c_str(), 0640);
  try {
    TSafeFile file(target.string());
    file.Write("half", 4);
    // Leaving the scope before Commit must throw the temporary file away.
    throw std::runtime_error("failure while writing");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(ReadAll(target), "good");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

  // A replaced file keeps the permissions the old one had.
  TSafeFile file(target.string());
  // Committing with nothing written still replaces the file. Only its permission bits are checked
  // here, masked with perms::all, against the 0640 set above.
  file.Commit();
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(TSafeFile, AMissingFolderIsReportedWithThePath) {
  const std::string path = (fs::path(testsupport::PrivateHome()) / "no-such-folder/book.xlsx");
  try {
    TSafeFile file(path);
    FAIL();
  } catch (const TWorkbookError& e) {
    // The reason after the colon is the system's text for the failing creation.
    EXPECT_EQ(std::string(e.what()),
              "Can not create file \"" + path + "\": No such file or directory");
  }
}

TEST(TSafeFile, AReadOnlyTargetIsRefusedAndKept) {
  const fs::path folder = Folder("safe-read-only");
  const fs::path target = folder / "book.xlsx";
  std::ofstream(target) << "keep";
  ::chmod(target.c_str(), 0444);
  const std::string expected = "Can not replace file \"" + target.string() + "\": it is read-only";
  // The unary plus turns both lambdas into plain function pointers, so the list holds a single
  // type.
  for (const auto& attempt : {+[](const std::string& p) { CheckReplaceable(p); },
                              +[](const std::string& p) { TSafeFile file(p); }}) {
    try {
      attempt(target.string());
      ADD_FAILURE() << "a read-only file was accepted";
    } catch (const TWorkbookError& e) {
      EXPECT_EQ(std::string(e.what()), expected);
    }
  }
  EXPECT_EQ(ReadAll(target), "keep");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

  ::chmod(target.c_str(), 0644);
  EXPECT_NO_THROW(CheckReplaceable(target.string()));
  // A path that does not exist yet can be created, so it is accepted.
  EXPECT_NO_THROW(CheckReplaceable((folder / "new.xlsx").string()));
}

TEST(TSafeFile, ALinkIsWrittenThroughToTheFileItLeadsTo) {
  const fs::path folder = Folder("safe-link");
  fs::create_directories(folder / "real");
  const fs::path destination = folder / "real" / "book.xlsx";
  std::ofstream(destination) << "old";
  // A relative link to a relative link to the file; a link to a file not yet there.
  fs::create_symlink("real/book.xlsx", folder / "first.xlsx");
  fs::create_symlink("first.xlsx", folder / "second.xlsx");
  fs::create_symlink("real/later.xlsx", folder / "dangling.xlsx");
  // Each relative link is resolved against the folder of the link holding it, through the chain to
  // the real file.
  EXPECT_EQ(ResolveLinks((folder / "second.xlsx").string()), (folder / "real/book.xlsx").string());

  for (const char* link : {"second.xlsx", "dangling.xlsx"}) {
    TSafeFile file((folder / link).string());
    file.Write("new", 3);
    // A dangling link is followed as well, and the file it names is created.
    file.Commit();
  }
  EXPECT_TRUE(fs::is_symlink(folder / "first.xlsx"));
  EXPECT_TRUE(fs::is_symlink(folder / "second.xlsx"));
  EXPECT_TRUE(fs::is_symlink(folder / "dangling.xlsx"));
  EXPECT_EQ(ReadAll(destination), "new");
  EXPECT_EQ(ReadAll(folder / "real" / "later.xlsx"), "new");

  // A read-only destination is refused through its link, named as the link.
  ::chmod(destination.c_str(), 0444);
  try {
    TSafeFile file((folder / "second.xlsx").string());
    ADD_FAILURE() << "a read-only file was accepted";
  } catch (const TWorkbookError& e) {
    // The message names the path the caller gave, not the file the link leads to.
    EXPECT_EQ(std::string(e.what()), "Can not replace file \"" + (folder / "second.xlsx").string() +
                                         "\": it is read-only");
  }
  ::chmod(destination.c_str(), 0644);

  fs::create_symlink("loop-b", folder / "loop-a");
  fs::create_symlink("loop-a", folder / "loop-b");
  // Links that lead to each other never reach a file and must raise an error rather than loop.
  EXPECT_THROW(TSafeFile((folder / "loop-a").string()), TWorkbookError);
}

TEST(TSafeFile, AppendsBytesOfAnotherFile) {
  const fs::path folder = Folder("safe-append");
  const fs::path source = folder / "source.bin";
  std::string bytes;
  for (int i = 0; i < 300000; ++i) bytes += char('a' + i % 26);
  std::ofstream(source, std::ios::binary) << bytes;
  const fs::path target = folder / "copy.bin";
  TSafeFile file(target.string());
  file.Write("head:", 5);
  const int fd = ::open(source.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // A region, then the rest to the file's end (fewer bytes than asked).
  EXPECT_EQ(file.AppendFrom(fd, 7, 100), 100);
  // From offset 250000 the 300000-byte source has only 50000 bytes left. AppendFrom copies those
  // and returns the count actually copied.
  EXPECT_EQ(file.AppendFrom(fd, 250000, UINT64_MAX), 50000);
  EXPECT_EQ(file.Position(), 5u + 100 + 50000);
  ::close(fd);
  // Between two files being written, as the sheet spool joins its parts.
  TSafeFile other((folder / "other.bin").string());
  // The offset counts within the other file's bytes, so 5 skips "head:".
  other.AppendFrom(file, 5, 100);
  // The other file holds 5 + 100 + 50000 bytes, so this range runs past its end. Unlike a
  // descriptor source, this is an error.
  EXPECT_THROW(other.AppendFrom(file, 50000, 200000), TWorkbookError);
  file.Commit();
  EXPECT_EQ(ReadAll(target), "head:" + bytes.substr(7, 100) + bytes.substr(250000));
  // A file that cannot be read: -1 with the reason in errno.
  const int writeOnly = ::open((folder / "w.bin").c_str(), O_WRONLY | O_CREAT, 0600);
  errno = 0;
  // Reading from a descriptor opened write-only fails with EBADF.
  EXPECT_EQ(other.AppendFrom(writeOnly, 0, 10), -1);
  EXPECT_EQ(errno, EBADF);
  ::close(writeOnly);
}
