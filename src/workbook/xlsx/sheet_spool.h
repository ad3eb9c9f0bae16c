#pragma once
// TXlsxSheetSpool: the rows of sheets written into a new xlsx package, turned
// into sheet XML as they come instead of being kept as cells until the file is
// written. Take writes the rows a sheet's cell store holds as row elements and
// empties the store, so memory holds the rows since the last Take (and the
// workbook's shared strings and styles), not the cells. A sheet's rows must
// reach Take in ascending order, each Take after the rows of the one before.
//
// The XML is written on a thread of the spool's own: Take hands the taken
// rows over (the cell store's contents, swapped for an empty store) and
// returns, so the row loop fills the next rows meanwhile; at most
// kQueuedTakes wait. A failure there is raised by the next call. Every other
// call waits until the rows handed over are written.
//
// A sheet's XML collects in memory up to kMemoryLimit bytes; past that it is
// deflated, on the ZIP writer's helper threads, into a temporary file beside
// the target (named like TSafeFile's temporary files, so what a killed run left
// is cleared as theirs are) and removed when the spool goes. Going back to a
// sheet taken earlier continues it after what it holds. The package writer
// writes the part's head, joins the sheet's XML into the part (WriteRows: the
// deflate data copied as they are, what stayed in memory deflated) and
// writes the rest; a sheet that stayed in memory gives the very bytes the
// cell store would.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "workbook/model/xls_dimension.h"

namespace workbook {

class TSafeFile;
class TXLSCellMMU;
class TXLSWorksheet;
class TXmlWriter;
class TZipWriter;

class TXlsxSheetSpool {
 public:
  static constexpr size_t kMemoryLimit = 4u << 20;
  static constexpr size_t kQueuedTakes = 2;

  // targetPath: the package's file; the temporary file goes beside it.
  explicit TXlsxSheetSpool(std::string targetPath);
  ~TXlsxSheetSpool();
  TXlsxSheetSpool(const TXlsxSheetSpool&) = delete;
  TXlsxSheetSpool& operator=(const TXlsxSheetSpool&) = delete;

  void Take(TXLSWorksheet& sheet);
  // Drops what was taken of a sheet that is deleted.
  void Forget(const TXLSWorksheet& sheet);
  // Ends the temporary file's open part; before WriteRows.
  void Finish();

  bool Holds(const TXLSWorksheet& sheet) const { return Find(sheet) != nullptr; }
  // The used area of the rows taken, blank cells included, with the bounds
  // check of the cell store's own writing; empty for none.
  TXLSDimension Dimension(const TXLSWorksheet& sheet) const;
  bool HasRows(const TXLSWorksheet& sheet) const;
  // Writes the sheet's row elements into zip's open entry; xml is the part's
  // writer, flushed first.
  void WriteRows(TZipWriter& zip, TXmlWriter& xml, const TXLSWorksheet& sheet) const;

 private:
  struct TSegment {
    uint64_t Offset = 0;
    uint64_t Size = 0;
    uint32_t Crc = 0;
    uint64_t Uncompressed = 0;
  };
  struct TSheet {
    const TXLSWorksheet* Sheet = nullptr;
    TXLSDimension Dimension;
    bool HasRows = false;
    std::vector<TSegment> Segments;  // deflated, in order
    std::string Memory;              // the XML after the segments
  };

  struct TTaken {
    TSheet* Sheet = nullptr;
    std::unique_ptr<TXLSCellMMU> Cells;
  };

  TSheet* Find(const TXLSWorksheet& sheet) const;
  void CloseSegment();
  // Writes taken rows as XML (the writing thread's work).
  void WriteTaken(TSheet* s, const TXLSCellMMU& cells);
  void Work();
  // Waits until every take handed over is written; raises a failure of the
  // writing thread.
  void Drain();
  void StopWorker();

  std::string FTargetPath;
  std::vector<std::unique_ptr<TSheet>> FSheets;
  std::unique_ptr<TSafeFile> FFile;
  std::unique_ptr<TZipWriter> FZip;  // while a part is open
  // One XML writer for every Take, writing to FOut or, when null, to FZip.
  std::unique_ptr<TXmlWriter> FXml;
  std::string* FOut = nullptr;
  TSheet* FOpen = nullptr;  // the sheet whose XML goes to the open part
  uint64_t FParts = 0;

  // The writing thread; FXml, FOut, FZip, FFile, FOpen and the sheets'
  // segments and memory are its own while takes are queued or written.
  std::thread FWorker;
  std::mutex FMutex;
  std::condition_variable FChanged;
  std::deque<TTaken> FQueue;
  std::vector<std::unique_ptr<TXLSCellMMU>> FSpare;  // emptied stores
  bool FWriting = false;
  bool FStop = false;
  std::exception_ptr FError;
};

}  // namespace workbook
