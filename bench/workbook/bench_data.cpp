/*
 * Produces the benchmark's cells deterministically from the row and column alone, so each writer
 * asking for the same row gets the same values without any stored table. Numbers are computed on
 * each call. Texts are formatted into the object's own buffers, and the returned views point there
 * until the next call to Row overwrites them.
 */
#include "bench_data.h"

#include <cstdio>
#include <ctime>

namespace bench {

// Mixes row and column into one 64-bit value by multiply, shift and xor; the same pair gives the
// same value on every call.
uint64_t RowSource::Random(int64_t row, int column) const {
  uint64_t x = static_cast<uint64_t>(row) * 0x9E3779B97F4A7C15ull +
               static_cast<uint64_t>(column) * 0xD6E8FEB86659FD93ull;
  x ^= x >> 32;
  x *= 0xD6E8FEB86659FD93ull;
  x ^= x >> 32;
  return x;
}

void RowSource::Row(int64_t row, Value* v) {
  v[0] = {false, static_cast<double>(row + 1), {}};
  // A modulus bounds each numeric column: here 0..999; column 2 gives 0..99999.99 (9999999 / 100),
  // and column 8 gives 999999.99 - 200000 = 799999.99 at most and -200000 at least.
  v[1] = {false, static_cast<double>(Random(row, 1) % 1000), {}};
  v[2] = {false, static_cast<double>(Random(row, 2) % 10000000) / 100.0, {}};
  v[3] = {false, static_cast<double>(Random(row, 3) % 100000) / 10000.0, {}};

  const std::time_t created = 1704067200 + row * 37;  // 2024-01-01 on, every 37 s
  std::tm t{};
  gmtime_r(&created, &t);
  int n = std::snprintf(FCreated, sizeof FCreated, "%04d-%02d-%02d %02d:%02d:%02d",
                        t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  v[4] = {true, 0, {FCreated, static_cast<size_t>(n)}};
  n = std::snprintf(FCustomer, sizeof FCustomer, "Customer %05d",
                    static_cast<int>(Random(row, 5) % 50000));
  v[5] = {true, 0, {FCustomer, static_cast<size_t>(n)}};
  n = std::snprintf(FCategory, sizeof FCategory, "Category %03d",
                    static_cast<int>(Random(row, 6) % 500));
  v[6] = {true, 0, {FCategory, static_cast<size_t>(n)}};
  n = std::snprintf(FReference, sizeof FReference, "REF-%08lld-%04X", static_cast<long long>(row),
                    static_cast<unsigned>(Random(row, 7) & 0xFFFF));
  v[7] = {true, 0, {FReference, static_cast<size_t>(n)}};
  v[8] = {false, static_cast<double>(Random(row, 8) % 100000000) / 100.0 - 200000, {}};
  v[9] = {false, static_cast<double>(static_cast<int64_t>(Random(row, 9) % 2000001) - 1000000), {}};
}

}  // namespace bench
