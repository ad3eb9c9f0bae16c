/*
 * Packs worksheet cells into per-block byte buffers and encodes values for them. The Encode
 * functions turn a value and an optional format into a kind byte, a format and a payload. Store
 * adds the column when it is not implicit and splices the bytes into the row's block. Splice keeps
 * each block's row offsets (Start, Top) in step. Get, Row, ForEachRow and ComputeDimension read
 * cells back through TRowReader. CellSize and ColumnOf let Store and ClearRow step over cells
 * without decoding them. Every cell copy writes a fixed 16 bytes, so TBytes always keeps that much
 * room past its data.
 */
#include "workbook/model/xls_cell_mmu.h"

#include <cmath>
#include <new>
#include <string>
#include <utility>

#include "workbook/base/workbook_error.h"

namespace workbook {
namespace {

constexpr uint8_t kHasFormat = 0x40;
constexpr uint8_t kHasColumn = 0x80;
constexpr uint8_t kCodeMask = 0x1F;

TEncodedCell Start(uint8_t code, int format) {
  TEncodedCell e;
  if (format >= 0) {
    // The format index must fit the two bytes that follow the kind byte.
    if (format > 0xFFFF) throw TWorkbookError("Cell format index out of range");
    e.Bytes[0] = code | kHasFormat;
    const uint16_t f = static_cast<uint16_t>(format);
    // Stored in the machine's byte order; TRowReader reads it back the same way. For example,
    // EncodeNumber(5, 3) gives 0x42, 03 00, 05 and Size 4.
    std::memcpy(e.Bytes + 1, &f, 2);
    e.Size = 3;
  } else {
    e.Bytes[0] = code;
    e.Size = 1;
  }
  return e;
}

template <class T>
TEncodedCell WithValue(uint8_t code, int format, T value) {
  TEncodedCell e = Start(code, format);
  std::memcpy(e.Bytes + e.Size, &value, sizeof(T));
  e.Size += sizeof(T);
  return e;
}

// v is whole and lies in the int64 range.
bool IsWhole(double v) {
  // The range check comes before the cast, because casting a double outside int64 is undefined.
  return v > -9.2e18 && v < 9.2e18 && static_cast<double>(static_cast<int64_t>(v)) == v;
}

bool FitsInt32(int64_t v) {
  return v >= INT32_MIN && v <= INT32_MAX;
}

// Byte length of the cell starting at p (kind byte included).
size_t CellSize(const uint8_t* p) {
  const uint8_t kind = p[0];
  size_t size = 1;
  if (kind & kHasColumn) size += 2;
  if (kind & kHasFormat) size += 2;
  switch (kind & kCodeMask) {
    case xcBlank:
      return size;
    case xcInt8:
    case xcBoolean:
    case xcError:
      return size + 1;
    case xcInt16:
    case xcSST16:
      return size + 2;
    case xcInt32:
    case xcInt32Div100:
    case xcInt32Div10000:
    case xcFloat32:
    case xcSST32:
      return size + 4;
    case xcDouble:
      return size + 8;
    default:
      // Formula codes fall here too: they have no byte layout in this store.
      ThrowInvalidCode();
  }
}

int ColumnOf(const uint8_t* p, int previous) {
  // An implicit column is one past the previous cell's column, and the first cell's is 0 when
  // previous is -1.
  if (!(p[0] & kHasColumn)) return previous + 1;
  uint16_t col;
  std::memcpy(&col, p + 1, 2);
  return col;
}

}  // namespace

void ThrowInvalidCode() {
  throw TWorkbookError("Invalid XLate code");
}

TCellKind KindOfCode(uint8_t code) {
  switch (code) {
    case xcBlank:
      return TCellKind::Blank;
    case xcBoolean:
      return TCellKind::Boolean;
    case xcError:
      return TCellKind::Error;
    case xcSST16:
    case xcSST32:
      return TCellKind::Text;
    case xcInt8:
    case xcInt16:
    case xcInt32:
    case xcInt32Div100:
    case xcInt32Div10000:
    case xcFloat32:
    case xcDouble:
      return TCellKind::Number;
    case xcFormulaNumber:
    case xcFormulaText:
    case xcFormulaBoolean:
    case xcFormulaError:
      return TCellKind::Formula;
    default:
      ThrowInvalidCode();
  }
}

const char* ErrorText(uint8_t error) {
  switch (error) {
    case errNull:
      return "#NULL!";
    case errDiv0:
      return "#DIV/0!";
    case errValue:
      return "#VALUE!";
    case errRef:
      return "#REF!";
    case errName:
      return "#NAME?";
    case errNum:
      return "#NUM!";
    case errNA:
      return "#N/A";
    default:
      return "";
  }
}

double TCell::Number() const {
  switch (Code) {
    case xcInt8:
    case xcInt16:
    case xcInt32:
      return static_cast<double>(Int);
    case xcInt32Div100:
      return static_cast<double>(Int) / 100.0;
    case xcInt32Div10000:
      return static_cast<double>(Int) / 10000.0;
    case xcFloat32:
    case xcDouble:
      return Float;
    default:
      return 0;
  }
}

TEncodedCell EncodeNumber(double value, int format) {
  // Zero and every value in (-1, 1e-8) stay doubles; for example, -0.5 takes 9 bytes without a
  // format.
  if (value > -1 && value < 0.00000001) return WithValue(xcDouble, format, value);
  if (IsWhole(value)) {
    // A whole value takes the smallest signed width: 100 fits int8 in one byte, and 1000 needs
    // int16.
    if (value >= -128 && value <= 127) return WithValue(xcInt8, format, static_cast<int8_t>(value));
    if (value >= -32768 && value <= 32767)
      return WithValue(xcInt16, format, static_cast<int16_t>(value));
    if (value >= -2147483646.0 && value <= 2147483647.0)
      return WithValue(xcInt32, format, static_cast<int32_t>(value));
    return WithValue(xcDouble, format, value);
  }
  // A scaled form only when it decodes to the very same double: the division
  // is correctly rounded, so a value with up to four decimals that is the
  // double nearest to them comes back bit for bit.
  if (value >= -2147483646.0 && value <= 2147483647.0) {
    const double scaled = value * 10000.0;
    // Rounding half away from zero absorbs the error of the multiplication, so a product that
    // lands just below an integer still gives that integer. The equality checks below reject any
    // value the scaled form would not return bit for bit.
    const int64_t whole = static_cast<int64_t>(scaled + (scaled >= 0 ? 0.5 : -0.5));
    // Two decimals are tried first. For 12.34, whole is 123400, and 1234 / 100.0 gives back 12.34,
    // so 1234 is stored as xcInt32Div100. For 0.0005, whole is 5, and 5 / 10000.0 gives back
    // 0.0005, so it becomes xcInt32Div10000.
    if (whole % 100 == 0 && FitsInt32(whole / 100) &&
        static_cast<double>(whole / 100) / 100.0 == value)
      return WithValue(xcInt32Div100, format, static_cast<int32_t>(whole / 100));
    if (FitsInt32(whole) && static_cast<double>(whole) / 10000.0 == value)
      return WithValue(xcInt32Div10000, format, static_cast<int32_t>(whole));
  }
  return WithValue(xcDouble, format, value);
}

TEncodedCell EncodeText(uint32_t sstIndex, int format) {
  // Indexes up to 65535 take two bytes; larger ones take four.
  if (sstIndex <= 0xFFFF) return WithValue(xcSST16, format, static_cast<uint16_t>(sstIndex));
  return WithValue(xcSST32, format, sstIndex);
}

TEncodedCell EncodeBoolean(bool value, int format) {
  return WithValue(xcBoolean, format, static_cast<uint8_t>(value ? 1 : 0));
}

TEncodedCell EncodeError(uint8_t error, int format) {
  return WithValue(xcError, format, error);
}

TEncodedCell EncodeBlank(int format) {
  return Start(xcBlank, format);
}

void TXLSCellMMU::TBytes::reserve(size_t capacity) {
  if (capacity <= FCapacity) return;
  // Offsets and sizes are 32-bit, so a block's buffer must stay below 4 GB.
  if (capacity > 0xFFFFFFF0u) throw TWorkbookError("Too many cells in one block of rows");
  Resize(capacity);
}

void TXLSCellMMU::TBytes::shrink_to_fit() {
  // Trims to 16 bytes of slack, the room that AppendSmall and Replace need for their fixed 16-byte
  // copies.
  if (FCapacity == FSize + 16u) return;
  Resize(FSize + 16u);
}

void TXLSCellMMU::TBytes::Resize(size_t capacity) {
  void* p = std::realloc(FData.get(), capacity);
  if (!p) throw std::bad_alloc();
  (void)FData.release();
  FData.reset(static_cast<uint8_t*>(p));
  FCapacity = static_cast<uint32_t>(capacity);
}

void TXLSCellMMU::TBytes::Replace(uint32_t at, uint32_t removeCount, const uint8_t* bytes,
                                  uint32_t size) {
  const uint64_t newSize = uint64_t{FSize} - removeCount + size;
  // Grows to at least double the capacity, so repeated inserts cost amortised linear time, and 16
  // bytes always stay free past the data.
  if (newSize + 16 > FCapacity) reserve(std::max<uint64_t>(newSize + 16, uint64_t{FCapacity} * 2));
  uint8_t* p = FData.get();
  // Moves the bytes after the removed range to their new place before the new bytes are written.
  // This handles both growing and shrinking.
  std::memmove(p + at + size, p + at + removeCount, FSize - at - removeCount);
  std::memcpy(p + at, bytes, size);
  FSize = static_cast<uint32_t>(newSize);
}

TXLSCellMMU::TXLSCellMMU() = default;
TXLSCellMMU::~TXLSCellMMU() = default;

void TXLSCellMMU::CheckPlace(int col, int row) {
  if (col < 0 || col >= kMaxCols || row < 0 || row >= kMaxRows)
    throw TWorkbookError("Cell position out of range: column " + std::to_string(col) + ", row " +
                         std::to_string(row));
}

TXLSCellMMU::TBlock& TXLSCellMMU::BlockFor(int row) {
  const size_t b = static_cast<size_t>(row) / kBlockRows;
  // resize fills the new slots with null, so blocks between existing ones stay unallocated.
  if (b >= FBlocks.size()) FBlocks.resize(b + 1);
  if (!FBlocks[b]) {
    FBlocks[b] = std::make_unique<TBlock>();
    // Blocks are mostly filled one after the other: give back the slack of
    // the block before and expect this one to grow as large.
    if (b > 0 && FBlocks[b - 1]) {
      TBytes& before = FBlocks[b - 1]->Data;
      before.shrink_to_fit();
      // Pointers returned by Row or ForEachRow into a block's buffer stay valid only until that
      // block changes, since any growth may move it through realloc.
      FBlocks[b]->Data.reserve(before.size() + 16);
    }
  }
  return *FBlocks[b];
}

void TXLSCellMMU::Splice(TBlock& block, int r, uint32_t at, uint32_t removeCount,
                         const uint8_t* bytes, uint32_t size) {
  if (r >= block.Top) {
    // Rows from Top up to r get an offset at the current end of the data, so they stay empty and
    // r's cells start there.
    for (int i = block.Top; i <= r; ++i) block.Start[i] = static_cast<uint32_t>(block.Data.size());
    block.Top = r + 1;
  }
  if (at == block.Data.size() && removeCount == 0)
    block.Data.AppendSmall(bytes, size);
  else
    block.Data.Replace(at, removeCount, bytes, size);
  const int64_t delta = static_cast<int64_t>(size) - removeCount;
  // Only the offsets of later rows in this block move; other blocks have their own buffers and
  // offsets.
  if (delta != 0)
    for (int i = r + 1; i < block.Top; ++i)
      block.Start[i] = static_cast<uint32_t>(block.Start[i] + delta);
}

bool TXLSCellMMU::Store(int col, int row, const TEncodedCell& value, TCell* previous) {
  CheckPlace(col, row);
  TBlock& block = BlockFor(row);
  const int r = row % kBlockRows;
  uint8_t bytes[20] = {};

  // The cell's column is written only when it does not follow previousCol directly. The explicit
  // form inserts two column bytes after the kind byte, so it is two bytes longer.
  auto build = [&](int previousCol) -> uint32_t {
    if (col == previousCol + 1) {
      std::memcpy(bytes, value.Bytes, 16);
      return value.Size;
    }
    bytes[0] = value.Bytes[0] | kHasColumn;
    const uint16_t c = static_cast<uint16_t>(col);
    std::memcpy(bytes + 1, &c, 2);
    std::memcpy(bytes + 3, value.Bytes + 1, 15);
    return value.Size + 2u;
  };

  // Appending behind the last cell of the row written last.
  if (row == FLastRow && col > FLastCol) {
    // FLastCol is the last cell of this row, so an append needs no scan. After ClearRow it is -1,
    // which lets column 0 be stored implicitly.
    const uint32_t size = build(FLastCol);
    Splice(block, r, block.RowEnd(r), 0, bytes, size);
    FLastCol = col;
    ++FCellCount;
    // false: a new cell was added and none replaced.
    return false;
  }

  const uint32_t begin = block.RowBegin(r);
  const uint32_t end = block.RowEnd(r);
  uint32_t pos = begin;
  int previousCol = -1;
  while (pos < end) {
    const uint8_t* p = block.Data.data() + pos;
    const int c = ColumnOf(p, previousCol);
    const uint32_t cellSize = static_cast<uint32_t>(CellSize(p));
    // Columns ascend within a row, so the scan stops at the first column at or past col.
    if (c == col) {
      if (previous) {
        TRowReader reader(p, p + cellSize);
        // The reader needs the column context of an implicit column.
        TCell cell;
        reader.Next(cell);
        // Overwrites the column the reader derived from its own start of -1.
        cell.Col = col;
        *previous = cell;
      }
      const uint32_t size = build(previousCol);
      // On replacement the cell count stays unchanged, and the next cell needs no change because
      // the column is the same.
      Splice(block, r, pos, cellSize, bytes, size);
      return true;
    }
    if (c > col) break;
    previousCol = c;
    pos += cellSize;
  }
  // Inserting before a later cell is safe: that cell's column is at least two past previousCol, so
  // it already carries an explicit column.
  const uint32_t size = build(previousCol);
  const bool atEnd = pos == end;
  Splice(block, r, pos, 0, bytes, size);
  ++FCellCount;
  if (atEnd) {
    // Only a cell placed at the end of its row becomes the new append point.
    FLastRow = row;
    FLastCol = col;
  }
  return false;
}

bool TXLSCellMMU::Get(int col, int row, TCell& cell) const {
  if (col < 0 || row < 0) return false;
  const size_t b = static_cast<size_t>(row) / kBlockRows;
  if (b >= FBlocks.size() || !FBlocks[b]) return false;
  const TBlock& block = *FBlocks[b];
  const int r = row % kBlockRows;
  TRowReader reader(block.Data.data() + block.RowBegin(r), block.Data.data() + block.RowEnd(r));
  // The reader starts at the row's first byte, so implicit columns are derived correctly.
  // Ascending order lets the loop stop at the first larger column.
  while (reader.Next(cell)) {
    if (cell.Col == col) return true;
    if (cell.Col > col) return false;
  }
  return false;
}

TRowView TXLSCellMMU::Row(int row) const {
  TRowView view;
  view.Row = row;
  if (row < 0) return view;
  const size_t b = static_cast<size_t>(row) / kBlockRows;
  if (b >= FBlocks.size() || !FBlocks[b]) return view;
  const TBlock& block = *FBlocks[b];
  const int r = row % kBlockRows;
  view.Begin = block.Data.data() + block.RowBegin(r);
  view.End = block.Data.data() + block.RowEnd(r);
  // Returns an empty view when the row has no block. Its Attributes pointer refers into the block
  // and is null for default settings.
  view.Attributes = block.HasAttributes(r) ? &block.Attributes[r] : nullptr;
  return view;
}

void TXLSCellMMU::ClearRow(int row) {
  if (row < 0) return;
  const size_t b = static_cast<size_t>(row) / kBlockRows;
  if (b >= FBlocks.size() || !FBlocks[b]) return;
  TBlock& block = *FBlocks[b];
  const int r = row % kBlockRows;
  const uint32_t begin = block.RowBegin(r);
  const uint32_t end = block.RowEnd(r);
  if (begin == end) return;
  int64_t cells = 0;
  // Counts the cells only by stepping over their sizes, to keep FCellCount exact.
  for (uint32_t pos = begin; pos < end;
       pos += static_cast<uint32_t>(CellSize(block.Data.data() + pos)))
    ++cells;
  const uint8_t none = 0;
  // Removing with size 0 copies nothing from &none, which serves only as a valid pointer for
  // memcpy.
  Splice(block, r, begin, end - begin, &none, 0);
  FCellCount -= cells;
  // The row written last is empty again: appending to it starts at column 0.
  if (row == FLastRow) FLastCol = -1;
}

void TXLSCellMMU::SetRowAttributes(int row, const TRowAttributes& attributes) {
  CheckPlace(0, row);
  const bool isDefault = attributes == TRowAttributes{};
  const size_t b = static_cast<size_t>(row) / kBlockRows;
  // Default settings for a row without a block change nothing, so no block is created for them.
  if (isDefault && (b >= FBlocks.size() || !FBlocks[b])) return;
  TBlock& block = BlockFor(row);
  const int r = row % kBlockRows;
  if (isDefault) {
    // The set has four 64-bit words: row 130 of a block is bit 2 of word 2.
    if (block.AttributeSet) block.AttributeSet[r >> 6] &= ~(uint64_t{1} << (r & 63));
    // Resetting the stored value keeps the array equal to the defaults for rows outside the set.
    if (block.Attributes) block.Attributes[r] = attributes;
    return;
  }
  if (!block.Attributes) {
    // The attribute array and its bit set are created together, on the first row of the block with
    // settings.
    block.Attributes = std::make_unique<TRowAttributes[]>(kBlockRows);
    block.AttributeSet = std::make_unique<uint64_t[]>(kBlockRows / 64);
  }
  block.Attributes[r] = attributes;
  block.AttributeSet[r >> 6] |= uint64_t{1} << (r & 63);
}

const TRowAttributes* TXLSCellMMU::RowAttributes(int row) const {
  if (row < 0) return nullptr;
  const size_t b = static_cast<size_t>(row) / kBlockRows;
  if (b >= FBlocks.size() || !FBlocks[b]) return nullptr;
  const TBlock& block = *FBlocks[b];
  const int r = row % kBlockRows;
  return block.HasAttributes(r) ? &block.Attributes[r] : nullptr;
}

TXLSDimension TXLSCellMMU::ComputeDimension(bool includeBlank) const {
  TXLSDimension d;
  ForEachRow([&](const TRowView& row) {
    TRowReader reader = row.Cells();
    TCell cell;
    bool used = false;
    while (reader.Next(cell)) {
      // Rows that hold only settings, or only blank cells when includeBlank is false, leave used
      // false and do not widen the area.
      if (!includeBlank && cell.Code == xcBlank) continue;
      used = true;
      if (d.FirstCol < 0 || cell.Col < d.FirstCol) d.FirstCol = cell.Col;
      if (cell.Col > d.LastCol) d.LastCol = cell.Col;
    }
    if (!used) return;
    // ForEachRow visits rows in ascending order, so the first used row sets FirstRow and the last
    // one sets LastRow.
    if (d.FirstRow < 0) d.FirstRow = row.Row;
    d.LastRow = row.Row;
  });
  return d;
}

bool TXLSCellMMU::IsEmpty() const {
  return FCellCount == 0;
}

size_t TXLSCellMMU::MemoryBytes() const {
  size_t bytes = FBlocks.capacity() * sizeof(FBlocks[0]);
  for (const auto& block : FBlocks) {
    if (!block) continue;
    bytes += sizeof(TBlock) + block->Data.capacity();
    // kBlockRows / 8 bytes is the 256-bit row set.
    if (block->Attributes) bytes += kBlockRows * sizeof(TRowAttributes) + kBlockRows / 8;
  }
  return bytes;
}

void TXLSCellMMU::Swap(TXLSCellMMU& other) noexcept {
  FBlocks.swap(other.FBlocks);
  // The append position belongs to the blocks, so it moves with them.
  std::swap(FCellCount, other.FCellCount);
  std::swap(FLastRow, other.FLastRow);
  std::swap(FLastCol, other.FLastCol);
}

void TXLSCellMMU::Clear() {
  FBlocks.clear();
  FCellCount = 0;
  FLastRow = -1;
  FLastCol = -1;
}

}  // namespace workbook
