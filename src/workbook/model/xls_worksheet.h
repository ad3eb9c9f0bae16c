#pragma once
// One worksheet of a TXLSWorkbook: its name, its position in the sheet list,
// its cell store and the sheet settings the writers put out. The workbook
// creates and owns its sheets; a sheet refers back to the workbook for the
// shared-string table and the warning collector.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/model/biff_state.h"
#include "workbook/model/xls_cell_mmu.h"
#include "workbook/model/xls_dimension.h"

namespace workbook {

class TXLSWorkbook;

struct TXLSPageMargins {
  double Left = 0.7;
  double Right = 0.7;
  double Top = 0.75;
  double Bottom = 0.75;
  double Header = 0.3;
  double Footer = 0.3;
  bool operator==(const TXLSPageMargins&) const = default;
};

// Width and format of a run of columns, as a file read from disk may carry.
struct TXLSColumnInfo {
  int First = 0;
  int Last = 0;
  double Width = 0;  // in characters of the default font
  int Format = -1;
  bool Hidden = false;
  bool CustomWidth = false;
};

enum class TSheetState : uint8_t { Visible, Hidden, VeryHidden };

class TXLSWorksheet {
 public:
  // Longest text a cell holds; SetText cuts longer texts and records a warning.
  static constexpr size_t kMaxTextLength = 32767;
  static constexpr size_t kMaxNameLength = 31;

  TXLSWorksheet(TXLSWorkbook& owner, std::u16string name);
  TXLSWorksheet(const TXLSWorksheet&) = delete;
  TXLSWorksheet& operator=(const TXLSWorksheet&) = delete;
  ~TXLSWorksheet();

  const std::u16string& Name() const { return FName; }
  // Cuts name to its first 31 characters; when another sheet of the workbook
  // already has that name (ignoring letter case) the name stays as it was and
  // warning 3003 is recorded.
  void SetName(std::u16string_view name);
  int Index() const { return FIndex; }

  // Cell setters. Column and row are 0-based. Replacing a text cell releases
  // its shared string. A place beyond the store's limits raises TWorkbookError.
  void SetNumber(int col, int row, double value, int format = -1);
  void SetText(int col, int row, std::u16string_view text, int format = -1);
  void SetBoolean(int col, int row, bool value, int format = -1);
  void SetError(int col, int row, uint8_t error, int format = -1);
  void SetBlank(int col, int row, int format);
  // Removes every cell of a row, releasing the shared strings of its texts.
  void ClearRow(int row);

  // Text of a cell: text cells their text, numbers in the general form with
  // decimalSeparator, booleans "TRUE"/"FALSE", errors their error text, an
  // empty place an empty text.
  std::u16string GetAsText(int col, int row, char16_t decimalSeparator = u'.') const;

  TXLSCellMMU& Cells() { return FCells; }
  const TXLSCellMMU& Cells() const { return FCells; }

  // Recomputes the stored dimension from the cells that are not blank and
  // returns it. LastRow/LastCol give the stored dimension.
  const TXLSDimension& CalculateDimension();
  // Recomputes it from the stored rows, blank cells included, as the writers
  // do before writing; bounds beyond column 16384 or row 1048576 give 0 in all
  // four values.
  const TXLSDimension& CalculateDimensionForWrite();
  const TXLSDimension& Dimension() const { return FDimension; }
  int LastRow() const { return FDimension.LastRow; }
  int LastCol() const { return FDimension.LastCol; }

  // Sheet settings.
  TSheetState State = TSheetState::Visible;
  TXLSPageMargins PageMargins;
  double DefaultRowHeight = 0;  // points; 0 for sheets the program creates
  int BaseColWidth = 8;
  double DefaultColWidth = 0;  // 0: not set
  std::vector<TXLSColumnInfo> Columns;
  // Rows kept in view at the top of the window (a frozen pane below them); 0: none.
  int FrozenRows = 0;
  // Range of the sheet's autofilter; empty (IsEmpty) for none.
  TXLSDimension AutoFilter;
  // xls records of a sheet read from a file; null for sheets the program creates.
  std::unique_ptr<TBiffSheetState> BiffSheet;
  // The package part of a sheet read from an xlsx file; null otherwise.
  std::unique_ptr<TPackageSheetState> PackageSheet;

  // The first row a cell setter stored into since the sheet was read (or
  // created), -1 when none: the writers keep the rows above it as the file
  // had them. Readers call ForgetChanges once the sheet is filled.
  int FirstChangedRow() const { return FFirstChangedRow; }
  void ForgetChanges() { FFirstChangedRow = -1; }

 private:
  friend class TXLSWorkbook;
  void Store(int col, int row, const TEncodedCell& cell);
  void NoteChange(int row) {
    if (FFirstChangedRow < 0 || row < FFirstChangedRow) FFirstChangedRow = row;
  }

  TXLSWorkbook& FOwner;
  std::u16string FName;
  int FIndex = 0;
  TXLSCellMMU FCells;
  TXLSDimension FDimension;
  int FFirstChangedRow = -1;
};

}  // namespace workbook
