#pragma once
// Output file that never leaves a half-written file in place of a good one:
// everything goes to a temporary file in the target's folder, which Commit
// renames over the target. The temporary file is named "." + name +
// ".~tarvelo-" + six letters or digits + ".tmp", a form no user's file takes,
// so that a clean-up of what a killed writer left (TTargetLock) can never
// match anything else. Destroying an uncommitted TSafeFile removes the
// temporary file and leaves the target as it was. Writes are unbuffered;
// callers write in large pieces. Errors raise TWorkbookError with the path and
// the system's message.
//
// A target that is a symbolic link is written through: the file the link
// leads to is replaced and the link stays. A target that exists and is
// read-only (no write permission for anyone, or none for this user, or on a
// read-only file system) is refused with "Can not replace file "X": it is
// read-only" before anything is written.
#include <cstddef>
#include <cstdint>
#include <string>

namespace workbook {

// The file a path finally names: symbolic links followed (also a link whose
// destination does not exist yet), the path itself when it is no link. A loop
// of links raises TWorkbookError.
std::string ResolveLinks(const std::string& path);
// Raises "Can not replace file "path": it is read-only" when the file the
// path leads to exists and may not be replaced.
void CheckReplaceable(const std::string& path);
// Whether a folder entry is a temporary file of TSafeFile for the file named
// `name` in that folder: exactly "." + name + ".~tarvelo-" + six ASCII
// letters or digits + ".tmp".
bool IsTemporaryFileOf(const std::string& entry, const std::string& name);

class TSafeFile {
 public:
  explicit TSafeFile(std::string path);
  ~TSafeFile();
  TSafeFile(const TSafeFile&) = delete;
  TSafeFile& operator=(const TSafeFile&) = delete;

  void Write(const void* data, size_t size);
  // Overwrites bytes already written, without moving the write position.
  void WriteAt(uint64_t offset, const void* data, size_t size);
  uint64_t Position() const { return FPosition; }
  // Reads bytes already written back; a short file raises like a failed read.
  void ReadAt(uint64_t offset, void* data, size_t size) const;
  // Appends up to size bytes of the file open as fd, from offset on, copied by
  // the system (copy_file_range) where it can, without passing through this
  // process, and read and written where it cannot. Returns the bytes appended,
  // fewer at the end of fd's file; a failed write raises as Write does, a
  // failed read returns -1 with errno set. fd's own position does not move.
  int64_t AppendFrom(int fd, uint64_t offset, uint64_t size);
  // The same from bytes another TSafeFile holds; a failed read raises as
  // ReadAt does.
  void AppendFrom(const TSafeFile& source, uint64_t offset, uint64_t size);
  // Closes the temporary file and renames it over the target.
  void Commit();

  // The path as given, and the file that Commit replaces (links followed).
  const std::string& Path() const { return FPath; }
  const std::string& Destination() const { return FDestination; }
  const std::string& TemporaryPath() const { return FTemporary; }

 private:
  [[noreturn]] void Fail(const std::string& what) const;

  std::string FPath;
  std::string FDestination;
  std::string FTemporary;
  int FFd = -1;
  uint64_t FPosition = 0;
  bool FCommitted = false;
};

}  // namespace workbook
