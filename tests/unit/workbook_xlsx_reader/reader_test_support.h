#pragma once
// Helpers of the xlsx reader tests: files in the private test folder, ZIP
// archives built from given entries, and small Python snippets run with
// Debian's interpreter (openpyxl, zipfile).
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace xlsxreadtest {

using Parts = std::vector<std::pair<std::string, std::string>>;

std::filesystem::path TempPath(const std::string& name);
std::vector<uint8_t> ReadAll(const std::filesystem::path& path);
void WriteAll(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
// An archive written with our ZIP writer holding parts in the given order.
std::vector<uint8_t> BuildZip(const Parts& parts);
// A minimal transitional package: one worksheet part per given XML text
// (sheet names Sheet1, Sheet2, ...), optional shared strings and styles.
Parts MinimalPackage(const std::vector<std::string>& sheetXml,
                     const std::string& sharedStrings = "", const std::string& styles = "");
// Runs a Python script with arguments; returns its standard output.
std::string Python(const std::string& script, const std::vector<std::string>& args = {});
std::filesystem::path Peer(const std::string& name);

}  // namespace xlsxreadtest
