#include "workbook/base/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "workbook/base/workbook_error.h"

namespace workbook {
namespace {

mode_t ModeForNewFile(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

SafeFile::SafeFile(std::string path) : FPath(std::move(path)) {
  const size_t slash = FPath.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : FPath.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? FPath : FPath.substr(slash + 1);
  FTemporary = folder + "." + name + ".XXXXXX";
  FFd = ::mkstemp(FTemporary.data());
  if (FFd < 0) {
    const int error = errno;
    throw WorkbookError("Can not create file \"" + FPath + "\": " + std::strerror(error));
  }
  ::fchmod(FFd, ModeForNewFile(FPath));
}

SafeFile::~SafeFile() {
  if (FFd >= 0) ::close(FFd);
  if (!FCommitted) ::unlink(FTemporary.c_str());
}

void SafeFile::Fail(const std::string& what) const {
  const int error = errno;
  throw WorkbookError(what + " \"" + FPath + "\": " + std::strerror(error));
}

void SafeFile::Write(const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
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

void SafeFile::WriteAt(uint64_t offset, const void* data, size_t size) {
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

void SafeFile::Commit() {
  if (::close(FFd) != 0) {
    FFd = -1;
    Fail("Can not write file");
  }
  FFd = -1;
  if (::rename(FTemporary.c_str(), FPath.c_str()) != 0) Fail("Can not replace file");
  FCommitted = true;
}

}  // namespace workbook
