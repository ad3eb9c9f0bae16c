#pragma once
// Parts of a kept xlsx package changed in place, each kept to the byte except
// for what must follow the export (the package writer, package_update.h,
// decides which): a sheet that received rows, the styles part, the document
// properties, a pivot cache definition. Each takes the part's text and its
// name (for error messages); malformed XML raises TWorkbookError.
#include <ctime>
#include <set>
#include <string>
#include <vector>

namespace workbook {

class TXc12DataSST;
class TXc12DataStyleSheet;
class TXLSWorksheet;

// The sheet's former text with its rows from sheet.FirstChangedRow() on
// replaced by the model's (texts inline), its dimension and autofilter range
// following them.
std::string AppendedSheetText(const std::string& text, const std::string& part,
                              const TXLSWorksheet& sheet, const TXc12DataSST& sst);
// The model's entries beyond the part's own appended to each style list, with
// their counts; false (text unchanged) when the model added none.
bool PatchStyles(std::string& text, const std::string& part, const TXc12DataStyleSheet& styles);
// dcterms:modified set to time; false when the part has none.
bool PatchCore(std::string& text, const std::string& part, std::time_t time);
// The added sheet names among the worksheet titles; sheetNames are the
// package's sheet names as written (escaped); false when nothing changed.
bool PatchApp(std::string& text, const std::string& part, const std::set<std::string>& sheetNames,
              const std::vector<std::string>& added);
// refreshOnLoad set on a pivot cache whose source is one of writtenSheets
// (lower-case names) or given by a name or table; false otherwise.
bool PatchPivotCache(std::string& text, const std::string& part,
                     const std::set<std::string>& writtenSheets);

}  // namespace workbook
