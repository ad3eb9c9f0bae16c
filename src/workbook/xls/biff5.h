#pragma once
// TBIFF5: the xls record state of a workbook whose version is xvExcel97, and
// TBIFF5Sheet, the record state of one sheet read from a file.
//
// The workbook-globals part and every sheet part are ordered record lists.
// An item is a stored record (written back byte for byte), a generated record
// (rebuilt from the model when written) or a group marker that expands into a
// generated group of records (styles, sheets, shared strings, cells, ...).
// The reader fills these lists from a file; the built-in empty workbook
// (empty_workbook.h) fills them for a new workbook. The writer (xls_writer.h)
// walks them. A sheet without a TBIFF5Sheet gets the built-in sheet template.
#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "workbook/cfb/compound_entry.h"
#include "workbook/model/biff_state.h"

namespace workbook {

class TXLSWorkbook;
class TXLSWorksheet;

enum class TBiffItemKind : uint8_t { Stored, Generated, Group };

enum class TBiffGroup : uint8_t {
  Styles,         // FONT, FORMAT, XF, STYLE records
  Sheets,         // one BOUNDSHEET per sheet
  SharedStrings,  // SST and EXTSST
  Names,          // SUPBOOK, EXTERNSHEET and the NAME records of sheet autofilters
  PageBreaks,
  HeaderFooter,
  Margins,
  Columns,  // COLINFO from the sheet's column settings
  Cells,    // ROW records, then the cell records
  View,     // SELECTION and FEATHEADR of a new sheet
};

struct TBiffItem {
  TBiffItemKind Kind = TBiffItemKind::Stored;
  uint16_t Id = 0;  // record id of stored and generated items
  TBiffGroup Group = TBiffGroup::Styles;
  std::vector<uint8_t> Data;  // stored items

  static TBiffItem Stored(uint16_t id, std::vector<uint8_t> data) {
    return {TBiffItemKind::Stored, id, TBiffGroup::Styles, std::move(data)};
  }
  static TBiffItem Generated(uint16_t id) {
    return {TBiffItemKind::Generated, id, TBiffGroup::Styles, {}};
  }
  static TBiffItem Marker(TBiffGroup group) { return {TBiffItemKind::Group, 0, group, {}}; }
};

struct TBiffRecord {
  uint16_t Id = 0;
  std::vector<uint8_t> Data;
};

// A formula cell read from a file: its FORMULA record and the records that
// belong to it (STRING, SHRFMLA, ARRAY, TABLE), with the cached result that
// the model holds for the cell. The formula is written back only while the
// model still holds that result at the cell's place.
struct TBiffFormula {
  std::vector<TBiffRecord> Records;
  uint8_t CachedCode = 0;  // TCellCode of the cached value
  int64_t CachedInt = 0;
  double CachedFloat = 0;
};

class TBIFF5Sheet : public TBiffSheetState {
 public:
  // BOUNDSHEET sheet type: 0 worksheet, 2 chart sheet.
  uint8_t SheetType = 0;
  std::vector<TBiffItem> Records;
  // Formula cells by (row, column).
  std::map<std::pair<int, int>, TBiffFormula> Formulas;
  // The ROW records as read, by row: written back as they were for the rows
  // above the sheet's first changed row (their column bounds and flags are
  // the file's, not derived from the model).
  std::map<int, std::array<uint8_t, 16>> RowRecords;
};

class TBIFF5 : public TBiffState {
 public:
  std::vector<TBiffItem> Globals;
  // FONT, FORMAT, XF and STYLE records written by the styles group marker.
  std::vector<TBiffRecord> StyleRecords;
  // Streams and storages of the compound file last read, less its "Workbook"
  // and "Book" streams; copied into every file written from this state.
  TCompoundEntry ExtraStorage = TCompoundEntry::MakeStorage(u"Root Entry");
  // Read from an Excel 5.0/95 file or an older one: only sheets, names and
  // values were taken over, so writing it back would lose the rest.
  bool ReadFromOlderFormat = false;
};

// The BIFF state of a workbook, or nullptr when its version is xvExcel2007.
TBIFF5* BiffOf(const TXLSWorkbook& workbook);
TBIFF5Sheet* BiffOf(const TXLSWorksheet& sheet);

}  // namespace workbook
