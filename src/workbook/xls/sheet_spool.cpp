/*
 * Holds each taken sheet's ROW and cell records in two writers per sheet and moves them to a
 * temporary file once they grow too large, recording where in the file each stretch went. Take
 * must see all of a sheet's rows before WriteCellGroup, which streams file segments and then held
 * bytes, ROW records before cells. FLast tracks which sheet was taken most recently, so that
 * switching sheets can trim or spill the one left. The file is opened on the first Append and is
 * shared with other callers through Append, CopyOut and Patch.
 */
#include "workbook/xls/sheet_spool.h"

#include <algorithm>
#include <cstring>

#include "workbook/base/safe_file.h"
#include "workbook/base/workbook_error.h"
#include "workbook/model/xls_worksheet.h"
#include "workbook/xls/cell_writer.h"

namespace workbook {
namespace {

// A ROW record: id, length, row, first column, then one past the last column.
constexpr size_t kRowRecordSize = 20;
// The offset within a ROW record of its one-past-last-column field, after the 4-byte header, the
// row and the first column.
constexpr size_t kColLimitAt = 8;
// Pieces copied out of the file: whole ROW records.
constexpr size_t kCopyChunk = kRowRecordSize * 13107;

// Patches every whole 20-byte record in the buffer; a trailing partial record is left as it is.
void SetColLimits(uint8_t* records, size_t size, uint16_t colLimit) {
  for (size_t at = 0; at + kRowRecordSize <= size; at += kRowRecordSize)
    le::Set16(records + at + kColLimitAt, colLimit);
}

}  // namespace

TXlsSheetSpool::TXlsSheetSpool(std::string targetPath) : FTargetPath(std::move(targetPath)) {}

TXlsSheetSpool::~TXlsSheetSpool() = default;

TXlsSheetSpool::TSheet* TXlsSheetSpool::Find(const TXLSWorksheet& sheet) const {
  for (const auto& s : FSheets)
    if (s->Sheet == &sheet) return s.get();
  return nullptr;
}

uint64_t TXlsSheetSpool::Append(const uint8_t* data, size_t size) {
  // The temporary file is created only when something is first appended, so sheets that stay in
  // memory never touch the disk.
  if (!FFile) FFile = std::make_unique<TSafeFile>(FTargetPath);
  const uint64_t at = FFile->Position();
  FFile->Write(data, size);
  return at;
}

void TXlsSheetSpool::Patch(uint64_t offset, const void* data, size_t size) {
  // Patch can only overwrite bytes already appended, so with no file it fails at once.
  if (!FFile) throw TWorkbookError("Nothing spooled to patch");
  FFile->WriteAt(offset, data, size);
}

void TXlsSheetSpool::CopyOut(uint64_t offset, uint64_t size,
                             const TBiffRecordWriter::TDrain& sink) const {
  ReadOut(offset, size, [&](uint8_t* data, size_t n) { sink(data, n); });
}

void TXlsSheetSpool::ReadOut(uint64_t offset, uint64_t size,
                             const std::function<void(uint8_t*, size_t)>& sink) const {
  // One buffer of at most kCopyChunk bytes is reused for every piece; a size of 0 allocates
  // nothing and hands nothing to sink.
  std::vector<uint8_t> chunk(size_t(std::min<uint64_t>(size, kCopyChunk)));
  while (size > 0) {
    const size_t n = size_t(std::min<uint64_t>(size, chunk.size()));
    FFile->ReadAt(offset, chunk.data(), n);
    sink(chunk.data(), n);
    offset += n;
    size -= n;
  }
}

void TXlsSheetSpool::Spill(TSheet& s) {
  for (auto [writer, segments] :
       {std::pair{&s.Rows, &s.RowSegments}, std::pair{&s.Cells, &s.CellSegments}}) {
    const std::vector<uint8_t>& bytes = writer->Stream();
    if (bytes.empty()) continue;
    const uint64_t at = Append(bytes.data(), bytes.size());
    // Joined to the segment before when the file holds them one after the other.
    if (!segments->empty() && segments->back().Offset + segments->back().Size == at)
      segments->back().Size += bytes.size();
    else
      segments->push_back({at, bytes.size()});
    // Clearing after the append keeps the same bytes from being spilled twice.
    writer->Clear();
  }
}

void TXlsSheetSpool::Take(TXLSWorksheet& sheet) {
  TXLSCellMMU& cells = sheet.Cells();
  // An empty store is not registered, so Holds stays false for a sheet whose rows never reached
  // the spool.
  if (cells.IsEmpty()) return;
  TSheet* s = Find(sheet);
  if (!s) {
    FSheets.push_back(std::make_unique<TSheet>());
    s = FSheets.back().get();
    s->Sheet = &sheet;
  }
  if (FLast && FLast != s) {
    // The sheet left keeps no room for rows, nor many rows.
    if (FLast->Rows.Stream().size() + FLast->Cells.Stream().size() > kKeepLimit) Spill(*FLast);
    FLast->Rows.ShrinkToFit();
    FLast->Cells.ShrinkToFit();
  }
  FLast = s;

  s->Dimension.Include(cells.ComputeDimension(true));
  // Size grows by what this Take wrote, measured by the writers' positions before and after.
  const uint64_t before = s->Rows.Position() + s->Cells.Position();
  WriteRowRecords(s->Rows, cells, 0);
  WriteCellRecords(s->Cells, cells);
  s->Size += s->Rows.Position() + s->Cells.Position() - before;
  // Checked after writing, so memory can briefly pass kMemoryLimit by one Take's records.
  if (s->Rows.Stream().size() + s->Cells.Stream().size() >= kMemoryLimit) Spill(*s);
  // The store is emptied so the next rows of the sheet start fresh and these are not written
  // again.
  cells.Clear();
}

void TXlsSheetSpool::Forget(const TXLSWorksheet& sheet) {
  TSheet* s = Find(sheet);
  if (!s) return;
  // FLast is cleared first so a later Take does not trim or spill a sheet that has been erased.
  if (FLast == s) FLast = nullptr;
  FSheets.erase(std::find_if(FSheets.begin(), FSheets.end(),
                             [s](const std::unique_ptr<TSheet>& p) { return p.get() == s; }));
}

void TXlsSheetSpool::Finish() {
  FLast = nullptr;
}

TXLSDimension TXlsSheetSpool::Dimension(const TXLSWorksheet& sheet) const {
  const TSheet* s = Find(sheet);
  return s ? s->Dimension.Bounded() : TXLSDimension{};
}

uint64_t TXlsSheetSpool::CellGroupSize(const TXLSWorksheet& sheet) const {
  const TSheet* s = Find(sheet);
  return s ? s->Size : 0;
}

// Output order is ROW records from the file, then ROW records held in memory, then cell records
// from the file, then cell records in memory, so every ROW precedes every cell record.
void TXlsSheetSpool::WriteCellGroup(const TXLSWorksheet& sheet, uint16_t colLimit,
                                    const TBiffRecordWriter::TDrain& sink) const {
  const TSheet* s = Find(sheet);
  if (!s) return;
  // Rows left in the cell store would be lost between the records.
  if (!sheet.Cells().IsEmpty())
    throw TWorkbookError("Sheet rows not taken before the workbook is written");
  // Every ROW piece gets colLimit before sink sees it, since the last column is known only now.
  const auto rows = [&](uint8_t* data, size_t size) {
    SetColLimits(data, size, colLimit);
    sink(data, size);
  };
  for (const TSegment& segment : s->RowSegments) ReadOut(segment.Offset, segment.Size, rows);
  const std::vector<uint8_t>& held = s->Rows.Stream();
  std::vector<uint8_t> chunk;
  for (size_t at = 0; at < held.size(); at += kCopyChunk) {
    const size_t n = std::min(kCopyChunk, held.size() - at);
    // The held rows are copied into a scratch buffer because SetColLimits changes bytes and the
    // held stream is const; chunks start at multiples of kCopyChunk, so records stay whole.
    chunk.assign(held.begin() + ptrdiff_t(at), held.begin() + ptrdiff_t(at + n));
    rows(chunk.data(), n);
  }
  for (const TSegment& segment : s->CellSegments) CopyOut(segment.Offset, segment.Size, sink);
  if (!s->Cells.Stream().empty()) sink(s->Cells.Stream().data(), s->Cells.Stream().size());
}

}  // namespace workbook
