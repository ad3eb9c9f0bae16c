/*
 * Writes the benchmark rows through libxlsxwriter's constant_memory mode, taking each row from
 * RowSource and passing numbers and texts cell by cell. It throws on failure so that the caller's
 * run ends as failed.
 */
#include "peer_xlsxwriter.h"

#include <xlsxwriter.h>

#include <stdexcept>
#include <string>

#include "bench_data.h"

namespace bench {

void WriteWithXlsxWriter(const std::string& path, int64_t rows) {
  lxw_workbook_options options = {};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
  if (!book) throw std::runtime_error("libxlsxwriter: cannot create " + path);
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Data");
  RowSource source;
  Value values[kColumns];
  std::string text;
  for (int64_t row = 0; row < rows; ++row) {
    source.Row(row, values);
    for (int col = 0; col < kColumns; ++col) {
      const Value& v = values[col];
      if (v.IsText) {
        // The view is not null-terminated, so it is copied into one string reused across cells to
        // get a C string.
        text.assign(v.Text);
        worksheet_write_string(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col),
                               text.c_str(), nullptr);
      } else {
        worksheet_write_number(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(col),
                               v.Number, nullptr);
      }
    }
  }
  // The write calls' return values are not checked; only the close result decides success.
  if (workbook_close(book) != LXW_NO_ERROR) throw std::runtime_error("libxlsxwriter: close failed");
}

}  // namespace bench
