/*
 * Moves the rows of sheets being filled to a worker thread, so the caller's cell store can be
 * emptied and reused. Take swaps a sheet's filled store with a spare one and queues it. The worker
 * serializes each queued store into that sheet's memory buffer. Once the buffer reaches
 * kMemoryLimit, it is moved into a zip entry in a file at FTargetPath, and the sheet's later rows
 * stream into that entry until another sheet's rows close it as a segment. Finish must precede
 * WriteRows. The first worker error is kept and rethrown from Take, Drain or Forget.
 */
#include "workbook/xlsx/sheet_spool.h"

#include <algorithm>

#include "workbook/base/safe_file.h"
#include "workbook/base/workbook_error.h"
#include "workbook/model/xls_worksheet.h"
#include "workbook/xlsx/sheet_writer.h"
#include "workbook/xlsx/xml_writer.h"
#include "workbook/zip/zip_writer.h"

namespace workbook {

TXlsxSheetSpool::TXlsxSheetSpool(std::string targetPath) : FTargetPath(std::move(targetPath)) {}

// The worker goes first because it may be writing through FZip and FFile.
TXlsxSheetSpool::~TXlsxSheetSpool() {
  StopWorker();
  // The writer's helpers stop before the file goes.
  FZip.reset();
  FFile.reset();
}

// Work returns as soon as it sees FStop, even with stores still queued, which is why Finish drains
// before stopping.
void TXlsxSheetSpool::StopWorker() {
  if (!FWorker.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(FMutex);
    FStop = true;
  }
  FChanged.notify_all();
  FWorker.join();
}

// The lock is released while writing, so Take can keep queueing. FWriting lets Drain see a store
// that has been popped but is not finished. Each store comes back cleared into FSpare for reuse.
void TXlsxSheetSpool::Work() {
  std::unique_lock<std::mutex> lock(FMutex);
  for (;;) {
    FChanged.wait(lock, [this] { return FStop || !FQueue.empty(); });
    if (FStop) return;
    TTaken taken = std::move(FQueue.front());
    FQueue.pop_front();
    FWriting = true;
    // After the first error, queued stores are only cleared, never written.
    const bool skip = static_cast<bool>(FError);
    lock.unlock();
    std::exception_ptr error;
    try {
      if (!skip) WriteTaken(taken.Sheet, *taken.Cells);
      taken.Cells->Clear();
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    if (error && !FError) FError = error;
    FSpare.push_back(std::move(taken.Cells));
    FWriting = false;
    FChanged.notify_all();
  }
}

void TXlsxSheetSpool::Drain() {
  if (!FWorker.joinable()) return;
  std::unique_lock<std::mutex> lock(FMutex);
  FChanged.wait(lock, [this] { return FQueue.empty() && !FWriting; });
  if (FError) std::rethrow_exception(FError);
}

TXlsxSheetSpool::TSheet* TXlsxSheetSpool::Find(const TXLSWorksheet& sheet) const {
  for (const auto& s : FSheets)
    if (s->Sheet == &sheet) return s.get();
  return nullptr;
}

// Ends the open entry and records its offset, compressed size, CRC and uncompressed size as one
// segment of the sheet that owned it.
void TXlsxSheetSpool::CloseSegment() {
  if (!FOpen) return;
  TSheet* open = FOpen;
  FOpen = nullptr;
  FZip->EndEntry(false);
  const TZipWriter::TEntryData data = FZip->LastEntryData();
  open->Segments.push_back({data.Offset, data.Size, data.Crc, data.Uncompressed});
}

// The dimension is widened before the swap, because the store is empty afterwards. The worker
// starts on the first take. A caller waits while kQueuedTakes stores are already queued, which
// bounds the memory held.
void TXlsxSheetSpool::Take(TXLSWorksheet& sheet) {
  TXLSCellMMU& cells = sheet.Cells();
  if (cells.IsEmpty()) return;
  TSheet* s = Find(sheet);
  if (!s) {
    FSheets.push_back(std::make_unique<TSheet>());
    s = FSheets.back().get();
    s->Sheet = &sheet;
  }

  s->Dimension.Include(cells.ComputeDimension(true));
  s->HasRows = true;

  if (!FWorker.joinable()) FWorker = std::thread([this] { Work(); });
  std::unique_lock<std::mutex> lock(FMutex);
  FChanged.wait(lock, [this] { return FQueue.size() < kQueuedTakes || FError; });
  if (FError) std::rethrow_exception(FError);
  TTaken taken{s, nullptr};
  if (!FSpare.empty()) {
    taken.Cells = std::move(FSpare.back());
    FSpare.pop_back();
  } else {
    taken.Cells = std::make_unique<TXLSCellMMU>();
  }
  // The sheet goes on with an empty store; its rows go to the thread.
  taken.Cells->Swap(cells);
  FQueue.push_back(std::move(taken));
  FChanged.notify_all();
}

// Runs only on the worker. One entry belongs to one sheet, so another sheet's open entry is closed
// first. A null FOut sends the XML into the open entry; otherwise it goes to the sheet's memory.
void TXlsxSheetSpool::WriteTaken(TSheet* s, const TXLSCellMMU& cells) {
  if (FOpen && FOpen != s) CloseSegment();
  if (!FXml)
    FXml = std::make_unique<TXmlWriter>([this](const char* data, size_t size) {
      if (FOut)
        FOut->append(data, size);
      else
        FZip->Write(data, size);
    });
  FOut = FOpen == s ? nullptr : &s->Memory;
  WriteCellRows(*FXml, cells);
  FXml->Flush();
  if (FOpen != s && s->Memory.size() >= kMemoryLimit) {
    if (!FFile) FFile = std::make_unique<TSafeFile>(FTargetPath);
    // A part starts where the file ends, whichever writer wrote before.
    if (!FZip) FZip = std::make_unique<TZipWriter>(*FFile);
    FZip->BeginEntry("rows" + std::to_string(++FParts));
    FZip->Write(s->Memory.data(), s->Memory.size());
    // Swapping with an empty string frees the buffer's capacity, not just its contents.
    std::string().swap(s->Memory);
    FOpen = s;
  }
}

// Draining first ensures the worker is not writing this sheet's rows while it is removed.
void TXlsxSheetSpool::Forget(const TXLSWorksheet& sheet) {
  Drain();
  TSheet* s = Find(sheet);
  if (!s) return;
  if (FOpen == s) CloseSegment();
  FSheets.erase(std::find_if(FSheets.begin(), FSheets.end(),
                             [s](const std::unique_ptr<TSheet>& p) { return p.get() == s; }));
}

// The last open entry is closed only after the worker has stopped, so its segment is recorded
// before WriteRows reads the segments.
void TXlsxSheetSpool::Finish() {
  Drain();
  StopWorker();
  FSpare.clear();
  CloseSegment();
  // Its helpers and buffers are not needed to read the file back.
  FZip.reset();
  FXml.reset();
}

TXLSDimension TXlsxSheetSpool::Dimension(const TXLSWorksheet& sheet) const {
  const TSheet* s = Find(sheet);
  return s ? s->Dimension.Bounded() : TXLSDimension{};
}

bool TXlsxSheetSpool::HasRows(const TXLSWorksheet& sheet) const {
  const TSheet* s = Find(sheet);
  return s && s->HasRows;
}

// The caller's pending XML is flushed so it precedes the copied bytes. Segments are copied in
// order, then memory, which holds the rows taken after the last segment closed.
void TXlsxSheetSpool::WriteRows(TZipWriter& zip, TXmlWriter& xml,
                                const TXLSWorksheet& sheet) const {
  const TSheet* s = Find(sheet);
  if (!s) return;
  // Rows left in the cell store, or still being written, would be lost
  // between the halves.
  if (!sheet.Cells().IsEmpty() || FOpen == s || FWorker.joinable())
    throw TWorkbookError("Sheet rows not taken before the package is written");
  xml.Flush();
  for (const TSegment& segment : s->Segments)
    zip.WriteDeflated({segment.Offset, segment.Size, segment.Crc, segment.Uncompressed}, *FFile);
  if (!s->Memory.empty()) zip.Write(s->Memory.data(), s->Memory.size());
}

}  // namespace workbook
