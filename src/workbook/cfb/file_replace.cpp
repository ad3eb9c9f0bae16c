/*
 * Replaces a file through a uniquely named temporary file beside it. CreateTemp picks the name
 * through TempNameBeside, and ReplaceFileContents writes and closes the file, copies the target's
 * permissions, then renames it over the target. The temporary file is removed on any failure.
 */
#include "workbook/cfb/file_replace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "workbook/workbook_error.h"

namespace workbook {
namespace {

// The suffix joins the low 32 bits of a per-thread generator with the attempt number.
std::string TempNameBeside(const std::filesystem::path& target, unsigned attempt) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  char suffix[40];
  std::snprintf(suffix, sizeof suffix, ".~%08llx%u.tmp",
                static_cast<unsigned long long>(random() & 0xFFFFFFFFu), attempt);
  return target.string() + suffix;
}

// Creates a file that did not exist before ("x": exclusive), so that two
// writers never share one temporary file.
std::FILE* CreateTemp(const std::filesystem::path& target, std::string& tempName) {
  // At most 16 names are tried; only EEXIST leads to a retry, and any other error throws with its
  // errno.
  for (unsigned attempt = 0; attempt < 16; ++attempt) {
    tempName = TempNameBeside(target, attempt);
    if (std::FILE* f = std::fopen(tempName.c_str(), "wbx")) return f;
    if (errno != EEXIST) break;
  }
  throw WorkbookError("Can not create file \"" + target.string() + "\": " + std::strerror(errno));
}

}  // namespace

void ReplaceFileContents(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::filesystem::path target(path);
  std::string tempName;
  std::FILE* f = CreateTemp(target, tempName);
  const bool written =
      bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The error code is saved because fclose may change errno.
  const int writeErrno = errno;
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    std::remove(tempName.c_str());
    throw WorkbookError("Can not write file \"" + path +
                        "\": " + std::strerror(written ? errno : writeErrno));
  }
  std::error_code ec;
  // A replaced file keeps its access rights.
  const auto existing = std::filesystem::status(target, ec);
  // A failure to copy the permissions is ignored; ec is cleared before the rename.
  if (!ec && std::filesystem::exists(existing))
    std::filesystem::permissions(tempName, existing.permissions(), ec);
  ec.clear();
  std::filesystem::rename(tempName, target, ec);
  if (ec) {
    std::remove(tempName.c_str());
    throw WorkbookError("Can not write file \"" + path + "\": " + ec.message());
  }
}

}  // namespace workbook
