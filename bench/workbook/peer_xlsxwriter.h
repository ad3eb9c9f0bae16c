#pragma once
// The peer: libxlsxwriter in constant_memory mode writing the same cells.
#include <cstdint>
#include <string>

namespace bench {

void WriteWithXlsxWriter(const std::string& path, int64_t rows);

}  // namespace bench
