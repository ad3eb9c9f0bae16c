/*
 * Keeps the sheets as owned pointers in a vector and renumbers every sheet's FIndex through
 * Reindex after each insert, delete, append or reset, so a sheet's Index() matches its list
 * position. Text cells hold indexes into the shared-string table, so deleting sheets first
 * releases the string of each text cell they hold. Whether the table escapes added strings follows
 * the BIFF state: on while none is attached, off for an xls workbook. Clear empties everything but
 * the warnings, and ResetToEmpty adds one sheet "Sheet1" on top of it.
 */
#include "workbook/model/xls_workbook.h"

#include <string>

#include "workbook/base/text_util.h"
#include "workbook/base/workbook_error.h"

namespace workbook {
// FSST is created in the initializer list because ResetToEmpty, through Clear, already calls into
// it.
TXLSWorkbook::TXLSWorkbook() : FSST(std::make_unique<TXc12DataSST>()) {
  ResetToEmpty();
}

TXLSWorkbook::~TXLSWorkbook() = default;

void TXLSWorkbook::ResetToEmpty() {
  Clear();
  FSheets.push_back(std::make_unique<TXLSWorksheet>(*this, u"Sheet1"));
  Reindex();
}

void TXLSWorkbook::Clear() {
  FSheets.clear();
  FSST->Clear();
  FSST->SetEscapeOnAdd(true);
  FStyleSheet.SetDefaults();
  FSettings = TXLSWorkbookSettings{};
  FProperties = TXLSDocumentProperties{};
  FBiff.reset();
  FPackage.reset();
}

bool TXLSWorkbook::ResetForVersion(TExcelVersion version) {
  if (version == Version()) return false;
  // Sheets and cells stay; only the BIFF and package state go, and strings added from now on are
  // escaped.
  if (version == xvExcel2007) {
    FBiff.reset();
    FPackage.reset();
    FSST->SetEscapeOnAdd(true);
    return false;
  }
  // Two empty sheets still warn; a single sheet with an empty store does not.
  if (SheetCount() > 1 || (SheetCount() == 1 && !FSheets[0]->Cells().IsEmpty()))
    FErrors.Add(xwVersionClearsData, "Changing the version to Excel 97 clears the workbook");
  ResetToEmpty();
  // This must follow ResetToEmpty, whose Clear turns escaping back on; the BIFF state itself is
  // attached later by the caller.
  FSST->SetEscapeOnAdd(false);
  return true;
}

void TXLSWorkbook::SetBiffState(std::unique_ptr<TBiffState> state) {
  FBiff = std::move(state);
  // Passing a null state turns escaping back on.
  FSST->SetEscapeOnAdd(!FBiff);
}

TXLSWorksheet& TXLSWorkbook::Sheet(int index) {
  if (index < 0 || index >= SheetCount())
    throw TWorkbookError("List index out of bounds (" + std::to_string(index) + ")");
  return *FSheets[index];
}

const TXLSWorksheet& TXLSWorkbook::Sheet(int index) const {
  return const_cast<TXLSWorkbook*>(this)->Sheet(index);
}

TXLSWorksheet* TXLSWorkbook::SheetByName(std::u16string_view name) {
  for (auto& sheet : FSheets)
    if (SameTextIgnoreCase(sheet->Name(), name)) return sheet.get();
  return nullptr;
}

std::u16string TXLSWorkbook::GenerateSheetName() const {
  const int count = SheetCount();
  // Tries count, count+1, ... up to 1001 numbers; with sheets "Sheet1".."Sheet3" it tries
  // "Sheet3", which is taken, then returns "Sheet4".
  for (int attempt = 0; attempt < 1001; ++attempt) {
    const std::string digits = std::to_string(count + attempt);
    std::u16string name = u"Sheet" + std::u16string(digits.begin(), digits.end());
    if (!const_cast<TXLSWorkbook*>(this)->SheetByName(name)) return name;
  }
  throw TWorkbookError("Can not create unique worksheet name");
}

void TXLSWorkbook::InsertSheets(int index, int count) {
  if (count < 1 || index < 0) return;
  if (index > SheetCount()) index = SheetCount();
  for (int i = 0; i < count; ++i) {
    // Each name is generated after the previous insert, so the count has grown: inserting 2 at 0
    // before "Sheet1" gives "Sheet2", "Sheet3", "Sheet1".
    auto sheet = std::make_unique<TXLSWorksheet>(*this, GenerateSheetName());
    FSheets.insert(FSheets.begin() + index + i, std::move(sheet));
  }
  Reindex();
}

void TXLSWorkbook::DeleteSheets(int index, int count) {
  if (index < 0 || index >= SheetCount() || count < 1) return;
  // Clamps the range: index 2 and count 10 on 4 sheets remove sheets 2 and 3.
  const int end = std::min(SheetCount(), index + count);
  for (int i = index; i < end; ++i) {
    // The sheet's texts no longer refer to their shared strings.
    FSheets[i]->Cells().ForEachRow([&](const TRowView& row) {
      TRowReader reader = row.Cells();
      TCell cell;
      while (reader.Next(cell))
        if (cell.Kind() == TCellKind::Text) FSST->Release(cell.SSTIndex());
    });
  }
  FSheets.erase(FSheets.begin() + index, FSheets.begin() + end);
  Reindex();
}

TXLSWorksheet& TXLSWorkbook::AddSheet(std::u16string_view name) {
  // Unlike SetName, the name is not checked against the other sheets.
  FSheets.push_back(std::make_unique<TXLSWorksheet>(
      *this, std::u16string(name.substr(0, CutLength(name, TXLSWorksheet::kMaxNameLength)))));
  Reindex();
  return *FSheets.back();
}

void TXLSWorkbook::Reindex() {
  for (size_t i = 0; i < FSheets.size(); ++i) FSheets[i]->FIndex = static_cast<int>(i);
}

void TXLSWorkbook::CalculateDimensionsForWrite() {
  for (auto& sheet : FSheets) sheet->CalculateDimensionForWrite();
}

size_t TXLSWorkbook::MemoryBytes() const {
  size_t bytes = FSST->MemoryBytes();
  // The style sheet, settings and properties are not counted.
  for (const auto& sheet : FSheets) bytes += sheet->Cells().MemoryBytes();
  return bytes;
}

}  // namespace workbook
