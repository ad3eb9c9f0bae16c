/*
 * Writes the ROW records, then the cell records, of one sheet. With a BIFF state, WriteCellGroup
 * reuses ROW bytes read from the file for rows before the first changed row, or for every row when
 * none is marked changed. A second pass streams each row through TCellStreamer, which writes one
 * record per cell, except that consecutive RK numbers and consecutive blanks are held in arrays.
 * These are flushed as one RK/BLANK or MULRK/MULBLANK record when the run breaks or the row ends.
 */
#include "workbook/xls/cell_writer.h"

#include <algorithm>
#include <string>

#include "workbook/base/workbook_error.h"
#include "workbook/model/xls_worksheet.h"
#include "workbook/xls/biff5.h"
#include "workbook/xls/biff_ids.h"
#include "workbook/xls/rk_number.h"

namespace workbook {
namespace {

using namespace biff;

constexpr int kMaxXlsRows = 65536;
constexpr int kMaxXlsCols = 256;
constexpr uint16_t kDefaultXf = 15;

bool IsKnownError(int64_t code) {
  switch (code) {
    case errNull:
    case errDiv0:
    case errValue:
    case errRef:
    case errName:
    case errNum:
    case errNA:
      return true;
    default:
      return false;
  }
}

// Writes the cells of one sheet; runs of RK and blank cells are collected and
// written as one record when the run ends.
class TCellStreamer {
 public:
  TCellStreamer(TBiffRecordWriter& out, const TBIFF5Sheet* state) : FOut(out), FState(state) {}

  void Row(const TRowView& row) {
    FRow = row.Row;
    TRowReader reader = row.Cells();
    TCell cell;
    while (reader.Next(cell)) {
      // Cells come in column order, so the first column past 255 ends the row.
      if (cell.Col >= kMaxXlsCols) break;
      Cell(cell);
    }
    // Flushing at row end keeps a run from spanning two rows.
    FlushRuns();
  }

 private:
  TBiffRecordWriter& FOut;
  const TBIFF5Sheet* FState;
  int FRow = 0;
  // Pending run: first column, XF per cell, RK value per cell (RK runs only).
  enum class TRun { None, Rk, Blank } FRun = TRun::None;
  int FRunFirst = 0;
  int FRunCount = 0;
  uint16_t FRunXf[kMaxXlsCols];
  uint32_t FRunRk[kMaxXlsCols];
  // Room for the largest MULRK: row and first column, 6 bytes for each of 256 cells, and the last
  // column.
  uint8_t FBuf[6 + 6 * kMaxXlsCols + 2];

  // Fills the row, column and XF prefix of a single-cell record and returns where its value goes.
  uint8_t* Head(int col, uint16_t xf) {
    le::Set16(FBuf, uint16_t(FRow));
    le::Set16(FBuf + 2, uint16_t(col));
    le::Set16(FBuf + 4, xf);
    return FBuf + 6;
  }

  void Cell(const TCell& cell) {
    const uint16_t xf = XfOfFormat(cell.Format);
    // Formulas are tried first, so a matching formula cell is not also written as a plain value.
    if (FState && !FState->Formulas.empty() && WriteFormula(cell, xf)) return;
    switch (cell.Kind()) {
      case TCellKind::Number: {
        const double value = cell.Number();
        // Numbers EncodeRk can represent join an RK run; any other number ends the pending run and
        // goes out as a 14-byte NUMBER.
        if (auto rk = EncodeRk(value)) {
          Join(TRun::Rk, cell.Col, xf, *rk);
        } else {
          FlushRuns();
          le::SetF64(Head(cell.Col, xf), value);
          FOut.Single(rtNumber, FBuf, 14);
        }
        break;
      }
      case TCellKind::Blank:
        Join(TRun::Blank, cell.Col, xf, 0);
        break;
      case TCellKind::Text:
        FlushRuns();
        le::Set32(Head(cell.Col, xf), cell.SSTIndex());
        FOut.Single(rtLabelSST, FBuf, 10);
        break;
      case TCellKind::Boolean:
      case TCellKind::Error: {
        FlushRuns();
        const bool isError = cell.Kind() == TCellKind::Error;
        if (isError && !IsKnownError(cell.Int))
          throw TWorkbookError("Invalid error value in cell " + std::to_string(cell.Col) + ":" +
                               std::to_string(FRow));
        uint8_t* p = Head(cell.Col, xf);
        // The value byte is followed by a flag byte, 0 for a boolean and 1 for an error.
        p[0] = uint8_t(cell.Int);
        p[1] = isError ? 1 : 0;
        FOut.Single(rtBoolErr, FBuf, 8);
        break;
      }
      case TCellKind::Formula:
        ThrowInvalidCode();  // the store keeps no formulas of its own
    }
  }

  // A formula read from a file, written as its stored records when the cell
  // still holds the result read with it.
  bool WriteFormula(const TCell& cell, uint16_t xf) {
    const auto it = FState->Formulas.find({FRow, cell.Col});
    if (it == FState->Formulas.end()) return false;
    const TBiffFormula& f = it->second;
    // Floating results compare CachedFloat, others CachedInt; a different code or value means the
    // cell changed, and false lets the model value be written.
    const bool floating = f.CachedCode == xcFloat32 || f.CachedCode == xcDouble;
    if (cell.Code != f.CachedCode ||
        (floating ? cell.Float != f.CachedFloat : cell.Int != f.CachedInt))
      return false;
    FlushRuns();
    for (const auto& record : f.Records) {
      if (record.Id == rtFormula && record.Data.size() >= 6) {
        std::vector<uint8_t> data = record.Data;
        // Offset 4 of FORMULA data, after row and column, is the XF, replaced so the cell's
        // current format is written.
        le::Set16(data.data() + 4, xf);
        FOut.Record(record.Id, data);
      } else {
        FOut.Record(record.Id, record.Data);
      }
    }
    return true;
  }

