#pragma once
// Raw inflate (zlib, window bits -15) of the data of one ZIP entry, handing
// the output out in pieces. The ZIP reader uses it to read entries and, when
// it rebuilds the entry list from the local headers, to find where an entry
// that declares its sizes only after its data ends.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace workbook {

struct TInflateResult {
  uint64_t Consumed = 0;  // compressed bytes up to the end of the deflate stream
  uint64_t Produced = 0;  // inflated bytes
  uint32_t Crc = 0;       // CRC-32 of the inflated bytes
};

using TByteSink = std::function<void(const uint8_t* data, size_t size)>;

// Inflates input until its deflate stream ends. Returns false, without
// raising, when the data are corrupt, when the stream does not end within
// input, or when it would produce more than maxOutput bytes. sink may be
// empty when only the sizes are wanted; errors the sink raises pass through.
bool InflateRaw(std::span<const uint8_t> input, uint64_t maxOutput, const TByteSink& sink,
                TInflateResult& result);

}  // namespace workbook
