#pragma once
// TTargetLock: the advisory lock that every writer of one workbook file holds
// from reading the file to renaming its new version into place, so that two
// runs writing one file (both adding a sheet) take turns and the second one
// works on the first one's result instead of losing it.
//
// The lock is flock(2) on a lock file beside the file the path leads to
// (links followed): "." + name + ".~tarvelo.lock" in the same folder. The holder
// removes the lock file when it lets go; a waiter that then finds its lock on
// a removed file starts over. Locks of one process on one file are counted
// and shared: the process never waits for itself.
//
// When the lock is newly taken, temporary files that writers of the file left
// behind when they were killed are removed: only regular files of exactly
// TSafeFile's form (IsTemporaryFileOf) last changed before the lock was taken,
// which nobody else can be writing. Nothing else of the folder is touched.
#include <functional>
#include <string>

namespace workbook {

class TTargetLock {
 public:
  // Takes the lock; when another process holds it, calls onWait once and
  // waits until it is free. Raises TWorkbookError when the lock file cannot be
  // created or locked.
  TTargetLock(const std::string& path, const std::function<void()>& onWait = {});
  ~TTargetLock();
  TTargetLock(const TTargetLock&) = delete;
  TTargetLock& operator=(const TTargetLock&) = delete;

  const std::string& LockPath() const { return FLockPath; }
  // Leftover temporary files removed when the lock was taken.
  int RemovedLeftovers() const { return FRemoved; }

 private:
  std::string FLockPath;
  int FRemoved = 0;
};

// "." + name + ".~tarvelo.lock" beside the file the path leads to.
std::string LockPathOf(const std::string& path);

}  // namespace workbook
