/*
 * Reads a whole ZIP file into memory and returns its entries as name and content pairs in
 * central-directory order, for tests that compare written parts. ReadEntries finds the end record
 * and walks each central record to its local header, then inflates or copies that entry's data.
 * EntryText looks one part up by name, and Cr rewrites line feeds as carriage returns in expected
 * text.
 */
#include "package_reader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "workbook/base/little_endian.h"

namespace xlsxtest {
namespace {

const uint8_t* At(const std::string& b, size_t at) {
  return reinterpret_cast<const uint8_t*>(b.data()) + at;
}
uint32_t U32(const std::string& b, size_t at) {
  return workbook::le::U32(At(b, at));
}
uint16_t U16(const std::string& b, size_t at) {
  return workbook::le::U16(At(b, at));
}

}  // namespace

Entries ReadEntries(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string bytes = s.str();
  if (bytes.size() < 22) throw std::runtime_error("not a zip file: " + path);
  // The end record is looked for only in the last 22 bytes, so only an archive without a trailing
  // comment is recognised.
  const size_t end = bytes.size() - 22;
  if (U32(bytes, end) != 0x06054B50) throw std::runtime_error("no end record: " + path);
  const uint16_t count = U16(bytes, end + 10);
  // The entry count sits 10 bytes into the end record and the central directory's start offset
  // sits 16 bytes in.
  size_t at = U32(bytes, end + 16);
  Entries entries;
  for (int i = 0; i < count; ++i) {
    const uint16_t method = U16(bytes, at + 10);
    const uint32_t compressed = U32(bytes, at + 20);
    const uint32_t size = U32(bytes, at + 24);
    const uint16_t nameLength = U16(bytes, at + 28);
    const uint32_t offset = U32(bytes, at + 42);
    const std::string name = bytes.substr(at + 46, nameLength);
    // Data begins after the local header's 30 fixed bytes plus the local name and extra lengths,
    // which need not match the central copy's: with a 19-byte name and no extra field at offset 0,
    // data starts at 49.
    const size_t data = offset + 30 + U16(bytes, offset + 26) + U16(bytes, offset + 28);
    std::string content(size, '\0');
    if (method == 8) {
      z_stream z{};
      // Method 8 is raw deflate, so windowBits -15 tells zlib to expect no header; the output
      // buffer is presized to the stored uncompressed size.
      inflateInit2(&z, -15);
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + data));
      z.avail_in = compressed;
      z.next_out = reinterpret_cast<Bytef*>(content.data());
      z.avail_out = size;
      const int result = inflate(&z, Z_FINISH);
      inflateEnd(&z);
      if (result != Z_STREAM_END) throw std::runtime_error("bad deflate data in " + name);
    } else {
      content = bytes.substr(data, size);
    }
    entries.emplace_back(name, content);
    // The next central record follows 46 fixed bytes plus this record's name, extra field and
    // comment.
    at += 46 + nameLength + U16(bytes, at + 30) + U16(bytes, at + 32);
  }
  return entries;
}

std::string EntryText(const Entries& entries, const std::string& name) {
  for (const auto& [entryName, data] : entries)
    if (entryName == name) return data;
  // A missing part marks the test failed but lets it continue with empty text.
  ADD_FAILURE() << "no entry " << name;
  return {};
}

std::string Cr(std::string text) {
  std::replace(text.begin(), text.end(), '\n', '\r');
  return text;
}

}  // namespace xlsxtest
