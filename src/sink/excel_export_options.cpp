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

bool ReadIniBoolText(const TIniFile& ini, const QString& section, const QString& key,
                     bool defaultValue) {
  if (!ini.ValueExists(section, key)) return defaultValue;
  const QString text = ini.ReadString(section, key, QString()).trimmed();
  if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
  bool isNumber = false;
  const qlonglong number = text.toLongLong(&isNumber);
  return isNumber ? number != 0 : defaultValue;
}

void TExcelExportOptions::SaveToIni(TIniFile& ini, const QString& section) {
  ini.WriteString(section, kSheetName, FSheetName);
  ini.WriteString(section, kSaveType, FSaveType);
  ini.WriteInteger(section, kRecordLimit, FRecordLimit);
  ini.WriteString(section, kReplaceExistFile,
                  FReplaceExistFile ? QStringLiteral("-1") : QStringLiteral("0"));
}

void TExcelExportOptions::LoadFromIni(const TIniFile& ini, const QString& section) {
  FSheetName = ini.ReadString(section, kSheetName, QString());
  FSaveType = ini.ReadString(section, kSaveType, QString());
  FRecordLimit = ini.ReadInteger(section, kRecordLimit, kDefaultRecordLimit);
  FReplaceExistFile = ReadIniBoolText(ini, section, kReplaceExistFile, false);
}

bool TExcelExportOptions::SameAs(const TDataConvertModel& other) const {
  const auto* that = dynamic_cast<const TExcelExportOptions*>(&other);
  return that && FSheetName == that->FSheetName && FSaveType == that->FSaveType &&
         FRecordLimit == that->FRecordLimit && FReplaceExistFile == that->FReplaceExistFile;
}

QString TExcelExportOptions::GetDescription() const {
  return QStringLiteral("Sheet: ") + FSheetName;
}

void TExcelExportOptions::Assign(const TExcelExportOptions& other) {
  FSheetName = other.FSheetName;
  FSaveType = other.FSaveType;
  FRecordLimit = other.FRecordLimit;
  FReplaceExistFile = other.FReplaceExistFile;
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
  if (QFile::exists(writer->GetFileName())) writer->BackupExistingFile(FReplaceExistFile);
  writer->SetTableStruct(&FDestTableStruct);
}
