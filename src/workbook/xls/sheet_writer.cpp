/*
 * Writes one worksheet's BIFF records by walking a record list: the sheet's stored BIFF state when
 * BiffOf finds one, otherwise the built-in template. Each item is either copied as stored,
 * generated from the model (row height, setup, column width, autofilter, dimensions, window), or
 * expanded as a group (margins, columns, cells, view). A cell group passed in supplies the
 * DIMENSIONS area, and its Write callback takes the place of the cell store. Write returns the
 * stream position read before the first record, which the caller patches into the sheet's
 * BOUNDSHEET entry.
 */
#include "workbook/xls/sheet_writer.h"

#include <algorithm>
#include <cmath>

#include "workbook/base/workbook_error.h"
#include "workbook/model/xls_worksheet.h"
#include "workbook/xls/biff5.h"
#include "workbook/xls/biff_ids.h"
#include "workbook/xls/cell_writer.h"
#include "workbook/xls/sheet_template.h"

namespace workbook {
namespace {

using namespace biff;

// Rounds to the nearest integer and pins the result to 0..65535, so negative or oversized model
// values never wrap; 70000.4 gives 65535 and -3 gives 0.
uint16_t Clamp16(double v) {
  return uint16_t(std::clamp(std::lround(v), 0l, 65535l));
}

class TSheetWriter {
 public:
  TSheetWriter(TBiffRecordWriter& out, const TXLSWorksheet& sheet, const TSheetCellGroup* cells)
      : FOut(out), FSheet(sheet), FState(BiffOf(sheet)), FCells(cells) {}

  // The position is taken before any record is written, so it is the offset of the sheet's first
  // record.
  uint64_t Write() {
    const uint64_t bof = FOut.Position();
    if (FState) {
      for (const auto& item : FState->Records) Item(item);
    } else {
      for (const auto& item : BuiltInSheetTemplate()) Item(item);
    }
    return bof;
  }

 private:
  TBiffRecordWriter& FOut;
  const TXLSWorksheet& FSheet;
  const TBIFF5Sheet* FState;
  const TSheetCellGroup* FCells;

  // Stored records are copied byte for byte; Generated and Group items are rebuilt from the model,
  // so current sheet values replace whatever was read.
  void Item(const TBiffItem& item) {
    switch (item.Kind) {
      case TBiffItemKind::Stored:
        FOut.Record(item.Id, item.Data);
        break;
      case TBiffItemKind::Generated:
        Generated(item.Id);
        break;
      case TBiffItemKind::Group:
        Group(item.Group);
        break;
    }
  }

  void Put(uint16_t id, const std::vector<uint8_t>& data) { FOut.Record(id, data); }

  void Generated(uint16_t id) {
    std::vector<uint8_t> d;
    switch (id) {
      case rtDefaultRowHeight:
        // A positive height is written as option word 1 and the height in twentieths of a point
        // (15 gives 300); otherwise 0 and 255 are written.
        if (FSheet.DefaultRowHeight > 0) {
          le::Put16(d, 1);
          le::Put16(d, Clamp16(FSheet.DefaultRowHeight * 20));
        } else {
          le::Put16(d, 0);
          le::Put16(d, 255);
        }
        return Put(id, d);
      case rtSetup:
        // Paper, scale 100, start page 1, fit 1 x 1, options, 600 x 600 dpi,
        // header and footer margins, one copy.
        for (uint16_t v : {LocalePaperSize(), uint16_t(100), uint16_t(1), uint16_t(1), uint16_t(1),
                           uint16_t(0x06B6), uint16_t(600), uint16_t(600)})
          le::Put16(d, v);
        le::PutF64(d, 0.5);
        le::PutF64(d, 0.5);
        le::Put16(d, 1);
        return Put(id, d);
      case rtDefColWidth:
        // Without a positive default width in the model, no DEFCOLWIDTH record is written at all.
        if (FSheet.DefaultColWidth > 0) {
          le::Put16(d, Clamp16(FSheet.DefaultColWidth));
          Put(id, d);
        }
        return;
      case rtDimensions:
        return Put(id, Dimensions());
      case rtAutoFilterInfo:
        // One drop-down button per column of the filter range.
        if (!FSheet.AutoFilter.IsEmpty()) {
          // The count is clamped to 1..256, so a filter over columns 2..5 gives 4 and an over-wide
          // range still yields a valid count.
          le::Put16(d, uint16_t(std::clamp(
                           FSheet.AutoFilter.LastCol - FSheet.AutoFilter.FirstCol + 1, 1, 256)));
          Put(id, d);
        }
        return;
      case rtWindow2: {
        // Grid lines, headers, zeros, outline symbols, default grid colour,
        // page-break preview flag; frozen panes without a split bar.
        uint16_t options = 0x04B6;
        if (Frozen()) options |= 0x0008 | 0x0100;
        // The window options are followed by top row 0, left column 0, grid colour 64, four zero
        // words and a zero 32-bit value.
        d = le::U16s({options, 0, 0, 64, 0, 0, 0});
        le::Put32(d, 0);
        return Put(id, d);
      }
      default:
        // Any generated id not listed here aborts the whole write instead of being dropped.
        throw TWorkbookError("No generator for record " + std::to_string(id));
    }
  }

