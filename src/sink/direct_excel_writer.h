#pragma once
// TDirectExcelWriter: the workbook row sink over the in-memory workbook
// (workbook::TXLSWorkbook). BeforeWork creates the workbook (reading the target
// file when it exists, so its other sheets survive), every row is stored in
// memory, and AfterWork writes the whole workbook to the target file through a
// temporary file renamed into place, then releases it. The sink owns the
// workbook from BeforeWork to AfterWork.
//
// Cells: with source field types known, a value of a numeric column is stored
// as a number when its text converts under the user's regional format and is
// left empty otherwise; every other value is stored as text, an empty text as
// an empty text cell. The header row (the output column names) is text.
// A text longer than a cell holds (32,767 characters) is cut; AfterWork logs
// one warning line per sheet with how many were.
//
// New sheets go after the existing ones; a sheet replaced under the same name
// keeps its position.
#include <QStringList>
#include <memory>
#include <vector>

#include "sink/excel_writer.h"
#include "sink/locale_number_parser.h"

namespace workbook {
class TXLSWorkbook;
class TXLSWorksheet;
}  // namespace workbook

class TDirectExcelWriter : public TExcelWriter {
 public:
  TDirectExcelWriter();
  ~TDirectExcelWriter() override;

  void InitBySourceTableStruct(const TTableStruct& tableStruct) override;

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
  void WriteCell(int column, const QString& text) override;
  void EndRow() override {}
  void OpenWorkbook() override;
  void CloseWorkbook() override;
  int SheetCount() override;
  bool HasSheet(const QString& name) override;

  void RefreshSheetNames();
  void WriteHeader();

 private:
  int IndexOfSheetName(const QString& name) const;
  // Per source column whether its values become numbers.
  void RefreshNumericColumns();
  void CountCutText();

  std::unique_ptr<workbook::TXLSWorkbook> FWorkbook;
  QStringList FSheetNames;
  int FSheetIndex = 0;
  workbook::TXLSWorksheet* FSheet = nullptr;
  // Position of the sheet DeleteSheetIfExists removed, where AddSheet puts its
  // successor; -1 when none was removed.
  int FReplacedPosition = -1;
  std::vector<bool> FNumericColumns;
  // Texts cut to the longest a cell holds, per sheet name, in order of the
  // first cut.
  QList<std::pair<QString, int>> FCutTexts;
  TLocaleNumberParser FNumberParser;
};
