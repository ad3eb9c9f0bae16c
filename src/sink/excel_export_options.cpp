#include "sink/excel_export_options.h"

#include <QFile>

#include "base/exception.h"
#include "base/ini_file.h"
#include "sink/direct_excel_writer.h"

namespace {

const QString kSheetName = QStringLiteral("SheetName");
const QString kSaveType = QStringLiteral("SaveType");
const QString kRecordLimit = QStringLiteral("RecordLimit");
const QString kReplaceExistFile = QStringLiteral("ReplaceExistFile");

}  // namespace

using namespace presentation_keys;

const TIniFields& TExcelExportOptions::Fields() const {
  static const TIniFields fields =
      TIniFieldsOf<TExcelExportOptions>()
          .Text(kSheetName, &TExcelExportOptions::FSheetName)
          .Text(kSaveType, &TExcelExportOptions::FSaveType)
          .Integer(kRecordLimit, &TExcelExportOptions::FRecordLimit, kDefaultRecordLimit)
          .Flag(kReplaceExistFile, &TExcelExportOptions::FReplaceExistFile)
          .OptionalFlag(kTypedCells, &TExcelExportOptions::FTypedCells)
          .OptionalFlag(kHeaderStyle, &TExcelExportOptions::FHeaderStyle)
          .OptionalFlag(kFreezeHeader, &TExcelExportOptions::FFreezeHeader)
          .OptionalFlag(kAutoFilter, &TExcelExportOptions::FAutoFilter)
          .OptionalFlag(kColumnWidths, &TExcelExportOptions::FColumnWidths)
          .OptionalFlag(kLongNumbersAsText, &TExcelExportOptions::FLongNumbersAsText);
  return fields;
}

QString TExcelExportOptions::GetDescription() const {
  return QStringLiteral("Sheet: ") + FSheetName;
}

void TExcelExportOptions::Assign(const TExcelExportOptions& other) {
  AssignFields(other);
}

TWorkbookPresentation TExcelExportOptions::GetPresentation() const {
  return {FTypedCells, FHeaderStyle, FFreezeHeader, FAutoFilter, FColumnWidths, FLongNumbersAsText};
}

void TExcelExportOptions::SetPresentation(const TWorkbookPresentation& p) {
  FTypedCells = p.TypedCells;
  FHeaderStyle = p.HeaderStyle;
  FFreezeHeader = p.FreezeHeader;
  FAutoFilter = p.AutoFilter;
  FColumnWidths = p.ColumnWidths;
  FLongNumbersAsText = p.LongNumbersAsText;
}

void TExcelExportOptions::CreateWriter() {
  FWriter.reset();
  FWriter = std::make_unique<TDirectExcelWriter>();
}

TExcelWriter* TExcelExportOptions::ExcelWriter() const {
  return static_cast<TExcelWriter*>(FWriter.get());
}

void TExcelExportOptions::ConfigureWriter() {
  TExcelWriter* writer = ExcelWriter();
  if (!writer) throw Exception(QStringLiteral("TExcelExportOptions.ConfigureWriter: no writer"));
  writer->SetSheetName(FSheetName);
  writer->SetRecordLimit(FRecordLimit);
  writer->SetSaveType(FSaveType);
  writer->SetPresentation(GetPresentation());
  if (QFile::exists(writer->GetFileName())) writer->BackupExistingFile(FReplaceExistFile);
  writer->SetTableStruct(&FDestTableStruct);
}
