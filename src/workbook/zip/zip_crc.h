#pragma once
// CRC-32 of ZIP entries (the polynomial of zlib's crc32), continuing `crc`
// as crc32_z does. On processors with carry-less multiplication (PCLMULQDQ)
// the bulk of the bytes is folded 64 at a time, several times faster than
// zlib's tables; the rest, and every byte on other processors, goes through
// zlib.
#include <cstddef>
#include <cstdint>

namespace workbook {

uint32_t ZipCrc32(uint32_t crc, const uint8_t* data, size_t size);

}  // namespace workbook
