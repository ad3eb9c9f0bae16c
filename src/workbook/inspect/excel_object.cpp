#include "workbook/inspect/excel_object.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "workbook/base/workbook_error.h"

namespace workbook {

TExcelObject::TExcelObject() = default;
TExcelObject::~TExcelObject() = default;

void TExcelObject::OpenFile(const std::string& path) {
  FRowCounts.clear();
  FHeaders.clear();
  FSheetList.clear();
  // The total belongs to the former file as much as the list does.
  FTotalRowCount = 0;
  FWorkbookFile = path;
  ReadWorkbook();
  Analyze();
}

void TExcelObject::AfterLoadSheetNames() {}

void TExcelObject::Analyze() {
  LoadSheetNames();
  AfterLoadSheetNames();
  const int count = static_cast<int>(FSheetList.size());
  for (int i = 0; i < count; ++i) FRowCounts[FSheetList[i]] = GetRowCount(i);
  for (int i = 0; i < count; ++i) FHeaders[FSheetList[i]] = GetHeaderNames(i);
  // Empty sheets leave the list only; their entries in the maps stay.
  for (int i = count - 1; i >= 0; --i)
    if (IsEmptySheet(i)) FSheetList.erase(FSheetList.begin() + i);
  // Many full sheets of an xlsx file could overflow an int: the total stops at its maximum.
  int64_t total = 0;
  for (const auto& name : FSheetList) total += FRowCounts[name];
  FTotalRowCount = static_cast<int>(std::min<int64_t>(total, std::numeric_limits<int>::max()));
}

const std::u16string& TExcelObject::SheetNameAt(int position) const {
  if (position < 0 || position >= static_cast<int>(FSheetList.size()))
    throw TWorkbookError("List index out of bounds (" + std::to_string(position) + ")");
  return FSheetList[position];
}

}  // namespace workbook
