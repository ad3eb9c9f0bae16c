#pragma once
// RK numbers: the 32-bit packed form in which BIFF stores many numbers. Bit 0
// says the value was multiplied by 100, bit 1 that the upper 30 bits are a
// signed integer; otherwise the upper 30 bits are the upper bits of a double
// whose lower 34 bits are zero.
#include <cstdint>
#include <optional>

namespace workbook {

// The RK form of value, tried with factor 1 and then 100, each first as a
// shortened double and then as an integer; only forms that decode to exactly
// value are returned. std::nullopt when the value needs a NUMBER record.
std::optional<uint32_t> EncodeRk(double value);
double DecodeRk(uint32_t rk);

}  // namespace workbook
