/*
 * Creates a unique temporary folder, makes the usual XDG subfolders in it and points HOME and the
 * XDG variables there. The path sits in a function-local static, so PrivateHome can return it and
 * the exit handler can delete it.
 */
#include "private_home.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace testsupport {
namespace {

std::string& HomeStorage() {
  static std::string home;
  return home;
}

void RemoveHome() {
  std::error_code ignored;
  std::filesystem::remove_all(HomeStorage(), ignored);
}

}  // namespace

void UsePrivateHome() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarvelo-test-XXXXXX").string();
  // mkdtemp replaces the trailing X's in place, so afterwards pattern holds the created path; on
  // failure the test main stops with an exception.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a private home folder");
  HomeStorage() = pattern;
  const std::filesystem::path home = pattern;
  for (const char* sub : {".config", ".local/share", ".cache", ".local/state", "Documents"})
    std::filesystem::create_directories(home / sub);
  setenv("HOME", pattern.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
  setenv("XDG_STATE_HOME", (home / ".local/state").c_str(), 1);
  setenv("XDG_DOCUMENTS_DIR", (home / "Documents").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
  // Registered once per call; removal ignores errors, so a folder that is already gone cannot fail
  // the exit.
  std::atexit(RemoveHome);
}

const std::string& PrivateHome() {
  return HomeStorage();
}

}  // namespace testsupport
