#include "workbook/xls/xls_writer.h"

#include "workbook/base/workbook_error.h"
#include "workbook/cfb/compound_file_writer.h"
#include "workbook/model/xls_workbook.h"
#include "workbook/xls/biff5.h"
#include "workbook/xls/globals_writer.h"
#include "workbook/xls/sheet_writer.h"

namespace workbook {
namespace {

// Excel never keeps its "Workbook" stream in the mini stream; files whose
// stream is shorter are padded the way Excel pads them.
constexpr size_t kMinimumStreamSize = 4096;

}  // namespace

TXLSWriteXLS::TXLSWriteXLS(const TXLSWorkbook& workbook) : FWorkbook(workbook) {}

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
  root.Children.push_back(TCompoundEntry::MakeStream(u"Workbook", BuildWorkbookStream()));
  WriteCompoundFile(path, root);
}

}  // namespace workbook
