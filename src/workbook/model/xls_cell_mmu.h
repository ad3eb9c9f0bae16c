#pragma once
// Packed cell store of one worksheet (TXLSCellMMU).
//
// Rows are grouped in blocks of 256; a block exists only once one of its rows
// holds something. Inside a block the rows lie one after the other in one byte
// buffer, and a row is a run of variable-length cells in ascending column
// order. A cell is
//   kind byte   low five bits: the value code (TCellCode);
//               0x40: a 16-bit cell-format index follows;
//               0x80: an explicit 16-bit column follows, otherwise the column
//                     is the previous cell's + 1 (the first cell's is 0)
//   [column] [format] value
// Numbers take 1 to 8 bytes (EncodeNumber), texts hold the position of their
// entry in the shared-string table. The store never touches that table: the
// worksheet adds and releases string references around Store.
//
// Filling row after row, column after column appends at the end of the last
// block without searching; any other order is supported and costs a scan of
// the row plus a move of the block's later bytes.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "workbook/model/xls_dimension.h"

namespace workbook {

enum TCellCode : uint8_t {
  xcBlank = 1,
  xcInt8 = 2,
  xcInt16 = 3,
  xcInt32 = 4,
  xcInt32Div100 = 5,    // value x 100 in a signed 32-bit integer
  xcInt32Div10000 = 6,  // value x 10000 in a signed 32-bit integer
  xcFloat32 = 7,
  xcDouble = 8,
  xcSST16 = 9,
  xcSST32 = 10,
  xcBoolean = 11,
  xcError = 12,
  xcFormulaNumber = 20,
  xcFormulaText = 21,
  xcFormulaBoolean = 22,
  xcFormulaError = 23,
};

// Grouping of the codes as the writers treat them.
enum class TCellKind : uint8_t { Blank, Boolean, Error, Text, Number, Formula };

// Throws TWorkbookError("Invalid XLate code") for a code outside the table.
TCellKind KindOfCode(uint8_t code);
[[noreturn]] void ThrowInvalidCode();

// Excel's error values as stored in error cells.
enum TCellError : uint8_t {
  errNull = 0x00,
  errDiv0 = 0x07,
  errValue = 0x0F,
  errRef = 0x17,
  errName = 0x1D,
  errNum = 0x24,
  errNA = 0x2A,
};
// "#NULL!", "#DIV/0!", ...; an empty text for an unknown code.
const char* ErrorText(uint8_t error);

// One decoded cell.
struct TCell {
  int Col = 0;
  uint8_t Code = 0;
  int Format = -1;   // cell-format index, -1 when the cell carries none
  int64_t Int = 0;   // codes 2-6 (5 and 6 scaled), 9-12: the stored integer
  double Float = 0;  // codes 7 and 8

  TCellKind Kind() const { return KindOfCode(Code); }
  // The number of a number cell (codes 2-8), decoded.
  double Number() const;
  uint32_t SSTIndex() const { return static_cast<uint32_t>(Int); }
};

// A cell value encoded for the store, without its column.
struct TEncodedCell {
  uint8_t Bytes[16];
  uint8_t Size = 0;
};

// Encodes a number exactly: a value greater than -1 and below 0.00000001 stays
// a double; anything else is kept in the smallest of the integer forms (8/16/32
// bit, x100, x10000 in 32 bits) that decodes to the same double, else as a
// double. format -1 stores no format index.
TEncodedCell EncodeNumber(double value, int format = -1);
TEncodedCell EncodeText(uint32_t sstIndex, int format = -1);
TEncodedCell EncodeBoolean(bool value, int format = -1);
TEncodedCell EncodeError(uint8_t error, int format = -1);
TEncodedCell EncodeBlank(int format);

// Row settings other than the cells. Rows the program fills keep the defaults.
struct TRowAttributes {
  static constexpr uint16_t kDefaultHeight = 300;  // twentieths of a point (15 pt)
  uint16_t Height = kDefaultHeight;
  int Format = -1;  // row format index, -1 for none
  bool CustomHeight = false;
  bool Hidden = false;
  bool Collapsed = false;
  uint8_t OutlineLevel = 0;
  bool operator==(const TRowAttributes&) const = default;
};

// Walks the cells of one row in column order.
class TRowReader {
 public:
  TRowReader(const uint8_t* begin, const uint8_t* end) : FPos(begin), FEnd(end) {}
  // Decodes the next cell into cell; false at the end of the row.
  bool Next(TCell& cell);

