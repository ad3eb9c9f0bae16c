#pragma once
// Fixed values of the compound file binary format (version 3 and 4 headers,
// sector markers, directory entry layout), shared by the reader and the writer.
#include <cstdint>

namespace workbook::cfb {

inline constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
inline constexpr uint32_t kHeaderSize = 512;
inline constexpr uint32_t kHeaderDifatCount = 109;
inline constexpr uint32_t kDirEntrySize = 128;
inline constexpr uint32_t kMiniSectorSize = 64;
inline constexpr uint32_t kMiniStreamCutoff = 4096;

inline constexpr uint32_t kMaxRegSect = 0xFFFFFFFA;
inline constexpr uint32_t kDifSect = 0xFFFFFFFC;
inline constexpr uint32_t kFatSect = 0xFFFFFFFD;
inline constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
inline constexpr uint32_t kFreeSect = 0xFFFFFFFF;
inline constexpr uint32_t kNoStream = 0xFFFFFFFF;

enum EntryType : uint8_t { kUnknown = 0, kStorage = 1, kStream = 2, kRoot = 5 };
enum EntryColor : uint8_t { kRed = 0, kBlack = 1 };

// Byte offsets inside a 128-byte directory entry.
namespace dir {
inline constexpr uint32_t kName = 0;         // 32 UTF-16 units, zero terminated
inline constexpr uint32_t kNameLength = 64;  // bytes, terminator included
inline constexpr uint32_t kType = 66;
inline constexpr uint32_t kColor = 67;
inline constexpr uint32_t kLeft = 68;
inline constexpr uint32_t kRight = 72;
inline constexpr uint32_t kChild = 76;
inline constexpr uint32_t kClsid = 80;
inline constexpr uint32_t kStateBits = 96;
inline constexpr uint32_t kCreationTime = 100;
inline constexpr uint32_t kModifiedTime = 108;
inline constexpr uint32_t kStartSector = 116;
inline constexpr uint32_t kStreamSize = 120;
}  // namespace dir

}  // namespace workbook::cfb
