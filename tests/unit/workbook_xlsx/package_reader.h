#pragma once
// Test helper: the entries of a ZIP archive we wrote, in stored order, read
// through the central directory and inflated with zlib.
#include <string>
#include <utility>
#include <vector>

namespace xlsxtest {

using Entries = std::vector<std::pair<std::string, std::string>>;

Entries ReadEntries(const std::string& path);
std::string EntryText(const Entries& entries, const std::string& name);
// The expected text of a part written with "\n" line ends, as the writer puts
// out carriage returns.
std::string Cr(std::string text);

}  // namespace xlsxtest
