#pragma once
// The in-memory workbook (TXLSWorkbook): sheet list, shared-string table,
// style sheet, workbook settings, document properties and warning collector.
// It knows no file format: reading and writing a file and switching to the
// empty xls workbook are in workbook_file.h, above every format. Version decides
// the format WriteWorkbookFile produces: while BIFF state is attached the
// workbook is an xls workbook (xvExcel97), otherwise an xlsx workbook (xvExcel2007).
//
// The caller that creates a workbook owns it; the workbook owns its sheets,
// its tables and its BIFF state. Not thread-safe.
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/model/biff_state.h"
#include "workbook/model/warning_collector.h"
#include "workbook/model/xc12_data_sst.h"
#include "workbook/model/xc12_data_style_sheet.h"
#include "workbook/model/xls_worksheet.h"

namespace workbook {

enum TExcelVersion { xvExcel97, xvExcel2007 };

// The one workbook view; position and size in twips.
struct TXLSWorkbookView {
  int XWindow = 360;
  int YWindow = 135;
  int WindowWidth = 27795;
  int WindowHeight = 12840;
  int ActiveTab = 0;
  int FirstSheet = 0;
  int TabRatio = 600;
};

struct TXLSWorkbookSettings {
  // fileVersion
  std::string AppName = "xl";
  std::string LastEdited = "4";
  std::string LowestEdited = "4";
  std::string RupBuild = "5246";
  // workbookPr
  int DefaultThemeVersion = 124226;
  bool Date1904 = false;
  std::vector<TXLSWorkbookView> Views{TXLSWorkbookView{}};
  // calcPr
  int CalcId = 125725;
};

// Core document properties; 0 means "not set".
struct TXLSDocumentProperties {
  std::time_t Created = 0;
  std::time_t Modified = 0;
  std::string Creator;
  std::string LastModifiedBy;
};

class TXLSWorkbook {
 public:
  // One empty sheet "Sheet1", no BIFF state (version xvExcel2007), streaming off.
  TXLSWorkbook();
  ~TXLSWorkbook();
  TXLSWorkbook(const TXLSWorkbook&) = delete;
  TXLSWorkbook& operator=(const TXLSWorkbook&) = delete;

  // Path (UTF-8) that ReadWorkbookFile reads and WriteWorkbookFile writes.
  const std::string& Filename() const { return FFilename; }
  void SetFilename(std::string filename) { FFilename = std::move(filename); }

  TExcelVersion Version() const { return FBiff ? xvExcel97 : xvExcel2007; }
  // The model's half of a version change (SetWorkbookVersion in
  // workbook_file.h does the whole). xvExcel2007: drops the BIFF state.
  // xvExcel97: records warning 6003 when the workbook holds more than one sheet
  // or a sheet with data, then resets the workbook to one empty sheet "Sheet1"
  // whose shared strings are kept unescaped, and returns true: the caller then
  // attaches the state of the built-in empty xls workbook. The current value:
  // nothing, false.
  bool ResetForVersion(TExcelVersion version);

  // Streaming modes; the program keeps both off and the store ignores them.
  bool DirectRead = false;
  bool DirectWrite = false;

  TWarningCollector& Errors() { return FErrors; }
  const TWarningCollector& Errors() const { return FErrors; }

  int SheetCount() const { return static_cast<int>(FSheets.size()); }
  // Index outside the list: TWorkbookError("List index out of bounds (%d)").
  TXLSWorksheet& Sheet(int index);
  const TXLSWorksheet& Sheet(int index) const;
  // First sheet whose name equals name ignoring ASCII letter case, or nullptr.
  TXLSWorksheet* SheetByName(std::u16string_view name);
  // Creates count sheets at index, index+1, ... with generated names; an index
  // beyond the end appends. Nothing for count < 1 or index < 0.
  void InsertSheets(int index, int count);
  // Removes count sheets from index on; nothing for an index outside the list.
  void DeleteSheets(int index, int count);
  // Next free generated name: "Sheet" + number, starting at the sheet count.
  std::u16string GenerateSheetName() const;

  TXc12DataSST& SST() { return *FSST; }
  const TXc12DataSST& SST() const { return *FSST; }
  TXc12DataStyleSheet& StyleSheet() { return FStyleSheet; }
  const TXc12DataStyleSheet& StyleSheet() const { return FStyleSheet; }
  TXLSWorkbookSettings& Settings() { return FSettings; }
  const TXLSWorkbookSettings& Settings() const { return FSettings; }
  TXLSDocumentProperties& Properties() { return FProperties; }
  const TXLSDocumentProperties& Properties() const { return FProperties; }

  // BIFF state, present exactly while the version is xvExcel97. Attaching one
  // (the xls reader does) turns the workbook into an xls workbook.
  TBiffState* BiffState() const { return FBiff.get(); }
  void SetBiffState(std::unique_ptr<TBiffState> state);

  // The xlsx package the workbook was read from, null for a workbook built in
  // memory. While it is attached, writing the workbook as xlsx rewrites only
  // the parts that must change and copies the others.
  TPackageState* PackageState() const { return FPackage.get(); }
  void SetPackageState(std::unique_ptr<TPackageState> state) { FPackage = std::move(state); }

  // Empties the workbook for a reader: no sheets, empty string table, default
  // styles and settings, BIFF and package state dropped, warnings kept.
  void Clear();
  // Appends a sheet with the given name (cut to 31 characters, not checked for
  // uniqueness), as readers build the sheet list from a file.
  TXLSWorksheet& AddSheet(std::u16string_view name);

  // Before a write (WriteWorkbookFile): calculates every sheet's dimension.
  void CalculateDimensionsForWrite();

  // Bytes held by the cell stores and the shared-string table.
  size_t MemoryBytes() const;

 private:
  void Reindex();
  void ResetToEmpty();

  std::string FFilename;
  TWarningCollector FErrors;
  std::vector<std::unique_ptr<TXLSWorksheet>> FSheets;
  std::unique_ptr<TXc12DataSST> FSST;
  TXc12DataStyleSheet FStyleSheet;
  TXLSWorkbookSettings FSettings;
  TXLSDocumentProperties FProperties;
  std::unique_ptr<TBiffState> FBiff;
  std::unique_ptr<TPackageState> FPackage;
};

}  // namespace workbook
