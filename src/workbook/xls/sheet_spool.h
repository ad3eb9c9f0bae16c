#pragma once
// TXlsSheetSpool: the rows of sheets written into a new xls workbook, turned
// into BIFF records as they come instead of being kept as cells until the file
// is written. Take writes the rows a sheet's cell store holds as ROW and cell
// records and empties the store, so memory holds the rows since the last Take
// (and the workbook's shared strings and styles), not the cells. A sheet's
// rows must reach Take in ascending order, each Take after the rows of the
// one before.
//
// A sheet's ROW records and its cell records collect apart (the cell group
// puts every ROW record before the cells); once they pass kMemoryLimit bytes,
// or hold more than kKeepLimit when another sheet is taken, they go to a
// temporary file beside the target (named like TSafeFile's temporary files,
// so what a killed run left is cleared as theirs are), removed when the spool
// goes. The ROW records carry the sheet's last column, known only at the end:
// WriteCellGroup fills it in as it copies them. The xls writer
// (xls_writer.h) builds the workbook stream around the groups, the workbook
// globals going through the same file (Append), and a sheet that stayed in
// memory gives the very bytes the cell store would.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "workbook/model/xls_dimension.h"
#include "workbook/xls/biff_record_writer.h"

namespace workbook {

class TSafeFile;
class TXLSWorksheet;

class TXlsSheetSpool {
 public:
  static constexpr size_t kMemoryLimit = 1u << 20;
  static constexpr size_t kKeepLimit = 64u << 10;

  // targetPath: the workbook's file; the temporary file goes beside it.
  explicit TXlsSheetSpool(std::string targetPath);
  ~TXlsSheetSpool();
  TXlsSheetSpool(const TXlsSheetSpool&) = delete;
  TXlsSheetSpool& operator=(const TXlsSheetSpool&) = delete;

  void Take(TXLSWorksheet& sheet);
  // Drops what was taken of a sheet that is deleted.
  void Forget(const TXLSWorksheet& sheet);
  // After the last Take: releases the room kept for more rows.
  void Finish();

  bool Holds(const TXLSWorksheet& sheet) const { return Find(sheet) != nullptr; }
  // The used area of the rows taken, blank cells included, with the bounds
  // check of the cell store's own writing; empty for none.
  TXLSDimension Dimension(const TXLSWorksheet& sheet) const;
  // The bytes of the sheet's cell group, and the group itself handed to sink
  // in order, its ROW records carrying colLimit.
  uint64_t CellGroupSize(const TXLSWorksheet& sheet) const;
  void WriteCellGroup(const TXLSWorksheet& sheet, uint16_t colLimit,
                      const TBiffRecordWriter::TDrain& sink) const;

  // The temporary file, for other parts of the stream too long to hold:
  // Append writes at its end and returns where, CopyOut hands a stretch of it
  // to sink, Patch overwrites bytes written.
  uint64_t Append(const uint8_t* data, size_t size);
  void CopyOut(uint64_t offset, uint64_t size, const TBiffRecordWriter::TDrain& sink) const;
  void Patch(uint64_t offset, const void* data, size_t size);

 private:
  struct TSegment {
    uint64_t Offset = 0;
    uint64_t Size = 0;
  };
  struct TSheet {
    const TXLSWorksheet* Sheet = nullptr;
    TXLSDimension Dimension;
    // In the file, then in memory: the ROW records and the cell records.
    std::vector<TSegment> RowSegments, CellSegments;
    TBiffRecordWriter Rows, Cells;
    uint64_t Size = 0;  // of both, everywhere
  };

  TSheet* Find(const TXLSWorksheet& sheet) const;
  // Moves what the sheet holds in memory to the file.
  void Spill(TSheet& sheet);
  // Hands a stretch of the file to sink in pieces it may change.
  void ReadOut(uint64_t offset, uint64_t size,
               const std::function<void(uint8_t*, size_t)>& sink) const;

  std::string FTargetPath;
  std::vector<std::unique_ptr<TSheet>> FSheets;
  std::unique_ptr<TSafeFile> FFile;
  TSheet* FLast = nullptr;  // the sheet taken last
};

}  // namespace workbook
