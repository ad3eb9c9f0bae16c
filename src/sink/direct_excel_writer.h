#pragma once
// TDirectExcelWriter: the workbook row sink over the in-memory workbook
// (workbook::TXLSWorkbook). BeforeWork creates the workbook (reading the target
// file when it exists, so its other sheets survive; a file that could not be
// written back without loss stops it with TWorkbookError before anything is
// stored), every row is stored in memory, and AfterWork writes the workbook to
// the target file through a temporary file renamed into place, then releases
// it: an existing file keeps, as it stored them, the parts and records the run
// did not write (workbook_file.h). The sink owns the workbook from BeforeWork
// to AfterWork.
//
// Cells: with source field types known, a value of a numeric column is stored
// as a number when its text converts under the user's regional format, exactly
// as the double it reads as (number_fidelity.h tells the fates of the others:
// a number a double cannot carry, an infinity, a text that is no number are
// kept as text cells; a whole number beyond a double's digits is rounded to
// the nearest double or, with LongNumbersAsText, kept as text); every other
// value is stored as text, an empty text as an empty text cell (but in a
// number column, where it leaves the cell empty). A value the
// source marks as a number (TValueClass::Number) is a number cell whatever its
// column's type, one it marks as a text stays text (a date column still reads
// it as a date with TypedCells). A NULL leaves a numeric column's cell empty
// and gives an empty text cell elsewhere; with TypedCells it leaves every cell
// empty. The header row (the output column names) is text.
// A text longer than a cell holds (32,767 characters) is cut.
//
// Data notes (TakeDataNotes), per item, of the rows written (a rejected row
// leaves no cell and no note): how many texts were cut, numbers kept
// as text, numbers rounded to the nearest double, texts in number columns and
// infinities or NaNs written as text, and the sheet name when the sheet name
// rules changed it, as one line:
//   Data notes: 3 texts cut to 32,767 characters; 2 numbers kept as text;
//   sheet name "a/b" written as "a_b"
//
// When the row count is known up front, the shared-string table is sized for
// the text cells to come so that it does not regrow on the way.
//
// Into a new xlsx file the rows are not kept as cells: every 256 rows, and
// when another sheet is selected, the rows stored so far become sheet XML
// (workbook/xlsx/sheet_spool.h), deflated into a temporary file beside the
// target once a sheet's XML passes a few megabytes, so memory holds the
// distinct texts, not the cells. Into a new xls file likewise, as BIFF records
// (workbook/xls/sheet_spool.h). An existing file keeps every cell in memory
// until AfterWork.
//
// New sheets go after the existing ones; a sheet replaced under the same name
// keeps its position.
//
// Presentation (SetPresentation), for the sheets this run adds (the first one
// and its continuation sheets alike); a sheet the rows are appended to keeps
// its own look (an autofilter it has grows over the new rows), and so do the
// workbook's other sheets:
// - TypedCells: with field types, a value of a date, time or date-time column
//   (including time stamps) that parses (typed_cell_text.h) is a number with
//   the format "yyyy-mm-dd", "hh:mm:ss" or "yyyy-mm-dd hh:mm:ss" (".0" to
//   ".000" added for values with fractions of a second); a value of a boolean
//   column is a boolean cell. A value that does not parse stays text.
// - HeaderStyle: the header cells bold, with a light grey fill and a thin
//   bottom border.
// - FreezeHeader: the header row frozen. AutoFilter: an autofilter over the
//   header and the rows below it, as many columns as the header has.
// - ColumnWidths: every column as wide as its longest text in characters (the
//   header's plus 2 for the filter button with AutoFilter), among the header
//   and the first 1,000 rows of the run, at most 60; measured while the rows
//   are stored, so no second pass. A typed cell counts its format's length.
// - LongNumbersAsText: a value of a numeric column that is an integer of more
//   than 15 digits is stored as text (counted in the data notes).
#include <QStringList>
#include <memory>
#include <vector>

