#pragma once
// 8-bit texts of the older BIFF versions are in the workbook's code page
// (CODEPAGE record). Windows-1252 and Mac Roman are decoded exactly; other
// single-byte code pages fall back to Latin-1.
#include <cstdint>
#include <span>
#include <string>

namespace workbook {

std::u16string DecodeCodePage(std::span<const uint8_t> bytes, uint16_t codePage);

}  // namespace workbook
