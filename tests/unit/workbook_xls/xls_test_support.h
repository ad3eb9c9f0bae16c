#pragma once
// Helpers of the xls tests: temporary paths, the records of a written file's
// "Workbook" stream, and a workbook switched to xls.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "workbook/model/xls_workbook.h"
#include "workbook/xls/biff5.h"

namespace xlstest {

std::filesystem::path TempPath(const std::string& name);
std::vector<uint8_t> ReadAll(const std::filesystem::path& path);
void WriteAll(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// The "Workbook" stream of a compound file, read with our reader.
std::vector<uint8_t> WorkbookStream(const std::filesystem::path& path);

struct TRecordAt {
  uint16_t Id;
  std::vector<uint8_t> Data;
  size_t Offset;
};
// Records of one substream starting at offset, up to and including its EOF.
std::vector<TRecordAt> Substream(const std::vector<uint8_t>& stream, size_t offset);
// Offsets of the sheets' BOF records, from the BOUNDSHEET records of the globals.
std::vector<size_t> SheetOffsets(const std::vector<uint8_t>& stream);
std::vector<uint16_t> Ids(const std::vector<TRecordAt>& records);
std::string Hex(const std::vector<uint8_t>& bytes);

// A new workbook switched to xls, its file name set to a temporary path.
std::unique_ptr<workbook::TXLSWorkbook> NewXlsWorkbook(const std::string& fileName);

// The JSON dump of xlrd over the file (see real_readers.h).
std::string XlrdJson(const std::filesystem::path& path);
// Runs python code with the file's path as sys.argv[1]; returns its output.
std::string Python(const std::string& code, const std::filesystem::path& path);

}  // namespace xlstest
