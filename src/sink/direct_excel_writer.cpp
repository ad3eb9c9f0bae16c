#include "sink/direct_excel_writer.h"

#include <QFile>
#include <string_view>

#include "base/exception.h"
#include "engine/io/field_type.h"
#include "logging/log_level.h"
#include "workbook/model/xls_workbook.h"
#include "workbook/model/xls_worksheet.h"
#include "workbook/workbook_file.h"

namespace {

std::u16string_view View(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())};
}

QString FromView(const std::u16string& text) {
  return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

}  // namespace

TDirectExcelWriter::TDirectExcelWriter() = default;

TDirectExcelWriter::~TDirectExcelWriter() = default;

void TDirectExcelWriter::InitBySourceTableStruct(const TTableStruct& tableStruct) {
  TExcelWriter::InitBySourceTableStruct(tableStruct);
  // Items of an append run bring their own structure after BeforeWork.
  if (FWorkbook) RefreshNumericColumns();
}

void TDirectExcelWriter::RefreshNumericColumns() {
  FHasFieldTypes = !FFieldTypes.isEmpty();
  FNumericColumns.assign(size_t(FSourceColumnNames.size()), false);
  if (!FHasFieldTypes) return;
  // By position: a result may hold one column name twice with two types.
  for (qsizetype i = 0; i < FSourceColumnNames.size() && i < FSourceFieldTypes.size(); ++i)
    FNumericColumns[size_t(i)] = IsNumericFieldType(FSourceFieldTypes.at(i));
}

void TDirectExcelWriter::OpenWorkbook() {
  FWorkbook = std::make_unique<workbook::TXLSWorkbook>();
  FWorkbook->DirectRead = false;
  FWorkbook->DirectWrite = false;
  FWorkbook->SetFilename(QFile::encodeName(FFileName).toStdString());
  SetWorkbookVersion(*FWorkbook,
                     IsXlsxFileName(FFileName) ? workbook::xvExcel2007 : workbook::xvExcel97);
  if (!FIsNewFile) ReadWorkbookFile(*FWorkbook);
  FSheet = nullptr;
  FReplacedPosition = -1;
  FCutTexts.clear();
  RefreshNumericColumns();
}

void TDirectExcelWriter::CloseWorkbook() {
  if (!FWorkbook) return;
  // Released even when writing fails: the target keeps its former content.
  std::unique_ptr<workbook::TXLSWorkbook> book = std::move(FWorkbook);
  FSheet = nullptr;
  for (const auto& [sheet, count] : FCutTexts)
    LogSinkLine(
        int(TLogLevel::Warn),
        QStringLiteral("%1 texts cut to 32,767 characters in sheet %2").arg(count).arg(sheet));
  FCutTexts.clear();
  WriteWorkbookFile(*book);
}

int TDirectExcelWriter::SheetCount() {
  return FWorkbook ? FWorkbook->SheetCount() : 0;
}

bool TDirectExcelWriter::HasSheet(const QString& name) {
  if (!FWorkbook) return false;
  RefreshSheetNames();
  return IndexOfSheetName(name) >= 0;
}

void TDirectExcelWriter::RefreshSheetNames() {
  FSheetNames.clear();
  for (int i = 0; i < FWorkbook->SheetCount(); ++i)
    FSheetNames.append(FromView(FWorkbook->Sheet(i).Name()));
}

int TDirectExcelWriter::IndexOfSheetName(const QString& name) const {
  for (qsizetype i = 0; i < FSheetNames.size(); ++i)
    if (FSheetNames.at(i).compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

void TDirectExcelWriter::ContinueExistingSheet() {
  RefreshSheetNames();
  const int index = IndexOfSheetName(FSheetName);
  if (index < 0) {
    AddSheet();
    return;
  }
  FRowIndex = FWorkbook->Sheet(index).CalculateDimension().LastRow + 1;
}

void TDirectExcelWriter::DeleteSheetIfExists() {
  RefreshSheetNames();
  const int index = IndexOfSheetName(FSheetName);
  if (index < 0) return;
  FSheet = nullptr;
  FWorkbook->DeleteSheets(index, 1);
  FReplacedPosition = index;
  RefreshSheetNames();
}

void TDirectExcelWriter::AddSheet() {
  RefreshSheetNames();
  const int count = FWorkbook->SheetCount();
  const int position =
      FReplacedPosition >= 0 && FReplacedPosition <= count ? FReplacedPosition : count;
  FReplacedPosition = -1;
  FWorkbook->InsertSheets(position, 1);
  FWorkbook->Sheet(position).SetName(View(FSheetName));
  RefreshSheetNames();
  FRowIndex = 0;
}

void TDirectExcelWriter::ClearSheets() {
  FSheet = nullptr;
  for (int i = FWorkbook->SheetCount() - 1; i >= 0; --i) FWorkbook->DeleteSheets(i, 1);
  FSheetNames.clear();
}

void TDirectExcelWriter::SelectSheet() {
  FSheetIndex = IndexOfSheetName(FSheetName);
  if (FSheetIndex < 0) throw Exception(QStringLiteral("Can not find sheet: ") + FSheetName);
  FSheet = &FWorkbook->Sheet(FSheetIndex);
  if (FRowIndex == 0) WriteHeader();
}

void TDirectExcelWriter::WriteHeader() {
  for (qsizetype i = 0; i < FColumnNames.size(); ++i)
    FSheet->SetText(int(i), 0, View(FColumnNames.at(i)));
  FRowIndex = 1;
}

void TDirectExcelWriter::WriteCell(int column, const QString& text) {
  if (FHasFieldTypes) {
    if (size_t(column) < FNumericColumns.size() && FNumericColumns[size_t(column)]) {
      double value = 0;
      if (FNumberParser.Parse(text, value)) FSheet->SetNumber(column, FRowIndex, value);
      return;
    }
  }
  if (size_t(text.size()) > workbook::TXLSWorksheet::kMaxTextLength) CountCutText();
  FSheet->SetText(column, FRowIndex, View(text));
}

void TDirectExcelWriter::CountCutText() {
  if (!FCutTexts.isEmpty() && FCutTexts.last().first == FSheetName) {
    ++FCutTexts.last().second;
    return;
  }
  for (auto& [sheet, count] : FCutTexts)
    if (sheet == FSheetName) {
      ++count;
      return;
    }
  FCutTexts.append({FSheetName, 1});
}