  void Join(TRun kind, int col, uint16_t xf, uint32_t rk) {
    // A run goes on only with the same kind at the next column: RK at columns 2, 3 and then 5
    // flushes 2-3 as a MULRK and starts a new run at 5.
    if (FRun != kind || col != FRunFirst + FRunCount) {
      FlushRuns();
      FRun = kind;
      FRunFirst = col;
    }
    if (FRunCount >= kMaxXlsCols)
      throw TWorkbookError(kind == TRun::Rk ? "RK Cache overflow" : "Mulblank Cache overflow");
    FRunXf[FRunCount] = xf;
    FRunRk[FRunCount] = rk;
    ++FRunCount;
  }

  void FlushRuns() {
    if (FRunCount == 0) {
      FRun = TRun::None;
      return;
    }
    const bool rk = FRun == TRun::Rk;
    // A run of one cell goes out as a plain RK (10 bytes) or BLANK (6 bytes).
    if (FRunCount == 1) {
      uint8_t* p = Head(FRunFirst, FRunXf[0]);
      if (rk) {
        le::Set32(p, FRunRk[0]);
        FOut.Single(rtRk, FBuf, 10);
      } else {
        FOut.Single(rtBlank, FBuf, 6);
      }
    } else {
      le::Set16(FBuf, uint16_t(FRow));
      le::Set16(FBuf + 2, uint16_t(FRunFirst));
      uint8_t* p = FBuf + 4;
      for (int i = 0; i < FRunCount; ++i) {
        le::Set16(p, FRunXf[i]);
        p += 2;
        if (rk) {
          le::Set32(p, FRunRk[i]);
          p += 4;
        }
      }
      // The last column closes the record: a 3-cell MULRK from column 2 ends with 4 and is 4 + 18
      // + 2 = 24 bytes.
      le::Set16(p, uint16_t(FRunFirst + FRunCount - 1));
      p += 2;
      FOut.Single(rk ? rtMulRk : rtMulBlank, FBuf, size_t(p - FBuf));
    }
    FRun = TRun::None;
    FRunCount = 0;
  }
};

void WriteRowRecord(TBiffRecordWriter& out, const TRowView& row, uint16_t colLimit) {
  const TRowAttributes defaults;
  const TRowAttributes& a = row.Attributes ? *row.Attributes : defaults;
  // Bit 0x100 is always set, and only the low 3 bits of the outline level are kept.
  uint16_t options = 0x100 | (a.OutlineLevel & 7);
  if (a.Collapsed) options |= 0x10;
  if (a.Hidden) options |= 0x20;
  if (a.CustomHeight) options |= 0x40;
  if (a.Format >= 0) options |= 0x80;
  uint8_t b[16];
  le::Set16(b, uint16_t(row.Row));
  le::Set16(b + 2, 0);
  le::Set16(b + 4, colLimit);
  le::Set16(b + 6, a.Height);
  le::Set16(b + 8, 0);
  le::Set16(b + 10, 0);
  le::Set16(b + 12, options);
  // Rows without a format get XF 15 and no 0x80 flag.
  le::Set16(b + 14, a.Format >= 0 ? XfOfFormat(a.Format) : kDefaultXf);
  out.Single(rtRow, b, sizeof b);
}

}  // namespace

uint16_t XfOfFormat(int format) {
  // Format 1 gives XF 0 and 4096 gives 4095; 0, negative and larger values give 15.
  if (format < 1 || format > 4096) return kDefaultXf;
  return uint16_t(format - 1);
}

void WriteCellGroup(TBiffRecordWriter& out, const TXLSWorksheet& sheet, const TBIFF5Sheet* state) {
  const uint16_t colLimit = ColumnLimit(sheet.Dimension());
  const TXLSCellMMU& cells = sheet.Cells();
  if (!state) {
    WriteRowRecords(out, cells, colLimit);
    WriteCellRecords(out, cells);
    return;
  }
  const int firstChanged = sheet.FirstChangedRow();
  cells.ForEachRow([&](const TRowView& row) {
    if (row.Row >= kMaxXlsRows) return;
    if (firstChanged < 0 || row.Row < firstChanged) {
      const auto kept = state->RowRecords.find(row.Row);
      if (kept != state->RowRecords.end()) {
        out.Single(rtRow, kept->second.data(), kept->second.size());
        return;
      }
    }
    WriteRowRecord(out, row, colLimit);
  });
  TCellStreamer streamer(out, state);
  cells.ForEachRow([&](const TRowView& row) {
    if (row.Row < kMaxXlsRows && row.HasCells()) streamer.Row(row);
  });
}

void WriteRowRecords(TBiffRecordWriter& out, const TXLSCellMMU& cells, uint16_t colLimit) {
  cells.ForEachRow([&](const TRowView& row) {
    if (row.Row < kMaxXlsRows) WriteRowRecord(out, row, colLimit);
  });
}

void WriteCellRecords(TBiffRecordWriter& out, const TXLSCellMMU& cells) {
  TCellStreamer streamer(out, nullptr);
  cells.ForEachRow([&](const TRowView& row) {
    if (row.Row < kMaxXlsRows && row.HasCells()) streamer.Row(row);
  });
}

uint16_t ColumnLimit(const TXLSDimension& dimension) {
  // LastCol 9 gives 10; LastCol 300 is capped at 256.
  return dimension.IsEmpty() ? 0 : uint16_t(std::min(dimension.LastCol + 1, kMaxXlsCols));
}

}  // namespace workbook
