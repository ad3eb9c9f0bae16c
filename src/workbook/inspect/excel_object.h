#pragma once
// TExcelObject: base of the workbook inspectors. OpenFile reads a workbook
// file and derives from it the names of the sheets that hold data, the row
// count and the header texts (first row) of every sheet. The target page of
// the wizards uses it to list the sheets of an existing destination file.
//
// The inspector owns its list and maps; they describe the file last opened
// until the next OpenFile, which forgets everything of the former file. A
// failed read leaves them empty and its TWorkbookError reaches the caller.
// Sheet positions count from 0 within the sheet list; cell rows and columns
// of the cell accessors count from 1. Not thread-safe.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace workbook {

// A cell value as the cell accessors hand it out.
struct TExcelCellValue {
  enum class TKind { Empty, Number, Text, Boolean, Error };
  TKind Kind = TKind::Empty;
  double Number = 0;
  std::u16string Text;  // text cells; the error text ("#N/A", ...) of error cells
  bool Boolean = false;
  uint8_t Error = 0;  // the error code of error cells
};

class TExcelObject {
 public:
  using TStringList = std::vector<std::u16string>;

  TExcelObject();
  virtual ~TExcelObject();
  TExcelObject(const TExcelObject&) = delete;
  TExcelObject& operator=(const TExcelObject&) = delete;

  // Reads the file at path (UTF-8) and analyses it; see the header comment.
  void OpenFile(const std::string& path);

  const std::string& WorkbookFile() const { return FWorkbookFile; }
  // Names of the sheets that hold data, in sheet order.
  const TStringList& SheetList() const { return FSheetList; }
  // Sum of the row counts of the sheets in SheetList.
  int TotalRowCount() const { return FTotalRowCount; }
  // Row count and header texts of every sheet of the file, empty ones included.
  const std::map<std::u16string, int>& RowCounts() const { return FRowCounts; }
  const std::map<std::u16string, TStringList>& Headers() const { return FHeaders; }
  int CurrentSheet() const { return FCurrentSheet; }

  // Reads FWorkbookFile; any failure raises TWorkbookError
  // "Can not read file "<path>" as Excel file: <reason>".
  virtual void ReadWorkbook() = 0;
  // True when the sheet at that position of FSheetList has the row count 0.
  virtual bool IsEmptySheet(int position) = 0;
  // Appends the name of every sheet of the workbook read to FSheetList.
  virtual void LoadSheetNames() = 0;
  virtual void AfterLoadSheetNames();
  // Last used row + 1 of the sheet at that position, blank cells not counted;
  // 0 when the sheet holds no value.
  virtual int GetRowCount(int position) = 0;
  // Texts of row 0 from column 0 to the last used column of the sheet.
  virtual TStringList GetHeaderNames(int position) = 0;
  virtual void SetCurrentSheet(int position) = 0;
  virtual TExcelCellValue GetCellValue(int row, int column) = 0;
  virtual std::u16string GetCellText(int row, int column) = 0;
  // The text of the cell under the cell's number format.
  virtual std::u16string GetCellFormattedText(int row, int column) = 0;

 protected:
  // Name at a position of FSheetList; TWorkbookError for a position outside it.
  const std::u16string& SheetNameAt(int position) const;

  std::string FWorkbookFile;
  int FCurrentSheet = 0;
  TStringList FSheetList;
  int FTotalRowCount = 0;
  std::map<std::u16string, int> FRowCounts;
  std::map<std::u16string, TStringList> FHeaders;

 private:
  void Analyze();
};

}  // namespace workbook
