// ZIP reader on untrusted bytes: the directory is read (or rebuilt from the
// local headers) and every entry is inflated and checked; any input must end
// in the entries' contents or in TWorkbookError.
#include <cstddef>
#include <cstdint>

#include "workbook/base/workbook_error.h"
#include "workbook/zip/zip_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const workbook::TZipReader zip({data, size});
    for (const workbook::TZipEntry& entry : zip.Entries()) {
      try {
        size_t total = 0;
        zip.Stream(entry, [&total](const uint8_t*, size_t n) { total += n; });
      } catch (const workbook::TWorkbookError&) {
      }
    }
  } catch (const workbook::TWorkbookError&) {
  }
  return 0;
}
