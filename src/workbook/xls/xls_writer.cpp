#include "workbook/xls/xls_writer.h"

#include <limits>
#include <memory>

#include "workbook/base/workbook_error.h"
#include "workbook/cfb/compound_file_writer.h"
#include "workbook/model/xls_workbook.h"
#include "workbook/xls/biff5.h"
#include "workbook/xls/cell_writer.h"
#include "workbook/xls/globals_writer.h"
#include "workbook/xls/sheet_spool.h"
#include "workbook/xls/sheet_writer.h"

namespace workbook {
namespace {

// Excel never keeps its "Workbook" stream in the mini stream; files whose
// stream is shorter are padded the way Excel pads them.
constexpr size_t kMinimumStreamSize = 4096;

}  // namespace

TXLSWriteXLS::TXLSWriteXLS(const TXLSWorkbook& workbook, TXlsSheetSpool* spool)
    : FWorkbook(workbook), FSpool(spool) {}

std::vector<uint8_t> TXLSWriteXLS::BuildWorkbookStream() {
  const TBIFF5* state = BiffOf(FWorkbook);
  if (!state) throw TWorkbookError("The workbook holds no xls records");
  TBiffRecordWriter out;
  // Room for the whole stream, so that it never moves while it grows (each move
  // copies it and touches fresh memory): the table's own bytes cover its SST
  // record, and no cell record with its share of the ROW and DBCELL records
  // takes more than 20 bytes. Room reserved and not written is never touched.
  size_t estimate = 65536 + FWorkbook.SST().MemoryBytes();
  for (int i = 0; i < FWorkbook.SheetCount(); ++i)
    estimate += size_t(FWorkbook.Sheet(i).Cells().CellCount()) * 20;
  out.Reserve(estimate);
  const std::vector<uint64_t> positions = WriteGlobals(out, FWorkbook, *state);
  for (int i = 0; i < FWorkbook.SheetCount(); ++i) {
    const uint64_t bof = WriteSheet(out, FWorkbook.Sheet(i));
    if (size_t(i) < positions.size()) out.Patch32(positions[i], uint32_t(bof));
  }
  std::vector<uint8_t> stream = out.Take();
  if (stream.size() < kMinimumStreamSize) stream.resize(kMinimumStreamSize, 0);
  return stream;
}

void TXLSWriteXLS::WriteFile(const std::string& path) {
  const TBIFF5* state = BiffOf(FWorkbook);
  if (!state) throw TWorkbookError("The workbook holds no xls records");
  TCompoundEntry root = state->ExtraStorage;
  root.Remove(u"Workbook");
  root.Remove(u"Book");
  root.Children.push_back(FSpool ? SpooledWorkbookStream()
                                 : TCompoundEntry::MakeStream(u"Workbook", BuildWorkbookStream()));
  WriteCompoundFile(path, root);
}

TCompoundEntry TXLSWriteXLS::SpooledWorkbookStream() {
  const TBIFF5* state = BiffOf(FWorkbook);
  if (!state) throw TWorkbookError("The workbook holds no xls records");
  // The sheet parts, each around its cell group when the spool holds it.
  struct TPart {
    std::vector<uint8_t> Head, Tail;
    const TXLSWorksheet* Spooled = nullptr;
    uint16_t ColLimit = 0;
    uint64_t Size = 0;
  };
  struct TPieces {
    uint64_t GlobalsAt = 0;  // where the drained globals are in the spool's file
    uint64_t Drained = 0;
    std::vector<uint8_t> Globals;  // the rest of them
    std::vector<TPart> Parts;
  };
  auto pieces = std::make_shared<TPieces>();
  for (int i = 0; i < FWorkbook.SheetCount(); ++i) {
    const TXLSWorksheet& sheet = FWorkbook.Sheet(i);
    TBiffRecordWriter out;
    TPart& part = pieces->Parts.emplace_back();
    if (!FSpool->Holds(sheet)) {
      WriteSheet(out, sheet);
      part.Head = out.Take();
      part.Size = part.Head.size();
      continue;
    }
    TSheetCellGroup cells;
    cells.Dimension = FSpool->Dimension(sheet);
    uint64_t split = 0;
    cells.Write = [&split](TBiffRecordWriter& w) { split = w.Position(); };
    WriteSheet(out, sheet, &cells);
    const std::vector<uint8_t>& bytes = out.Stream();
    part.Head.assign(bytes.begin(), bytes.begin() + ptrdiff_t(split));
    part.Tail.assign(bytes.begin() + ptrdiff_t(split), bytes.end());
    part.Spooled = &sheet;
    part.ColLimit = ColumnLimit(cells.Dimension);
    part.Size = bytes.size() + FSpool->CellGroupSize(sheet);
  }

  TBiffRecordWriter globals;
  bool drained = false;
  globals.DrainTo(
      [&](const uint8_t* data, size_t size) {
        const uint64_t at = FSpool->Append(data, size);
        if (!drained) pieces->GlobalsAt = at;
        drained = true;
      },
      TXlsSheetSpool::kMemoryLimit);
  const std::vector<uint64_t> positions = WriteGlobals(globals, FWorkbook, *state);
  uint64_t position = globals.Position();
  for (size_t i = 0; i < pieces->Parts.size(); ++i) {
    if (position > std::numeric_limits<uint32_t>::max())
      throw TWorkbookError("Stream too large for a compound file");
    if (i < positions.size()) {
      if (positions[i] >= globals.Drained()) {
        globals.Patch32(positions[i], uint32_t(position));
      } else {
        uint8_t bytes[4];
        le::Set32(bytes, uint32_t(position));
        FSpool->Patch(pieces->GlobalsAt + positions[i], bytes, 4);
      }
    }
    position += pieces->Parts[i].Size;
  }
  pieces->Drained = globals.Drained();
  pieces->Globals = globals.Take();
  // Excel's padding of a short stream, as BuildWorkbookStream pads it.
  const uint64_t padding = position < kMinimumStreamSize ? kMinimumStreamSize - position : 0;

  TXlsSheetSpool* spool = FSpool;
  return TCompoundEntry::MakeProducedStream(
      u"Workbook", position + padding, [pieces, spool, padding](const TCompoundEntry::TSink& sink) {
        if (pieces->Drained) spool->CopyOut(pieces->GlobalsAt, pieces->Drained, sink);
        sink(pieces->Globals.data(), pieces->Globals.size());
        for (const TPart& part : pieces->Parts) {
          sink(part.Head.data(), part.Head.size());
          if (part.Spooled) spool->WriteCellGroup(*part.Spooled, part.ColLimit, sink);
          sink(part.Tail.data(), part.Tail.size());
        }
        const std::vector<uint8_t> zeros(size_t(padding), 0);
        sink(zeros.data(), zeros.size());
      });
}

}  // namespace workbook
