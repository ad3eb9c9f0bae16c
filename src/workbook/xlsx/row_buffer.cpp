/*
 * Holds the current row's cells and sorts them by column before they reach the sheet's store. It
 * also keeps the shared-string reference counts balanced: every text cell owns a reference from
 * the moment it is added. Whichever cell loses a place, whether still buffered or already stored,
 * gives its reference back. Cells of another row, or those arriving once the buffer is full, go
 * straight to the store.
 */
#include "workbook/xlsx/row_buffer.h"

#include <algorithm>
#include <cmath>

#include "workbook/base/text_util.h"
#include "workbook/model/xc12_data_sst.h"
#include "workbook/model/xls_worksheet.h"

namespace workbook {
namespace {

// A row holds at most this many places; more cells than that in one row
// repeat places and are stored at once.
constexpr size_t kMaxPending = 16384;

// The low five bits of the first encoded byte hold the cell's code; only the two shared-string
// codes carry a reference.
bool IsText(const TEncodedCell& cell) {
  const uint8_t code = cell.Bytes[0] & 0x1F;
  return code == xcSST16 || code == xcSST32;
}

}  // namespace

void TRowBuffer::StartRow(int row) {
  Flush();
  FRow = row;
}

void TRowBuffer::Flush() {
  // Ascending columns; of equal columns the cell added last wins.
  std::sort(FCells.begin(), FCells.end(), [](const TPending& a, const TPending& b) {
    return a.Col != b.Col ? a.Col < b.Col : a.Order < b.Order;
  });
  for (size_t i = 0; i < FCells.size(); ++i) {
    // An earlier cell at the same column is dropped with its reference. Example: cells at column 2
    // added with orders 0 and 5 release order 0 and store order 5.
    if (i + 1 < FCells.size() && FCells[i + 1].Col == FCells[i].Col) {
      Release(FCells[i].Cell);
      continue;
    }
    Store(FCells[i].Col, FRow, FCells[i].Cell);
  }
  FCells.clear();
}

void TRowBuffer::Add(int col, int row, const TEncodedCell& cell) {
  // This also covers cells added before any StartRow, since FRow is then -1.
  if (row != FRow || FCells.size() >= kMaxPending) return Store(col, row, cell);
  FCells.push_back({col, static_cast<uint32_t>(FCells.size()), cell});
}

// When the store replaces a text cell, the replaced cell's reference is released.
void TRowBuffer::Store(int col, int row, const TEncodedCell& cell) {
  TCell previous;
  if (FSheet.Cells().Store(col, row, cell, &previous) && previous.Kind() == TCellKind::Text)
    FSST.Release(previous.SSTIndex());
}

void TRowBuffer::Release(const TEncodedCell& cell) {
  if (!IsText(cell)) return;
  TRowReader reader(cell.Bytes, cell.Bytes + cell.Size);
  TCell decoded;
  if (reader.Next(decoded)) FSST.Release(decoded.SSTIndex());
}

void TRowBuffer::Number(int col, int row, double value, int format) {
  // A cell cannot hold NaN or an infinity; Excel shows them as #NUM!.
  if (!std::isfinite(value)) return Error(col, row, errNum, format);
  Add(col, row, EncodeExactNumber(value, format));
}

void TRowBuffer::Text(int col, int row, std::u16string_view text, int format) {
  text = text.substr(0, CutLength(text, TXLSWorksheet::kMaxTextLength));
  Add(col, row, EncodeText(FSST.Add(text), format));
}

// An index beyond the table is refused. The reference is taken before the cell is buffered, so the
// cell owns it like any other text cell.
bool TRowBuffer::SharedText(int col, int row, uint32_t index, int format) {
  if (index >= FSST.Count()) return false;
  FSST.AddRef(index);
  Add(col, row, EncodeText(index, format));
  return true;
}

void TRowBuffer::Boolean(int col, int row, bool value, int format) {
  Add(col, row, EncodeBoolean(value, format));
}

void TRowBuffer::Error(int col, int row, uint8_t code, int format) {
  Add(col, row, EncodeError(code, format));
}

void TRowBuffer::Blank(int col, int row, int format) {
  Add(col, row, EncodeBlank(format));
}

}  // namespace workbook
