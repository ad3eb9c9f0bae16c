#include "workbook/model/target_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>

#include "workbook/base/safe_file.h"
#include "workbook/base/workbook_error.h"

namespace workbook {
namespace {

const char kLockEnd[] = ".~tarvelo.lock";

struct THeldLock {
  int Fd = -1;
  int Count = 0;
};

// Never destroyed: a lock may be let go by an object that outlives the
// statics of this file at exit.
std::mutex& HeldMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}

// Locks this process holds, by lock file path.
std::map<std::string, THeldLock>& Held() {
  static auto* held = new std::map<std::string, THeldLock>;
  return *held;
}

void SplitPath(const std::string& path, std::string& folder, std::string& name) {
  const size_t slash = path.find_last_of('/');
  folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  name = path.substr(folder.size());
}

[[noreturn]] void Fail(const std::string& what, const std::string& path) {
  const int error = errno;
  throw TWorkbookError(what + " \"" + path + "\": " + std::strerror(error));
}

// Opens and locks the lock file; the returned descriptor holds the lock on
// the file that is in place at that moment. Failures name the target, the
// file the user asked for.
int LockFile(const std::string& lockPath, const std::string& target,
             const std::function<void()>& onWait) {
  bool waited = false;
  for (;;) {
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // Another user's lock file: flock needs no write permission. When there
    // is none, the folder may not be written: that is the reason to give.
    if (fd < 0 && errno == EACCES) {
      fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0 && errno == ENOENT) errno = EACCES;
    }
    if (fd < 0) Fail("Can not create file", target);
    int result = ::flock(fd, LOCK_EX | LOCK_NB);
    if (result != 0 && errno == EWOULDBLOCK) {
      if (!waited && onWait) onWait();
      waited = true;
      do result = ::flock(fd, LOCK_EX);
      while (result != 0 && errno == EINTR);
    }
    if (result != 0) {
      const int error = errno;
      ::close(fd);
      errno = error;
      Fail("Can not lock file", target);
    }
    // The holder before us may have removed the file we waited on.
    struct stat held;
    struct stat current;
    if (::fstat(fd, &held) == 0 && ::stat(lockPath.c_str(), &current) == 0 &&
        held.st_ino == current.st_ino && held.st_dev == current.st_dev)
      return fd;
    ::close(fd);
  }
}

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

int RemoveLeftovers(const std::string& folder, const std::string& name, const timespec& taken) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (const dirent* e = ::readdir(dir)) {
    if (!IsTemporaryFileOf(e->d_name, name)) continue;
    const std::string path = folder + e->d_name;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && Before(st.st_mtim, taken) &&
        ::unlink(path.c_str()) == 0)
      ++removed;
  }
  ::closedir(dir);
  return removed;
}

}  // namespace

std::string LockPathOf(const std::string& path) {
  std::string folder;
  std::string name;
  SplitPath(ResolveLinks(path), folder, name);
  return folder + "." + name + kLockEnd;
}

TTargetLock::TTargetLock(const std::string& path, const std::function<void()>& onWait) {
  std::string folder;
  std::string name;
  SplitPath(ResolveLinks(path), folder, name);
  FLockPath = folder + "." + name + kLockEnd;
  {
    std::lock_guard<std::mutex> guard(HeldMutex());
    auto found = Held().find(FLockPath);
    if (found != Held().end()) {
      ++found->second.Count;
      return;
    }
  }
  const int fd = LockFile(FLockPath, folder + name, onWait);
  timespec taken{};
  ::clock_gettime(CLOCK_REALTIME, &taken);
  {
    std::lock_guard<std::mutex> guard(HeldMutex());
    Held()[FLockPath] = {fd, 1};
  }
  FRemoved = RemoveLeftovers(folder, name, taken);
}

TTargetLock::~TTargetLock() {
  std::lock_guard<std::mutex> guard(HeldMutex());
  auto found = Held().find(FLockPath);
  if (found == Held().end() || --found->second.Count > 0) return;
  // Removed while still locked: a waiter that gets the lock on the removed
  // file sees that and starts over on a new one.
  ::unlink(FLockPath.c_str());
  ::close(found->second.Fd);
  Held().erase(found);
}

}  // namespace workbook
