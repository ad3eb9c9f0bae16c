// Compound-file reader on untrusted bytes: any input must end in a tree or in
// TWorkbookError, never a crash, a hang or memory beyond the input's size.
#include <cstddef>
#include <cstdint>
#include <span>

#include "workbook/base/workbook_error.h"
#include "workbook/cfb/compound_file_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const workbook::TCompoundEntry root = workbook::ReadCompoundFile({data, size});
    // Touch what was read so the tree is really walked.
    volatile size_t n = root.Children.size();
    (void)n;
  } catch (const workbook::TWorkbookError&) {
  }
  return 0;
}
