#pragma once
// 8-bit texts of the older BIFF versions (BIFF2 to BIFF5) are in the
// workbook's code page (CODEPAGE record). Every code page such a record can
// name is decoded with iconv: the Windows and DOS code pages (874, 1250-1258,
// 437-869), the double-byte ones (932 Japanese, 936 Simplified Chinese, 949
// Korean, 950 Traditional Chinese, 1361 Johab) and the Mac ones (10000 Mac
// Roman, 10007 Mac Cyrillic, 10029 Mac Central European, 10079 Mac Icelandic,
// 10017 Mac Ukrainian; 32768 is Mac Roman and 32769 Windows-1252 as BIFF2-5
// write them). A byte a single-byte code page does not define keeps its value
// (as Windows reads it); a broken double-byte character becomes U+FFFD. An
// unknown code page is read as Windows-1252.
#include <cstdint>
#include <span>
#include <string>

namespace workbook {

std::u16string DecodeCodePage(std::span<const uint8_t> bytes, uint16_t codePage);
// The iconv name of a code page; empty for one iconv does not know.
std::string CodePageName(uint16_t codePage);

}  // namespace workbook