 private:
  const uint8_t* FPos;
  const uint8_t* FEnd;
  int FCol = -1;
};

// One row that holds cells or settings, as ForEachRow hands it out.
struct TRowView {
  int Row = 0;
  const uint8_t* Begin = nullptr;  // cell bytes, empty for a row with settings only
  const uint8_t* End = nullptr;
  const TRowAttributes* Attributes = nullptr;  // nullptr: defaults
  bool HasCells() const { return Begin != End; }
  TRowReader Cells() const { return TRowReader(Begin, End); }
};

class TXLSCellMMU {
 public:
  static constexpr int kBlockRows = 256;
  static constexpr int kMaxRows = 1 << 24;  // rows 0 .. kMaxRows - 1
  static constexpr int kMaxCols = 1 << 16;  // columns 0 .. kMaxCols - 1

  TXLSCellMMU();
  ~TXLSCellMMU();
  TXLSCellMMU(const TXLSCellMMU&) = delete;
  TXLSCellMMU& operator=(const TXLSCellMMU&) = delete;

  // Stores value at (col, row), replacing what is there. When a cell was
  // replaced it is decoded into *previous (if given) and true is returned.
  // A place outside the limits raises TWorkbookError.
  bool Store(int col, int row, const TEncodedCell& value, TCell* previous = nullptr);
  // Decodes the cell at (col, row); false when the place is empty.
  bool Get(int col, int row, TCell& cell) const;
  // The cells of one row (no cells for a row outside the store or empty).
  TRowView Row(int row) const;
  // Removes every cell of a row; the later rows of its block move up in
  // place, and the row's settings stay.
  void ClearRow(int row);

  void SetRowAttributes(int row, const TRowAttributes& attributes);
  // nullptr when the row keeps the defaults.
  const TRowAttributes* RowAttributes(int row) const;

  // Used area. With includeBlank false only cells that are not blank count.
  TXLSDimension ComputeDimension(bool includeBlank) const;
  bool IsEmpty() const;
  int64_t CellCount() const { return FCellCount; }
  // Bytes held by the store (buffers, offsets, block table).
  size_t MemoryBytes() const;
  void Clear();
  // Exchanges the contents of two stores (rows handed to another thread).
  void Swap(TXLSCellMMU& other) noexcept;

  // Calls f(const TRowView&) for every row that holds cells or settings, in
  // ascending row order.
  template <class F>
  void ForEachRow(F&& f) const;

 private:
  // Growable byte buffer of a block; appends of a cell need no library call.
  class TBytes {
   public:
    uint32_t size() const { return FSize; }
    size_t capacity() const { return FCapacity; }
    const uint8_t* data() const { return FData.get(); }
    uint8_t* data() { return FData.get(); }
    void reserve(size_t capacity);
    void shrink_to_fit();
    // Appends size (at most 16) bytes.
    void AppendSmall(const uint8_t* bytes, uint32_t size) {
      // A trimmed buffer may be just short of 64 bytes: grow past FSize + 16 in any case.
      if (FCapacity - FSize < 16)
        reserve(std::max<size_t>(size_t{FSize} + 16, FCapacity < 64 ? 64 : size_t{FCapacity} * 2));
      std::memcpy(FData.get() + FSize, bytes, 16);
      FSize += size;
    }
    void Replace(uint32_t at, uint32_t removeCount, const uint8_t* bytes, uint32_t size);

   private:
    void Resize(size_t capacity);

    struct TFree {
      void operator()(uint8_t* p) const { std::free(p); }
    };
    // malloc'd, so that growing and trimming can stay in place (realloc).
    std::unique_ptr<uint8_t, TFree> FData;
    uint32_t FSize = 0;
    uint32_t FCapacity = 0;
  };

