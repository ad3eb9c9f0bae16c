#pragma once
// Runs the real spreadsheet readers (openpyxl for xlsx, xlrd for xls, through
// Debian's /usr/bin/python3) over a file we wrote and returns their JSON dump:
// {"sheets":[{"name":...,"rows":[[...],...]}]}. Throws std::runtime_error when
// the reader rejects the file, with the reader's own error text.
#include <string>

namespace testsupport {

std::string ReadWorkbookJson(const std::string& path);

// Runs a shell command and returns its standard output; throws with the output
// when the command exits non-zero.
std::string RunCommand(const std::string& command);

}  // namespace testsupport
