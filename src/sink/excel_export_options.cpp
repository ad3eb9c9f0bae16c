/*
 * Stores one item's workbook settings under its session keys, creates the TDirectExcelWriter sink
 * and passes the settings to it. CreateWriter has to come before ConfigureWriter, which throws
 * when there is no sink. ConfigureWriter refuses a bad record limit first, hands over the name,
 * limit, save type and presentation, makes the backup only for a target that exists, and gives the
 * sink the destination table structure last.
 */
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

const TIniFields& TExcelExportOptions::Fields() const {
  static const TIniFields fields = AddPresentationFields(
      TIniFieldsOf<TExcelExportOptions>()
          .Text(kSheetName, &TExcelExportOptions::FSheetName)
          .Text(kSaveType, &TExcelExportOptions::FSaveType)
          .Integer(kRecordLimit, &TExcelExportOptions::FRecordLimit, kDefaultRecordLimit)
          .Flag(kReplaceExistFile, &TExcelExportOptions::FReplaceExistFile));
  return fields;
}

QString TExcelExportOptions::GetDescription() const {
  return QStringLiteral("Sheet: ") + FSheetName;
}

void TExcelExportOptions::Assign(const TExcelExportOptions& other) {
  AssignFields(other);
}

void TExcelExportOptions::CreateWriter() {
  // The previous sink, and any target lock it still holds, goes before the new one is made.
  FWriter.reset();
  FWriter = std::make_unique<TDirectExcelWriter>();
}

TExcelWriter* TExcelExportOptions::ExcelWriter() const {
  return static_cast<TExcelWriter*>(FWriter.get());
}

void TExcelExportOptions::ConfigureWriter() {
  TExcelWriter* writer = ExcelWriter();
  if (!writer) throw Exception(QStringLiteral("TExcelExportOptions.ConfigureWriter: no writer"));
  // Before the backup is made: nothing happens for an export that cannot run.
  if (const QString problem = RecordLimitProblem(FRecordLimit); !problem.isEmpty())
    throw Exception(problem);
  writer->SetSheetName(FSheetName);
  // SetSheetName has already made the asked name equal to the sheet name, so only a non-empty
  // asked name replaces it.
  if (!FAskedSheetName.isEmpty()) writer->SetAskedSheetName(FAskedSheetName);
  writer->SetRecordLimit(FRecordLimit);
  writer->SetSaveType(FSaveType);
  writer->SetPresentation(GetPresentation());
  if (QFile::exists(writer->GetFileName())) writer->BackupExistingFile(FReplaceExistFile);
  writer->SetTableStruct(&FDestTableStruct);
}
