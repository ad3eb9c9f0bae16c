#pragma once
// Output file that never leaves a half-written file in place of a good one:
// everything goes to a temporary file in the target's folder, which Commit
// renames over the target. Destroying an uncommitted SafeFile removes the
// temporary file and leaves the target as it was. Writes are unbuffered;
// callers write in large pieces. Errors raise WorkbookError with the path and
// the system's message.
#include <cstddef>
#include <cstdint>
#include <string>

namespace workbook {

class SafeFile {
 public:
  explicit SafeFile(std::string path);
  ~SafeFile();
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;

  void Write(const void* data, size_t size);
  // Overwrites bytes already written, without moving the write position.
  void WriteAt(uint64_t offset, const void* data, size_t size);
  uint64_t Position() const { return FPosition; }
  // Closes the temporary file and renames it over the target.
  void Commit();

  const std::string& Path() const { return FPath; }
  const std::string& TemporaryPath() const { return FTemporary; }

 private:
  [[noreturn]] void Fail(const std::string& what) const;

  std::string FPath;
  std::string FTemporary;
  int FFd = -1;
  uint64_t FPosition = 0;
  bool FCommitted = false;
};

}  // namespace workbook
