/*
 * Runs a shell command through popen with stderr merged into stdout, gathers all of the output and
 * throws with it when the status is non-zero. ReadWorkbookJson uses this to run the Python reader
 * script on a quoted path.
 */
#include "real_readers.h"

#include <cstdio>
#include <stdexcept>

namespace testsupport {
namespace {

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    // Each single quote ends the quoting, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'.
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

}  // namespace

std::string RunCommand(const std::string& command) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot start: " + command);
  std::string output;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int status = pclose(pipe);
  if (status != 0) throw std::runtime_error("command failed: " + command + "\n" + output);
  return output;
}

std::string ReadWorkbookJson(const std::string& path) {
  return RunCommand("/usr/bin/python3 " +
                    Quote(std::string(TARVELO_TEST_SUPPORT_DIR) + "/read_workbook.py") + " " +
                    Quote(path));
}

}  // namespace testsupport
