#pragma once
// TExcelDestSetContainOptions: where the items of an all-tables export go —
// one workbook per table in a folder ("1 Table 1 File", the default) or one
// sheet per table in one workbook ("1 Table 1 Sheet") — with the file type
// ("Xls (Excel)" or "Xlsx (Excel 2007)"), the rows per sheet and the encoding.
// ApplyToItem configures the one TFileDestOptions of the session before each
// item. In "1 Table 1 Sheet" two tables never share a sheet: a table whose
// sheet name (made legal and cut to 28 characters) equals, in any letter
// case, the name an earlier table of this options object got, gets " (2)",
// " (3)", ... in its place (customer_transactions_archive_2023 and _2024 become
// "customer_transactions_archiv" and "customer_transactions_ar (2)"). A table
// keeps its name for every later run of the same options.
//
// Session keys: "DestFolder" (older "DataFolder"), "DestFile" (older
// "DataFile"), "Encoding" (older "UseUnicode"), "FileType", "StoreType",
// "RecordLimit" (65536 when missing). Missing keys load as empty. The six
// presentation switches (workbook_presentation.h) are off when missing and
// written only while on; ApplyToItem hands them to the item.
//
// Created by name as "UExcelDestSetContainOptions.TExcelDestSetContainOptions".
#include <QHash>

#include "engine/models/dest_set_contain_options.h"
#include "sink/presentation_switches.h"

class TExcelDestSetContainOptions : public TDestSetContainOptions, public TPresentationSwitches {
 public:
  static inline const QString kOneTableOneFile = QStringLiteral("1 Table 1 File");
  static inline const QString kOneTableOneSheet = QStringLiteral("1 Table 1 Sheet");
  static inline const QString kXlsFileType = QStringLiteral("Xls (Excel)");
  static inline const QString kXlsxFileType = QStringLiteral("Xlsx (Excel 2007)");

  // Folder: the documents folder + "/export_tables"; store type "1 Table 1 File".
  TExcelDestSetContainOptions();

  const TIniFields& Fields() const override;
  // The folder for "1 Table 1 File", the file otherwise.
  QString GetDestDescription() const override;
  // itemNames: the item's final destination name, then the source item name.
  void ApplyToItem(TDestOptions& destOptions, const QStringList& itemNames) override;
  // "xls", "xlsx", or empty for any other file type.
  QString GetFileExt() const;

  QString FDestFolder;
  QString FDestFile;
  QString FEncoding;
  QString FFileType;
  QString FStoreType;
  int FRecordLimit = 65536;

 private:
  QString UniqueSheetName(const QString& itemName);

  // Sheet name given to each table in "1 Table 1 Sheet".
  QHash<QString, QString> FSheetNames;
};
