#pragma once
// The xlsx reader: fills a workbook from an xlsx package (ECMA-376,
// transitional or Strict) in a ZIP container.
//
// The workbook is emptied first and is an xlsx workbook (xvExcel2007)
// afterwards. The package's officeDocument relationship leads to the
// workbook part, whose content type must be a SpreadsheetML workbook ("The
// file is not an Excel workbook" otherwise, so that no other kind of document
// is taken for an empty workbook and overwritten); its relationships lead to
// the styles, the shared strings and the sheets. Worksheets become the
// workbook's sheets in tab order with their names and states; chart sheets,
// dialog sheets and macro sheets have no place in the model and are left out.
// A worksheet whose part is missing raises "Can not find worksheet in OPC".
// Without any worksheet the workbook gets one empty sheet "Sheet1".
//
// Every failure raises TWorkbookError: ZIP errors ("File is not a valid ZIP
// file", "Can not find file <name> in ZIP", ...), malformed XML (naming the
// part), and the messages above.
#include <cstdint>
#include <span>
#include <string>

namespace workbook {

class TXLSWorkbook;

void ReadXlsxFile(TXLSWorkbook& workbook, const std::string& path);
// The same for a package held in memory (the fuzz targets' entry).
void ReadXlsxBytes(TXLSWorkbook& workbook, std::span<const uint8_t> bytes);

}  // namespace workbook
