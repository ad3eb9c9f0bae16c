#pragma once
// Writes a whole file so that a failure never leaves a half-written file in
// place of a good one: the bytes go to a new temporary file in the target's
// folder, which is flushed and then renamed over the target. On failure the
// temporary file is removed, the target is untouched, and WorkbookError
// carries the system's reason.
#include <cstdint>
#include <string>
#include <vector>

namespace workbook {

void ReplaceFileContents(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace workbook
