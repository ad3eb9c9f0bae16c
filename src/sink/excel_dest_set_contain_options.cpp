/*
 * Loads, saves and compares the options of an all-tables workbook export, and turns them into one
 * item's destination settings. Fields declares the session keys with their older names, and
 * compares the folder or the file only under the store type that uses it. Before each item,
 * ApplyToItem writes into the item's file destination options the target file, sheet name, replace
 * flag, save type, record limit, presentation and encoding. UniqueSheetName keeps a map from table
 * name to sheet name in this object, so a table given a name keeps it in later calls.
 */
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

// The folder matters only when each table gets a file of its own, the file only
// otherwise: SameAs compares the one that is used.
const TIniFields& TExcelDestSetContainOptions::Fields() const {
  using T = TExcelDestSetContainOptions;
  static const TIniFields fields = AddPresentationFields(
      TIniFieldsOf<T>()
          .Custom(
              QStringLiteral("DestFolder"), [](const T& model) { return model.FDestFolder; },
              [](T& model, const TIniFile& ini, const QString& section) {
                // A session that has only the older "DataFolder" key still loads its folder.
                model.FDestFolder = ReadTextWithLegacy(ini, section, QStringLiteral("DestFolder"),
                                                       {QStringLiteral("DataFolder")}, QString());
              },
              [](const T& model, const T& other) {
                return model.FStoreType != kOneTableOneFile ||
                       model.FDestFolder == other.FDestFolder;
              },
              [](T& model, const T& other) { model.FDestFolder = other.FDestFolder; })
          .Custom(
              QStringLiteral("DestFile"), [](const T& model) { return model.FDestFile; },
              [](T& model, const TIniFile& ini, const QString& section) {
                model.FDestFile = ReadTextWithLegacy(ini, section, QStringLiteral("DestFile"),
                                                     {QStringLiteral("DataFile")}, QString());
              },
              [](const T& model, const T& other) {
                return model.FStoreType == kOneTableOneFile || model.FDestFile == other.FDestFile;
              },
              [](T& model, const T& other) { model.FDestFile = other.FDestFile; })
          .Custom(
              QStringLiteral("Encoding"), [](const T& model) { return model.FEncoding; },
              [](T& model, const TIniFile& ini, const QString& section) {
                // The encoding comes in with no comparison function, so SameAs does not weigh it.
                model.FEncoding = ReadEncodingWithFallback(ini, section);
              },
              {}, [](T& model, const T& other) { model.FEncoding = other.FEncoding; })
          .Text(QStringLiteral("FileType"), &T::FFileType)
          .Text(QStringLiteral("StoreType"), &T::FStoreType)
          .Integer(QStringLiteral("RecordLimit"), &T::FRecordLimit, 65536));
  return fields;
}

TExcelDestSetContainOptions::TExcelDestSetContainOptions()
    : FDestFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                  QStringLiteral("/export_tables")),
      FStoreType(kOneTableOneFile) {}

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
  // Only a file destination can carry the workbook settings; any other kind stops the item with a
  // cast error.
  auto* fileDest = dynamic_cast<TFileDestOptions*>(&destOptions);
  if (!fileDest)
    throw Exception(CastErrorText(QStringLiteral("TDestOptions"),
                                  QStringLiteral("TFileDestOptions"), destOptions.ClassName()));
  TExcelExportOptions& exportOptions = fileDest->ExcelExportOptions();
  // QStringList::value gives an empty text for a missing entry, so a short list yields empty names
  // instead of failing.
  const QString destName = itemNames.value(0);
  const QString itemName = itemNames.value(1);
  // A file of its own holds one table, so the table's name is used as it is; a shared workbook
  // needs a name no earlier table took.
  exportOptions.SetSheetName(FStoreType == kOneTableOneFile ? itemName : UniqueSheetName(itemName));
  // The table's own name is kept beside the sheet name, so the data notes can name both when they
  // differ.
  exportOptions.SetAskedSheetName(itemName);
  if (FStoreType == kOneTableOneFile) {
    // For example, with the folder "/data/export_tables" and the file type "Xlsx (Excel 2007)",
    // the item "orders" goes to "/data/export_tables/" + MakeFileName("orders") + ".xlsx".
    fileDest->DestFileOptions().SetDestFile(
        FDestFolder + QLatin1Char('/') + MakeFileName(destName) + QLatin1Char('.') + GetFileExt());
    // A file left by an earlier run under this name is replaced whole by the new workbook.
    exportOptions.SetReplaceExistFile(true);
  } else {
    fileDest->DestFileOptions().SetDestFile(FDestFile);
    // False keeps the sheets the other tables wrote to the shared file.
    exportOptions.SetReplaceExistFile(false);
  }
  // "Replace" puts a sheet of the same name back in its place instead of appending rows to it.
  exportOptions.SetSaveType(QStringLiteral("Replace"));
  exportOptions.SetRecordLimit(FRecordLimit);
  exportOptions.SetPresentation(GetPresentation());
  fileDest->DestFileOptions().SetEncoding(FEncoding);
}

QString TExcelDestSetContainOptions::UniqueSheetName(const QString& itemName) {
  // A table seen before gets the same name again, so a repeated run writes over its own sheet.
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
  // For example, "customer_transactions_archiv" (28 characters) is taken: counter 2 gives " (2)",
  // and the base is cut to 24 characters, giving "customer_transactions_ar (2)". If that is taken
  // too, " (3)" follows.
  for (int counter = 2; taken(name); ++counter) {
    const QString suffix = QStringLiteral(" (%1)").arg(counter);
    name = LeftCharacters(base, kSheetBaseNameLength - int(suffix.size())) + suffix;
  }
  // The map is keyed by the exact table name, while the clash check ignores letter case.
  FSheetNames.insert(itemName, name);
  return name;
}
