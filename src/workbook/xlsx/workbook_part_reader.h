#pragma once
// Reads the workbook part (xl/workbook.xml) of an xlsx package: the sheet
// list in tab order with names, states and relationship ids, the date system
// and the workbook view. The reader turns the sheet list into worksheets.
#include <string>
#include <vector>

#include "workbook/model/xls_workbook.h"

namespace workbook {

class TZipReader;
struct TZipEntry;

struct TWorkbookPartSheet {
  std::u16string Name;
  TSheetState State = TSheetState::Visible;
  std::string RelationshipId;
};

struct TWorkbookPartContent {
  std::vector<TWorkbookPartSheet> Sheets;
  bool Date1904 = false;
  bool HasView = false;
  TXLSWorkbookView View;
};

// A part whose root is not a SpreadsheetML workbook raises
// TWorkbookError("The file is not an Excel workbook").
TWorkbookPartContent ReadWorkbookPart(const TZipReader& zip, const TZipEntry& entry);

}  // namespace workbook
