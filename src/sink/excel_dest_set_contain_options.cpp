#include "sink/excel_dest_set_contain_options.h"

#include <QDir>
#include <QStandardPaths>

#include "base/exception.h"
#include "base/ini_file.h"
#include "base/rtti_util.h"
#include "sink/dest_file_options.h"
#include "sink/excel_export_options.h"
#include "sink/file_dest_options.h"
#include "sink/sheet_name_rules.h"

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
  const QString itemName = itemNames.value(1);
  exportOptions.SetSheetName(FStoreType == kOneTableOneFile ? itemName : UniqueSheetName(itemName));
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

QString TExcelDestSetContainOptions::UniqueSheetName(const QString& itemName) {
  const auto known = FSheetNames.constFind(itemName);
  if (known != FSheetNames.constEnd()) return known.value();
  const QString base = SheetBaseName(itemName);
  if (base.isEmpty()) return itemName;  // the sink numbers blank names by position
  const auto taken = [this](const QString& name) {
    for (const QString& other : std::as_const(FSheetNames))
      if (other.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
  };
  QString name = base;
  for (int counter = 2; taken(name); ++counter) {
    const QString suffix = QStringLiteral(" (%1)").arg(counter);
    name = LeftCharacters(base, kSheetBaseNameLength - int(suffix.size())) + suffix;
  }
  FSheetNames.insert(itemName, name);
  return name;
}
