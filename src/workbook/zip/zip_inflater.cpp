/*
 * Inflates a raw deflate stream into 64 KiB output pieces, feeding input in slices that fit zlib's
 * 32-bit counters. It keeps a CRC-32 of the output, passes each piece to the optional sink and
 * reports how many input bytes the stream used.
 */
#include "workbook/zip/zip_inflater.h"

#include <zlib.h>

#include <algorithm>
#include <memory>

namespace workbook {
namespace {

constexpr size_t kOutputPiece = 64 * 1024;
// zlib counts input in 32-bit units; larger inputs are fed in slices.
constexpr uint64_t kInputSlice = 1u << 30;

struct TInflateStream {
  z_stream Stream{};
  bool Ready = false;
  // Negative window bits select raw deflate, with no zlib header or trailer.
  TInflateStream() { Ready = inflateInit2(&Stream, -15) == Z_OK; }
  ~TInflateStream() {
    if (Ready) inflateEnd(&Stream);
  }
};

}  // namespace

bool InflateRaw(std::span<const uint8_t> input, uint64_t maxOutput, const TByteSink& sink,
                TInflateResult& result) {
  result = {};
  TInflateStream z;
  if (!z.Ready) return false;
  auto out = std::make_unique<uint8_t[]>(kOutputPiece);
  uLong crc = crc32(0, nullptr, 0);
  uint64_t fed = 0;
  for (;;) {
    // A new slice is given only once zlib has taken all of the previous one.
    if (z.Stream.avail_in == 0 && fed < input.size()) {
      const uint64_t slice = std::min<uint64_t>(kInputSlice, input.size() - fed);
      z.Stream.next_in = const_cast<Bytef*>(input.data() + fed);
      z.Stream.avail_in = static_cast<uInt>(slice);
      fed += slice;
    }
    z.Stream.next_out = out.get();
    z.Stream.avail_out = kOutputPiece;
    const int status = inflate(&z.Stream, Z_NO_FLUSH);
    const size_t produced = kOutputPiece - z.Stream.avail_out;
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) return false;
    // Checked before adding, so the sum cannot pass maxOutput: with 90 of 100 bytes produced, a
    // 20-byte piece fails.
    if (produced > maxOutput - result.Produced) return false;
    result.Produced += produced;
    crc = crc32(crc, out.get(), static_cast<uInt>(produced));
    if (sink && produced > 0) sink(out.get(), produced);
    if (status == Z_STREAM_END) break;
    // No progress possible: the input ended before the deflate stream did.
    if (status == Z_BUF_ERROR && z.Stream.avail_in == 0 && fed == input.size()) return false;
    if (produced == 0 && z.Stream.avail_in == 0 && fed == input.size()) return false;
  }
  // Input left unread after the stream's end is not counted.
  result.Consumed = fed - z.Stream.avail_in;
  result.Crc = static_cast<uint32_t>(crc);
  return true;
}

}  // namespace workbook
