// Number format codes come from the files read: any code and any number must
// give a text, never a crash or undefined behaviour. The first 8 bytes are the
// number, the rest the code.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "workbook/inspect/number_format_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 9) return 0;
  double value;
  std::memcpy(&value, data, sizeof value);
  const std::string_view code(reinterpret_cast<const char*>(data) + 8, size - 8);
  workbook::TNumberFormatSymbols symbols;
  symbols.Date1904 = data[8] & 1;
  (void)workbook::FormatNumberText(value, code, symbols);
  (void)workbook::FormatTextCell(u"text", code);
  return 0;
}
