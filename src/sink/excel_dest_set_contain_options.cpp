#include "sink/excel_dest_set_contain_options.h"

#include <QDir>
#include <QStandardPaths>

#include "base/exception.h"
#include "base/ini_file.h"
#include "base/rtti_util.h"
#include "sink/dest_file_options.h"
#include "sink/excel_export_options.h"
#include "sink/file_dest_options.h"

TExcelDestSetContainOptions::TExcelDestSetContainOptions()
    : FDestFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                  QStringLiteral("/export_tables")),
      FStoreType(kOneTableOneFile) {}

void TExcelDestSetContainOptions::SaveToIni(TIniFile& ini, const QString& section) {
  ini.WriteString(section, QStringLiteral("DestFolder"), FDestFolder);
  ini.WriteString(section, QStringLiteral("DestFile"), FDestFile);
  ini.WriteString(section, QStringLiteral("Encoding"), FEncoding);
  ini.WriteString(section, QStringLiteral("FileType"), FFileType);
  ini.WriteString(section, QStringLiteral("StoreType"), FStoreType);
  ini.WriteInteger(section, QStringLiteral("RecordLimit"), FRecordLimit);
}

void TExcelDestSetContainOptions::LoadFromIni(const TIniFile& ini, const QString& section) {
  FDestFolder = ReadStringWithFallback(ini, section, QStringLiteral("DestFolder"),
                                       QStringLiteral("DataFolder"));
  FDestFile =
      ReadStringWithFallback(ini, section, QStringLiteral("DestFile"), QStringLiteral("DataFile"));
  FEncoding = ReadEncodingWithFallback(ini, section);
  FFileType = ini.ReadString(section, QStringLiteral("FileType"), QString());
  FStoreType = ini.ReadString(section, QStringLiteral("StoreType"), QString());
  FRecordLimit = ini.ReadInteger(section, QStringLiteral("RecordLimit"), 65536);
}

bool TExcelDestSetContainOptions::SameAs(const TDataConvertModel& other) const {
  const auto* that = dynamic_cast<const TExcelDestSetContainOptions*>(&other);
  if (!that || FEncoding != that->FEncoding || FFileType != that->FFileType ||
      FStoreType != that->FStoreType || FRecordLimit != that->FRecordLimit)
    return false;
  return FStoreType == kOneTableOneFile ? FDestFolder == that->FDestFolder
                                        : FDestFile == that->FDestFile;
}

QString TExcelDestSetContainOptions::GetDestDescription() const {
  return FStoreType == kOneTableOneFile ? FDestFolder : FDestFile;
}

QString TExcelDestSetContainOptions::GetFileExt() const {
  if (FFileType == kXlsFileType) return QStringLiteral("xls");
  if (FFileType == kXlsxFileType) return QStringLiteral("xlsx");
  return QString();
}

void TExcelDestSetContainOptions::ApplyToItem(TDestOptions& destOptions,
                                              const QStringList& itemNames) {
  auto* fileDest = dynamic_cast<TFileDestOptions*>(&destOptions);
  if (!fileDest)
    throw Exception(CastErrorText(QStringLiteral("TDestOptions"),
                                  QStringLiteral("TFileDestOptions"), destOptions.ClassName()));
  TExcelExportOptions& exportOptions = fileDest->ExcelExportOptions();
  const QString destName = itemNames.value(0);
  exportOptions.SetSheetName(itemNames.value(1));
  if (FStoreType == kOneTableOneFile) {
    fileDest->DestFileOptions().SetDestFile(
        FDestFolder + QLatin1Char('/') + MakeFileName(destName) + QLatin1Char('.') + GetFileExt());
    exportOptions.SetReplaceExistFile(true);
  } else {
    fileDest->DestFileOptions().SetDestFile(FDestFile);
    exportOptions.SetReplaceExistFile(false);
  }
  exportOptions.SetSaveType(QStringLiteral("Replace"));
  exportOptions.SetRecordLimit(FRecordLimit);
  fileDest->DestFileOptions().SetEncoding(FEncoding);
}