  struct TBlock {
    int Top = 0;  // rows 0 .. Top-1 of the block have an offset; later rows are empty
    std::array<uint32_t, kBlockRows> Start{};
    TBytes Data;
    std::unique_ptr<TRowAttributes[]> Attributes;  // null while every row has defaults
    std::unique_ptr<uint64_t[]> AttributeSet;      // 256-bit set of rows with settings

    uint32_t RowBegin(int r) const {
      return r < Top ? Start[r] : static_cast<uint32_t>(Data.size());
    }
    uint32_t RowEnd(int r) const {
      return r + 1 < Top ? Start[r + 1] : static_cast<uint32_t>(Data.size());
    }
    bool HasAttributes(int r) const {
      return AttributeSet && (AttributeSet[r >> 6] >> (r & 63) & 1);
    }
  };

  TBlock& BlockFor(int row);
  void Splice(TBlock& block, int r, uint32_t at, uint32_t removeCount, const uint8_t* bytes,
              uint32_t size);
  static void CheckPlace(int col, int row);

  std::vector<std::unique_ptr<TBlock>> FBlocks;
  int64_t FCellCount = 0;
  // Appending fast path: the last row written and its last column.
  int FLastRow = -1;
  int FLastCol = -1;
};

template <class F>
void TXLSCellMMU::ForEachRow(F&& f) const {
  for (size_t b = 0; b < FBlocks.size(); ++b) {
    const TBlock* block = FBlocks[b].get();
    if (!block) continue;
    const int last = block->AttributeSet ? kBlockRows : block->Top;
    for (int r = 0; r < last; ++r) {
      const uint32_t begin = block->RowBegin(r);
      const uint32_t end = block->RowEnd(r);
      const bool attr = block->HasAttributes(r);
      if (begin == end && !attr) continue;
      TRowView view;
      view.Row = static_cast<int>(b) * kBlockRows + r;
      view.Begin = block->Data.data() + begin;
      view.End = block->Data.data() + end;
      view.Attributes = attr ? &block->Attributes[r] : nullptr;
      f(static_cast<const TRowView&>(view));
    }
  }
}

inline bool TRowReader::Next(TCell& cell) {
  if (FPos >= FEnd) return false;
  const uint8_t kind = *FPos++;
  if (kind & 0x80) {
    uint16_t col;
    std::memcpy(&col, FPos, 2);
    FPos += 2;
    FCol = col;
  } else {
    ++FCol;
  }
  cell.Col = FCol;
  cell.Code = kind & 0x1F;
  if (kind & 0x40) {
    uint16_t format;
    std::memcpy(&format, FPos, 2);
    FPos += 2;
    cell.Format = format;
  } else {
    cell.Format = -1;
  }
  switch (cell.Code) {
    case xcBlank:
      cell.Int = 0;
      break;
    case xcInt8:
      cell.Int = static_cast<int8_t>(*FPos++);
      break;
    case xcInt16: {
      int16_t v;
      std::memcpy(&v, FPos, 2);
      FPos += 2;
      cell.Int = v;
      break;
    }
    case xcInt32:
    case xcInt32Div100:
    case xcInt32Div10000: {
      int32_t v;
      std::memcpy(&v, FPos, 4);
      FPos += 4;
      cell.Int = v;
      break;
    }
    case xcFloat32: {
      float v;
      std::memcpy(&v, FPos, 4);
      FPos += 4;
      cell.Float = v;
      break;
    }
    case xcDouble:
      std::memcpy(&cell.Float, FPos, 8);
      FPos += 8;
      break;
    case xcSST16: {
      uint16_t v;
      std::memcpy(&v, FPos, 2);
      FPos += 2;
      cell.Int = v;
      break;
    }
    case xcSST32: {
      uint32_t v;
      std::memcpy(&v, FPos, 4);
      FPos += 4;
      cell.Int = v;
      break;
    }
    case xcBoolean:
    case xcError:
      cell.Int = *FPos++;
      break;
    default:
      ThrowInvalidCode();  // formulas and unknown codes have no layout here
  }
  return true;
}

}  // namespace workbook
