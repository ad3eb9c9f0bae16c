#pragma once
// The part list of the xlsx package. Parts are registered (content-type
// overrides and relationships, which fixes the relationship ids) in the order
// core properties, workbook, extended properties, styles, worksheets, shared
// strings, theme, and stored in the ZIP container in the order
//   docProps/core.xml, docProps/app.xml, xl/styles.xml,
//   xl/worksheets/sheet1.xml .. sheetN.xml, xl/sharedStrings.xml (only when
//   the shared-string table has entries), xl/workbook.xml,
//   xl/theme/theme1.xml, [Content_Types].xml, _rels/.rels,
//   xl/_rels/workbook.xml.rels.
// TXLSWriteXLSX (xlsx_writer.h) drives it.
#include <string>
#include <vector>

#include "workbook/model/xls_workbook.h"
#include "workbook/xlsx/opc_package.h"

namespace workbook {

class TXlsxSheetSpool;
class TZipWriter;

struct TXlsxPackagePlan {
  TOpcPackage Package;
  std::vector<std::string> SheetParts;          // part names in sheet order
  std::vector<std::string> SheetRelationships;  // their ids in the workbook part
  bool HasSharedStrings = false;
};

// Registers the parts and relationships of workbook.
TXlsxPackagePlan PlanPackage(const TXLSWorkbook& workbook);
// Writes every part of the plan into zip, in package order; the rows of a
// sheet the spool holds come from the spool.
void WritePackageParts(TZipWriter& zip, const TXLSWorkbook& workbook, const TXlsxPackagePlan& plan,
                       const TXlsxSheetSpool* spool = nullptr);

}  // namespace workbook
