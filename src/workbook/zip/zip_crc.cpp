/*
 * Computes the CRC-32 of ZIP entries: ZipCrc32 continues a running crc over data and returns the
 * new value in the form crc32_z uses. On x86-64 builds with GCC or Clang, when the processor
 * reports PCLMUL and SSE4.1, the largest multiple of 16 bytes goes through FoldCrc, which folds
 * 128-bit lanes with carry-less multiplication and reduces the result to 32 bits; zlib then
 * finishes the remaining 0 to 15 bytes. The processor check runs once and is cached. Other builds
 * use zlib alone.
 */
#include "workbook/zip/zip_crc.h"

#include <zlib.h>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define TARVELO_CRC_FOLDING 1
#endif

namespace workbook {
namespace {

#ifdef TARVELO_CRC_FOLDING

// One 128-bit lane folded over the next 16 bytes by the constants k.
__attribute__((target("pclmul,sse4.1"))) inline __m128i Fold(__m128i lane, __m128i k,
                                                             __m128i next) {
  // Multiplies the lane's low and high 64-bit halves by the matching halves of k and XORs both
  // products into next, moving the lane's share 16 bytes forward.
  const __m128i low = _mm_clmulepi64_si128(lane, k, 0x00);
  const __m128i high = _mm_clmulepi64_si128(lane, k, 0x11);
  return _mm_xor_si128(_mm_xor_si128(high, next), low);
}

// Folding with carry-less multiplication ("Fast CRC Computation for Generic
// Polynomials Using PCLMULQDQ Instruction", Intel, 2009), in the bit-reflected
// domain of the gzip polynomial. crc is the inner state (not inverted);
// size is a multiple of 16 and at least 64.
__attribute__((target("pclmul,sse4.1"))) uint32_t FoldCrc(const uint8_t* p, size_t size,
                                                          uint32_t crc) {
  alignas(16) static const uint64_t k1k2[] = {0x0154442bd4, 0x01c6e41596};
  alignas(16) static const uint64_t k3k4[] = {0x01751997d0, 0x00ccaa009e};
  alignas(16) static const uint64_t k5k0[] = {0x0163cd6124, 0x0000000000};
  alignas(16) static const uint64_t poly[] = {0x01db710641, 0x01f7011641};

  __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 0x00));
  __m128i x2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 0x10));
  __m128i x3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 0x20));
  __m128i x4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 0x30));
  // The incoming state is XORed into the first four bytes, which is how the running CRC enters the
  // fold.
  x1 = _mm_xor_si128(x1, _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(k1k2));
  p += 64;
  size -= 64;

  // Four lanes folded 64 bytes at a time.
  while (size >= 64) {
    // Four independent lanes, each advanced 64 bytes per round by its own pair of multiplications
    // and XORed with the matching 16 bytes of the next block.
    const __m128i x5 = _mm_clmulepi64_si128(x1, x0, 0x00);
    const __m128i x6 = _mm_clmulepi64_si128(x2, x0, 0x00);
    const __m128i x7 = _mm_clmulepi64_si128(x3, x0, 0x00);
    const __m128i x8 = _mm_clmulepi64_si128(x4, x0, 0x00);
    x1 = _mm_clmulepi64_si128(x1, x0, 0x11);
    x2 = _mm_clmulepi64_si128(x2, x0, 0x11);
    x3 = _mm_clmulepi64_si128(x3, x0, 0x11);
    x4 = _mm_clmulepi64_si128(x4, x0, 0x11);
    const __m128i y5 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 0x00));
    const __m128i y6 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 0x10));
    const __m128i y7 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 0x20));
    const __m128i y8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 0x30));
    x1 = _mm_xor_si128(_mm_xor_si128(x1, x5), y5);
    x2 = _mm_xor_si128(_mm_xor_si128(x2, x6), y6);
    x3 = _mm_xor_si128(_mm_xor_si128(x3, x7), y7);
    x4 = _mm_xor_si128(_mm_xor_si128(x4, x8), y8);
    p += 64;
    size -= 64;
  }

  // The four lanes into one.
  x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(k3k4));
  // Lanes 2 to 4 are absorbed into lane 1 in order, each one 16-byte step.
  x1 = Fold(x1, x0, x2);
  x1 = Fold(x1, x0, x3);
  x1 = Fold(x1, x0, x4);
  // Then 16 bytes at a time.
  while (size >= 16) {
    // ZipCrc32 passes a multiple of 16, so no bytes remain after this loop.
    x1 = Fold(x1, x0, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    p += 16;
    size -= 16;
  }

  // 128 bits to 64.
  x2 = _mm_clmulepi64_si128(x1, x0, 0x10);
  // Mask for the low 32 bits of each 64-bit half, used in both reduction steps.
  x3 = _mm_setr_epi32(~0, 0, ~0, 0);
  x1 = _mm_srli_si128(x1, 8);
  x1 = _mm_xor_si128(x1, x2);
  x0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k5k0));
  x2 = _mm_srli_si128(x1, 4);
  x1 = _mm_and_si128(x1, x3);
  x1 = _mm_clmulepi64_si128(x1, x0, 0x00);
  x1 = _mm_xor_si128(x1, x2);

  // Barrett reduction to 32 bits.
  x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(poly));
  x2 = _mm_and_si128(x1, x3);
  x2 = _mm_clmulepi64_si128(x2, x0, 0x10);
  x2 = _mm_and_si128(x2, x3);
  x2 = _mm_clmulepi64_si128(x2, x0, 0x00);
  x1 = _mm_xor_si128(x1, x2);
  // After the reduction the CRC sits in the second 32-bit element.
  return static_cast<uint32_t>(_mm_extract_epi32(x1, 1));
}

bool CanFold() {
  // A function-local static, so the processor query runs once, on first use, with thread-safe
  // initialization.
  static const bool can = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  return can;
}

#endif

}  // namespace

uint32_t ZipCrc32(uint32_t crc, const uint8_t* data, size_t size) {
#ifdef TARVELO_CRC_FOLDING
  if (size >= 64 && CanFold()) {
    // FoldCrc needs at least 64 bytes; smaller inputs skip straight to zlib. 100 bytes fold 100 &
    // ~15 = 96 and leave 4.
    const size_t folded = size & ~size_t{15};
    // FoldCrc works on the inner state, so the crc is inverted on the way in and on the way out.
    crc = ~FoldCrc(data, folded, ~crc);
    data += folded;
    size -= folded;
  }
#endif
  return static_cast<uint32_t>(crc32_z(crc, data, size));
}

}  // namespace workbook
