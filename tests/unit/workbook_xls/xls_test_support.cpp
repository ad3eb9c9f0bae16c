/*
 * Helpers for the xls tests. They keep scratch files in a temporary directory that is separate for
 * each process, read and write whole files, and take the "Workbook" stream out of a compound file
 * to split it into BIFF records. Substream walks records from a given offset up to and including
 * an EOF record. SheetOffsets walks the globals substream at offset 0 and takes each sheet's BOF
 * offset from its BOUNDSHEET record, so a sheet's records come from Substream(stream, offset).
 * NewXlsWorkbook and Python both build their paths with TempPath.
 */
#include "xls_test_support.h"

#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "real_readers.h"
#include "workbook/base/little_endian.h"
#include "workbook/cfb/compound_file_reader.h"
#include "workbook/workbook_file.h"

namespace fs = std::filesystem;
using namespace workbook;

namespace xlstest {

fs::path TempPath(const std::string& name) {
  // The process id in the directory name keeps parallel test processes apart; within one process,
  // the same name always gives the same path, so a second write replaces the first file.
  const fs::path dir = fs::temp_directory_path() / ("wbxls-" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir / name;
}

std::vector<uint8_t> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> WorkbookStream(const fs::path& path) {
  const TCompoundEntry root = ReadCompoundFile(ReadAll(path));
  const TCompoundEntry* stream = root.Find(u"Workbook");
  if (!stream) throw std::runtime_error("no Workbook stream in " + path.string());
  return stream->Data;
}

std::vector<TRecordAt> Substream(const std::vector<uint8_t>& stream, size_t offset) {
  std::vector<TRecordAt> out;
  // Each record has a 4-byte header (a little-endian id, then a little-endian size) followed by
  // size bytes of data; a tail shorter than a header ends the walk without an error.
  while (offset + 4 <= stream.size()) {
    const uint16_t id = le::U16(&stream[offset]);
    const uint16_t size = le::U16(&stream[offset + 2]);
    if (offset + 4 + size > stream.size()) throw std::runtime_error("record beyond the stream");
    out.push_back({id,
                   {stream.begin() + long(offset) + 4, stream.begin() + long(offset) + 4 + size},
                   offset});
    offset += 4 + size;
    // The EOF record (0x000A) is kept in the result and ends the substream; a stream with no EOF
    // is walked to its end.
    if (id == 0x000A) break;
  }
  return out;
}

std::vector<size_t> SheetOffsets(const std::vector<uint8_t>& stream) {
  std::vector<size_t> out;
  for (const auto& r : Substream(stream, 0))
    if (r.Id == 0x0085) out.push_back(le::U32(r.Data.data()));
  return out;
}

std::vector<uint16_t> Ids(const std::vector<TRecordAt>& records) {
  std::vector<uint16_t> ids;
  for (const auto& r : records) ids.push_back(r.Id);
  return ids;
}

std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i) out += ' ';
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

std::unique_ptr<TXLSWorkbook> NewXlsWorkbook(const std::string& fileName) {
  auto wb = std::make_unique<TXLSWorkbook>();
  SetWorkbookVersion(*wb, xvExcel97);
  wb->SetFilename(TempPath(fileName).string());
  return wb;
}

std::string XlrdJson(const fs::path& path) {
  return testsupport::ReadWorkbookJson(path.string());
}

std::string Python(const std::string& code, const fs::path& path) {
  const fs::path script = TempPath("script.py");
  {
    std::ofstream out(script);
    out << code;
  }
  // The path is passed to the shell in single quotes; every call overwrites the same script.py in
  // the process's temporary directory.
  return testsupport::RunCommand("/usr/bin/python3 " + script.string() + " '" + path.string() +
                                 "'");
}

}  // namespace xlstest