#include "sink/excel_writer.h"
#include "sink/locale_number_parser.h"
#include "sink/number_fidelity.h"
#include "sink/typed_cell_text.h"

namespace workbook {
class TXLSWorkbook;
class TXLSWorksheet;
class TXlsxSheetSpool;
class TXlsSheetSpool;
}  // namespace workbook

class TDirectExcelWriter : public TExcelWriter {
 public:
  TDirectExcelWriter();
  ~TDirectExcelWriter() override;

  void InitBySourceTableStruct(const TTableStruct& tableStruct) override;
  QString TakeDataNotes() override;
  // Sizes the shared-string table for the text cells of count rows.
  void ExpectRecords(int count) override;
  void PrepareRecord(const QString* texts, const TValueClass* classes, int count) override;

  // The workbook between BeforeWork and AfterWork; null otherwise.
  workbook::TXLSWorkbook* Workbook() const { return FWorkbook.get(); }
  const QStringList& GetSheetNames() const { return FSheetNames; }
  int GetSheetIndex() const { return FSheetIndex; }

 protected:
  void ContinueExistingSheet() override;
  void DeleteSheetIfExists() override;
  void AddSheet() override;
  void ClearSheets() override;
  void SelectSheet() override;
  void WriteCell(int column, const QString& text, TValueClass valueClass) override;
  void EndRow() override;
  void DiscardRow() override;
  void OpenWorkbook() override;
  void CloseWorkbook() override;
  int SheetCount() override;
  bool HasSheet(const QString& name) override;

  void RefreshSheetNames();
  void WriteHeader();

 private:
  enum class TColumnKind : uint8_t { Text, Number, Date, Time, DateTime, Boolean };

  int IndexOfSheetName(const QString& name) const;
  // Per source column what its values become.
  void RefreshColumnKinds();
  // Stores a value of a number column (or one the source marks as a number).
  void WriteNumberCell(int column, const QString& text);
  void WriteTextCell(int column, const QString& text);
  bool WriteTypedCell(int column, const QString& text, TColumnKind kind);
  // The cell format of a date, time or date-time kind with so many fraction digits.
  int DateTimeFormat(TColumnKind kind, int fractionDigits);
  void Measure(int column, int characters);
  // Hands the stored rows of the current sheet to the spool, when spooling.
  void SpoolRows();
  // The last row holding a cell, among the stored and the spooled ones.
  int LastRowOf(workbook::TXLSWorksheet& sheet) const;
  // Pane, filter and widths of the sheets this run added, before the write.
  void PresentSheets(workbook::TXLSWorkbook& book);

  std::unique_ptr<workbook::TXLSWorkbook> FWorkbook;
  std::unique_ptr<workbook::TXlsxSheetSpool> FSpool;
  std::unique_ptr<workbook::TXlsSheetSpool> FXlsSpool;
  QStringList FSheetNames;
  int FSheetIndex = 0;
  workbook::TXLSWorksheet* FSheet = nullptr;
  // Position of the sheet DeleteSheetIfExists removed, where AddSheet puts its
  // successor; -1 when none was removed.
  int FReplacedPosition = -1;
  std::vector<TColumnKind> FColumnKinds;
  // Cell formats of this workbook, -1 until first asked for.
  int FHeaderFormat = -1;
  int FDateTimeFormats[3][4] = {{-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}};
  // Sheets this run added, and sheets it appended rows to, by name.
  QStringList FPresentedSheets;
  QStringList FAppendedSheets;
  // Longest text per output column so far, and the data rows measured.
  std::vector<int> FWidths;
  int FMeasuredRows = 0;
  // What the data notes count: of the rows written since they were last
  // taken, and of the row being set, added to them when it is written.
  struct TNoteCounts {
    qint64 CutTexts = 0;
    qint64 NumbersAsText = 0;
    qint64 RoundedNumbers = 0;
    qint64 TextsInNumberColumns = 0;
    qint64 NonFinite = 0;
  };
  TNoteCounts FNotes;
  TNoteCounts FRowNotes;
  TLocaleNumberParser FNumberParser;
};
