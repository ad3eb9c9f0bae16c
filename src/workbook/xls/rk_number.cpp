/*
 * Converts doubles to and from the 32-bit RK form, and EncodeRk accepts a candidate only when
 * DecodeRk gives back exactly the input.
 */
#include "workbook/xls/rk_number.h"

#include <cmath>
#include <cstring>

namespace workbook {
namespace {

constexpr uint64_t kLow34Bits = (uint64_t(1) << 34) - 1;

// 1.5 (bits 0x3FF8000000000000) passes the first test as 0x3FF80000; 0.1 fails with factor 1 but
// with factor 100 becomes 10.0 and gives 0x40240001. 123456789 has too many mantissa bits for the
// double form but fits the integer form as (123456789 << 2) | 2.
std::optional<uint32_t> TryFactor(double value, bool times100) {
  const double scaled = times100 ? value * 100 : value;
  uint64_t bits;
  std::memcpy(&bits, &scaled, 8);
  if ((bits & kLow34Bits) == 0) {
    const uint32_t rk = uint32_t(bits >> 32) | (times100 ? 1u : 0u);
    // The round-trip check is what rejects cases where dividing by 100 does not give back exactly
    // the same double.
    if (DecodeRk(rk) == value) return rk;
  }
  // The range is the signed 30-bit integers, −2^29 to 2^29 − 1, which is what fits above the two
  // flag bits.
  if (scaled == std::floor(scaled) && scaled >= -536870912.0 && scaled <= 536870911.0) {
    const int32_t whole = int32_t(scaled);
    const uint32_t rk = (uint32_t(whole) << 2) | 2u | (times100 ? 1u : 0u);
    if (DecodeRk(rk) == value) return rk;
  }
  return std::nullopt;
}

}  // namespace

std::optional<uint32_t> EncodeRk(double value) {
  if (auto rk = TryFactor(value, false)) return rk;
  return TryFactor(value, true);
}

double DecodeRk(uint32_t rk) {
  double value;
  if (rk & 2) {
    // The arithmetic shift of the signed value keeps negative integers negative.
    value = double(int32_t(rk) >> 2);
  } else {
    // The two flag bits are masked off, and the remaining 30 bits become the top of the double,
    // its lower 34 bits left at zero.
    const uint64_t bits = uint64_t(rk & 0xFFFFFFFCu) << 32;
    std::memcpy(&value, &bits, 8);
  }
  return (rk & 1) ? value / 100 : value;
}

}  // namespace workbook
