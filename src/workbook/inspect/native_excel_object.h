#pragma once
// TNativeExcelObject: the workbook inspector over our own workbook model. It
// owns one TXLSWorkbook, reused for every file it opens (ReadFile resets it),
// and answers the inspector's questions from that workbook's sheets. Sheet
// positions of the operations are positions in the workbook's sheet list.
//
// Number texts use the decimal and group separators given at construction;
// Qt callers pass those of the user's regional settings (QLocale::system()).
#include <string>

#include "workbook/inspect/excel_object.h"
#include "workbook/model/xls_workbook.h"

namespace workbook {

class TNativeExcelObject : public TExcelObject {
 public:
  explicit TNativeExcelObject(char16_t decimalSeparator = u'.', char16_t groupSeparator = u',');

  const TXLSWorkbook& Workbook() const { return FWorkbook; }

  void ReadWorkbook() override;
  bool IsEmptySheet(int position) override;
  void LoadSheetNames() override;
  int GetRowCount(int position) override;
  TStringList GetHeaderNames(int position) override;
  void SetCurrentSheet(int position) override;
  TExcelCellValue GetCellValue(int row, int column) override;
  std::u16string GetCellText(int row, int column) override;
  std::u16string GetCellFormattedText(int row, int column) override;

 private:
  // Format code of a cell's format index, "General" when it has none.
  std::string NumberFormatOf(int format) const;

  TXLSWorkbook FWorkbook;
  char16_t FDecimalSeparator;
  char16_t FGroupSeparator;
};

}  // namespace workbook
