/*
 * Chooses the reader by extension and leading bytes, and the writer by the attached BIFF state and
 * the kind of spool. After either read, every sheet's changed-row mark is cleared, so what the
 * reader stored counts as the file's own. Each write computes the sheet dimensions first, and an
 * xlsx write also stamps the document times.
 */
#include "workbook/workbook_file.h"

#include <cctype>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "workbook/base/workbook_error.h"
#include "workbook/model/xls_workbook.h"
#include "workbook/xls/biff5.h"
#include "workbook/xls/biff_reader.h"
#include "workbook/xls/empty_workbook.h"
#include "workbook/xls/xls_writer.h"
#include "workbook/xlsx/package_source.h"
#include "workbook/xlsx/xlsx_reader.h"
#include "workbook/xlsx/xlsx_writer.h"

namespace workbook {
namespace {

// 2000-12-31 23:59:59 UTC: a creation time not later than the year 2000 is
// taken for one that was never set.
constexpr std::time_t kEndOf2000 = 978307199;

// What a reader stored is the file's; changes count from here on.
void ForgetChanges(TXLSWorkbook& book) {
  for (int i = 0; i < book.SheetCount(); ++i) book.Sheet(i).ForgetChanges();
}

}  // namespace

void ReadWorkbookFile(TXLSWorkbook& book) {
  const std::string& filename = book.Filename();
  std::string extension = std::filesystem::path(filename).extension().string();
  // Lower-cases ASCII letters so ".XLS" matches.
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (extension != ".xls" && extension != ".xlm") {
    // A file that cannot be opened or is shorter than 4 bytes fails the read and goes to the BIFF
    // reader.
    char magic[4] = {};
    std::ifstream in(filename, std::ios::binary);
    if (in.read(magic, 4) && std::memcmp(magic, "PK\x03\x04", 4) == 0) {
      // Closed before the xlsx reader opens the file by name.
      in.close();
      ReadXlsxFile(book, filename);
      ForgetChanges(book);
      return;
    }
  }
  ReadBiffFile(book, filename);
  ForgetChanges(book);
}

void CheckWorkbookWritable(const TXLSWorkbook& book) {
  std::string reason;
  if (const TXlsxPackageSource* source = PackageSourceOf(book)) reason = source->Blocker;
  // When both apply, the older-format reason replaces the package's blocker.
  if (const TBIFF5* biff = BiffOf(book); biff && biff->ReadFromOlderFormat)
    reason =
        "the workbook is in the Excel 5.0/95 format or an older one, which this program can "
        "read but not write back without losing its formulas and formats";
  if (!reason.empty())
    throw TWorkbookError("Can not write into \"" + book.Filename() + "\": " + reason);
}

void WriteWorkbookFile(TXLSWorkbook& book, const TXlsxSheetSpool* spool) {
  book.CalculateDimensionsForWrite();
  if (book.BiffState()) {
    // An xlsx spool cannot feed the xls writer.
    if (spool) throw TWorkbookError("Spooled sheets in an xls workbook");
    TXLSWriteXLS(book).WriteFile(book.Filename());
    return;
  }
  const std::time_t now = std::time(nullptr);
  TXLSDocumentProperties& properties = book.Properties();
  // Created 0 (never set) and any time up to the end of 2000 both become now.
  if (properties.Created <= kEndOf2000) properties.Created = now;
  properties.Modified = now;
  TXLSWriteXLSX(book, spool).WriteFile(book.Filename());
}

void WriteWorkbookFile(TXLSWorkbook& book, TXlsSheetSpool& spool) {
  book.CalculateDimensionsForWrite();
  if (!book.BiffState()) throw TWorkbookError("Spooled xls sheets in an xlsx workbook");
  TXLSWriteXLS(book, &spool).WriteFile(book.Filename());
}

void SetWorkbookVersion(TXLSWorkbook& book, TExcelVersion version) {
  // True only when switching to xvExcel97 from xlsx; the loaded empty xls workbook attaches the
  // BIFF state.
  if (book.ResetForVersion(version)) LoadEmptyXlsWorkbook(book);
}

}  // namespace workbook