  std::vector<uint8_t> Dimensions() const {
    // A spooled sheet's area comes from its cell group, which counts blank cells, because those
    // cells are not in the cell store.
    const TXLSDimension& dim = FCells ? FCells->Dimension : FSheet.Dimension();
    std::vector<uint8_t> d;
    if (dim.IsEmpty()) {
      d.assign(14, 0);
      return d;
    }
    // Last row and column are exclusive and capped at 65536 and 256; rows 2..9 give 2 and 10. The
    // first values are raised to 0 and kept at or below the last ones.
    const uint32_t lastRow = uint32_t(std::min(dim.LastRow + 1, 65536));
    const uint16_t lastCol = uint16_t(std::min(dim.LastCol + 1, 256));
    le::Put32(d, std::min<uint32_t>(uint32_t(std::max(dim.FirstRow, 0)), lastRow));
    le::Put32(d, lastRow);
    le::Put16(d, std::min<uint16_t>(uint16_t(std::max(dim.FirstCol, 0)), lastCol));
    le::Put16(d, lastCol);
    le::Put16(d, 0);
    return d;
  }

  void Group(TBiffGroup group) {
    switch (group) {
      case TBiffGroup::HeaderFooter:
        FOut.Record(rtHeader, nullptr, 0);
        FOut.Record(rtFooter, nullptr, 0);
        break;
      case TBiffGroup::Margins: {
        const TXLSPageMargins& m = FSheet.PageMargins;
        const std::pair<uint16_t, double> margins[] = {{rtLeftMargin, m.Left},
                                                       {rtRightMargin, m.Right},
                                                       {rtTopMargin, m.Top},
                                                       {rtBottomMargin, m.Bottom}};
        for (const auto& [id, value] : margins) {
          std::vector<uint8_t> d;
          le::PutF64(d, value);
          Put(id, d);
        }
        break;
      }
      case TBiffGroup::Columns:
        for (const auto& c : FSheet.Columns) ColInfo(c);
        break;
      case TBiffGroup::Cells:
        // With a group, only its callback runs here; the spooled writer's callback just records
        // where the cell records belong.
        if (FCells)
          FCells->Write(FOut);
        else
          WriteCellGroup(FOut, FSheet, FState);
        break;
      case TBiffGroup::View:
        // Frozen rows get PANE, then one selection in the upper pane at row 0 and one in the lower
        // pane at the first unfrozen row (3 frozen rows give row 3).
        if (Frozen()) {
          Pane();
          Selection(3, 0);
          Selection(2, uint16_t(FrozenRows()));
        } else {
          Selection(3, 0);
        }
        FeatureHeader();
        break;
      default:
        break;  // page breaks: none in the model
    }
  }

  void ColInfo(const TXLSColumnInfo& c) {
    // Columns starting past 255, or with Last before First, are dropped; Last is capped at 255.
    if (c.First > 255 || c.Last < c.First) return;
    std::vector<uint8_t> d;
    uint16_t options = 0;
    if (c.Hidden) options |= 0x0001;
    if (c.CustomWidth) options |= 0x0002;
    // Width is stored in 1/256 of a character, so 10 gives 2560; a column without a format uses XF
    // 15.
    for (uint16_t v : {uint16_t(c.First), uint16_t(std::min(c.Last, 255)), Clamp16(c.Width * 256),
                       c.Format >= 0 ? XfOfFormat(c.Format) : uint16_t(15), options, uint16_t(0)})
      le::Put16(d, v);
    Put(rtColInfo, d);
  }

  bool Frozen() const { return FrozenRows() > 0; }
  int FrozenRows() const { return std::clamp(FSheet.FrozenRows, 0, 65535); }

  // Rows frozen at the top: the split below them, the lower pane (2) active.
  void Pane() {
    const uint16_t rows = uint16_t(FrozenRows());
    // Both the split and the lower pane's top row equal the frozen row count; the left column is
    // 0.
    Put(rtPane, le::U16s({0, rows, rows, 0, 2}));
  }

  // Active cell in column A of the row in the pane (3 the upper left, 2 the
  // lower one of frozen rows), one range of that cell.
  void Selection(uint8_t pane, uint16_t row) {
    std::vector<uint8_t> d{pane};
    // The row and column 0 of the active cell, range index 0, one range, then that range's first
    // and last row; the two trailing zero bytes are its first and last column.
    for (uint16_t v : {row, uint16_t(0), uint16_t(0), uint16_t(1), row, row}) le::Put16(d, v);
    d.push_back(0);
    d.push_back(0);
    Put(rtSelection, d);
  }

  // Sheet-protection feature header with the enhanced-protection options.
  void FeatureHeader() {
    std::vector<uint8_t> d;
    // The record starts with a copy of its own id, a zero flag word and 8 zero bytes; after
    // feature type 2 come a byte of 1, the size 0xFFFFFFFF and the option bits 0x3BFC.
    le::Put16(d, rtFeatHdr);
    le::Put16(d, 0);
    d.insert(d.end(), 8, 0);
    le::Put16(d, 2);  // ISFPROTECTION
    d.push_back(1);
    le::Put32(d, 0xFFFFFFFF);
    le::Put32(d, 0x00003BFC);
    Put(rtFeatHdr, d);
  }
};

}  // namespace

uint64_t WriteSheet(TBiffRecordWriter& out, const TXLSWorksheet& sheet,
                    const TSheetCellGroup* cells) {
  // A fresh writer is built for every call, so no state carries over between sheets.
  return TSheetWriter(out, sheet, cells).Write();
}

}  // namespace workbook
