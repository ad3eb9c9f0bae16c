#pragma once
// Failure of the workbook format library: reading, writing or a broken limit.
// The message is the fixed English text the caller shows or wraps.
#include <stdexcept>
#include <string>

namespace workbook {

class TWorkbookError : public std::runtime_error {
 public:
  explicit TWorkbookError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace workbook
