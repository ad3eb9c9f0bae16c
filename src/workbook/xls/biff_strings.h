#pragma once
// Texts of BIFF records: the BIFF8 Unicode string forms (8-bit "compressed"
// characters are Latin-1, 16-bit ones UTF-16; rich-text runs and phonetic
// data are skipped), the 8-bit strings of the older versions in the
// workbook's code page, and the shared-string table spread over an SST record
// and its CONTINUE records.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "workbook/xls/biff_record_reader.h"

namespace workbook {

// 16-bit character count, option byte, [runs], [phonetic size], characters, [runs], [phonetic].
std::u16string ReadUnicodeString16(TByteCursor& in);
// 8-bit character count, option byte, characters.
std::u16string ReadUnicodeString8(TByteCursor& in);
// Older versions: 8- or 16-bit count, then bytes in the code page.
std::u16string ReadByteString(TByteCursor& in, bool longCount, uint16_t codePage);

// Strings of an SST record (segments[0], from its 8-byte header on) and its
// CONTINUE records. A character run that crosses into the next segment
// resumes after that segment's option byte. Reading stops at the declared
// count or where the data ends, whichever comes first.
std::vector<std::u16string> ReadSharedStringTable(
    const std::vector<std::span<const uint8_t>>& segments);

}  // namespace workbook
