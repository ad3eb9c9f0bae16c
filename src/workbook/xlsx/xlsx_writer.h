#pragma once
// TXLSWriteXLSX: writes a workbook as an xlsx package (Office Open XML
// spreadsheet in a ZIP container). Exists only for one write; the workbook
// prepares itself (dimensions, time stamps) before it creates the writer.
#include <string>

namespace workbook {

class TXLSWorkbook;
class TXlsxSheetSpool;
class TZipWriter;

class TXLSWriteXLSX {
 public:
  // spool: rows of sheets written ahead (sheet_spool.h), for a new package only.
  explicit TXLSWriteXLSX(const TXLSWorkbook& workbook, const TXlsxSheetSpool* spool = nullptr)
      : FWorkbook(workbook), FSpool(spool) {}

  // Writes the package to path through a temporary file in the same folder
  // that replaces path only when complete.
  void WriteFile(const std::string& path);
  // Writes the parts of the package, in package order, into zip.
  void WritePackage(TZipWriter& zip);

 private:
  const TXLSWorkbook& FWorkbook;
  const TXlsxSheetSpool* FSpool;
};

}  // namespace workbook
