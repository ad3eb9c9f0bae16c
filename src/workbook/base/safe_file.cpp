/*
 * Writes a target through a temporary file that sits beside the file the path finally leads to.
 * The constructor follows links, refuses read-only targets, creates the temporary and gives it the
 * target's mode. Writes then go to that descriptor. Commit closes the descriptor and renames the
 * temporary over the destination; without a commit, the destructor deletes the temporary. Failures
 * become TWorkbookError messages built from errno.
 */
#include "workbook/base/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "workbook/base/workbook_error.h"

namespace workbook {
namespace {

// An existing file keeps its permission bits. A new file gets 0666 less the umask, which is read
// by setting it and putting it straight back; for example, a umask of 022 gives 0644.
mode_t ModeForNewFile(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

const char kTemporaryMark[] = ".~tarvelo-";
const char kTemporaryEnd[] = ".tmp";
constexpr size_t kTemporaryLetters = 6;

}  // namespace

bool IsTemporaryFileOf(const std::string& entry, const std::string& name) {
  const std::string prefix = "." + name + kTemporaryMark;
  const std::string suffix = kTemporaryEnd;
  // The length is checked first, then the prefix and suffix, and finally the six middle
  // characters, which must all be ASCII letters or digits.
  if (entry.size() != prefix.size() + kTemporaryLetters + suffix.size() ||
      entry.compare(0, prefix.size(), prefix) != 0 ||
      entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  for (size_t i = prefix.size(); i < prefix.size() + kTemporaryLetters; ++i) {
    const char c = entry[i];
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

std::string ResolveLinks(const std::string& path) {
  std::string current = path;
  // A chain of more than 40 links is treated as a loop and raises with the message for ELOOP.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    // For a link, st_size is the length of its target; a reported size of 0 falls back to 4096
    // bytes, and readlink's count then trims the string.
    std::string target(size_t(st.st_size > 0 ? st.st_size : 4096), '\0');
    const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
    if (n < 0) {
      const int error = errno;
      throw TWorkbookError("Can not read link \"" + current + "\": " + std::strerror(error));
    }
    target.resize(size_t(n));
    // A relative target is taken from the link's own folder, so link /d/x pointing to y leads to
    // /d/y.
    current = !target.empty() && target.front() == '/' ? target : FolderOf(current) + target;
  }
  throw TWorkbookError("Can not replace file \"" + path + "\": " + std::strerror(ELOOP));
}

void CheckReplaceable(const std::string& path) {
  const std::string destination = ResolveLinks(path);
  struct stat st;
  if (::stat(destination.c_str(), &st) != 0) return;  // a new file
  // The mode counts for every user: a file nobody may write stays as it is
  // even for the super-user, who passes every access check.
  const bool readOnly =
      (st.st_mode & 0222) == 0 || (::access(destination.c_str(), W_OK) != 0 &&
                                   (errno == EACCES || errno == EPERM || errno == EROFS));
  // Only a denial or a read-only file system counts as read-only; any other failure of access()
  // lets the replacement go ahead.
  if (readOnly) throw TWorkbookError("Can not replace file \"" + path + "\": it is read-only");
}

TSafeFile::TSafeFile(std::string path) : FPath(std::move(path)) {
  // The destination is resolved before the temporary is named, so the temporary lands in the
  // destination's folder and Commit renames within that one folder.
  FDestination = ResolveLinks(FPath);
  CheckReplaceable(FPath);
  const std::string folder = FolderOf(FDestination);
  const std::string name = FDestination.substr(folder.size());
  FTemporary =
      folder + "." + name + kTemporaryMark + std::string(kTemporaryLetters, 'X') + kTemporaryEnd;
  // mkstemps fills the XXXXXX while keeping the ".tmp" suffix, whose length is sizeof minus the
  // terminator. The fchmod that follows gives the new file the target's mode, or the mode a fresh
  // file would get.
  FFd = ::mkstemps(FTemporary.data(), int(sizeof kTemporaryEnd - 1));
  if (FFd < 0) {
    const int error = errno;
    throw TWorkbookError("Can not create file \"" + FPath + "\": " + std::strerror(error));
  }
  ::fchmod(FFd, ModeForNewFile(FDestination));
}

TSafeFile::~TSafeFile() {
  if (FFd >= 0) ::close(FFd);
  // An uncommitted temporary is removed, including when a write threw, so the target stays as it
  // was.
  if (!FCommitted) ::unlink(FTemporary.c_str());
}

// errno is saved first, because building the message may change it.
void TSafeFile::Fail(const std::string& what) const {
  const int error = errno;
  throw TWorkbookError(what + " \"" + FPath + "\": " + std::strerror(error));
}

void TSafeFile::Write(const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  // write may accept fewer bytes than asked. The loop resumes after the part that was written and
  // retries when interrupted by a signal (EINTR).
  while (size > 0) {
    const ssize_t n = ::write(FFd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Can not write file");
    }
    p += n;
    size -= static_cast<size_t>(n);
    FPosition += static_cast<uint64_t>(n);
  }
}

void TSafeFile::WriteAt(uint64_t offset, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::pwrite(FFd, p, size, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Can not write file");
    }
    p += n;
    size -= static_cast<size_t>(n);
    offset += static_cast<uint64_t>(n);
  }
}

void TSafeFile::ReadAt(uint64_t offset, void* data, size_t size) const {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = ::pread(FFd, p, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    // Reaching end of file before size bytes have been read is reported as EIO.
    if (n <= 0) {
      if (n == 0) errno = EIO;
      Fail("Can not read file");
    }
    p += n;
    size -= static_cast<size_t>(n);
    offset += static_cast<uint64_t>(n);
  }
}

int64_t TSafeFile::AppendFrom(int fd, uint64_t offset, uint64_t size) {
  uint64_t done = 0;
  bool system = true;
  std::unique_ptr<char[]> buffer;
  constexpr size_t kBuffer = 1 << 20;
  while (done < size) {
    const size_t chunk = size_t(std::min<uint64_t>(size - done, 1u << 30));
    if (system) {
      loff_t in = static_cast<loff_t>(offset + done);
      // With a null output offset, the copy appends at FFd's file position, which Write also
      // advances, so FPosition stays in step whichever path writes the bytes.
      const ssize_t n = ::copy_file_range(fd, &in, FFd, nullptr, chunk, 0);
      if (n > 0) {
        done += uint64_t(n);
        FPosition += uint64_t(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      // Not between these files (another file system, an old kernel, a
      // special file that reads as empty): read and write, which also finds
      // the file's true end. Any other failure is found, and told by its
      // side, the same way.
      system = false;
    }
    // Once the system copy has been given up, it stays off for the rest of the call, and each loop
    // pass reads at most 1 MiB.
    if (!buffer) buffer = std::make_unique<char[]>(kBuffer);
    const ssize_t n = ::pread(fd, buffer.get(), std::min<uint64_t>(chunk, kBuffer),
                              static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    // A zero-byte read is the end of fd's file, and the count returned is then smaller than size.
    if (n == 0) break;
    Write(buffer.get(), size_t(n));
    done += uint64_t(n);
  }
  return int64_t(done);
}

void TSafeFile::AppendFrom(const TSafeFile& source, uint64_t offset, uint64_t size) {
  const int64_t n = AppendFrom(source.FFd, offset, size);
  if (n < 0) source.Fail("Can not read file");
  // A short count means the source ended early; it is reported as EIO against the source's path.
  if (uint64_t(n) != size) {
    errno = EIO;
    source.Fail("Can not read file");
  }
}

void TSafeFile::Commit() {
  // close can report a delayed write error. FFd is cleared before Fail so that the destructor does
  // not close it again, yet still removes the temporary.
  if (::close(FFd) != 0) {
    FFd = -1;
    Fail("Can not write file");
  }
  FFd = -1;
  // If the rename fails, FCommitted stays false and the destructor removes the temporary.
  if (::rename(FTemporary.c_str(), FDestination.c_str()) != 0) Fail("Can not replace file");
  FCommitted = true;
}

}  // namespace workbook
