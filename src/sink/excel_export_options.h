#pragma once
// TExcelExportOptions: where and how one item's rows land in a workbook — the
// sheet name ("SheetName"), the save type ("SaveType": "Replace" or append),
// the rows per sheet including the header ("RecordLimit", 65536 when missing;
// 0 or less means the format's maximum) and whether an existing file is kept
// as its ".bak" copy and replaced by a new workbook ("ReplaceExistFile",
// written "-1"/"0"; without it the copy is made too and the file's other
// sheets are kept). Creates the workbook row sink (TDirectExcelWriter) and
// configures it.
//
// Created by name as "UExcelExportOptions.TExcelExportOptions" (the session
// object factory's "FileExportOptions" of the kind "Excel").
#include "sink/file_export_options.h"

class TExcelWriter;

class TExcelExportOptions : public TFileExportOptions {
 public:
  static constexpr int kDefaultRecordLimit = 65536;

  const TIniFields& Fields() const override;
  // "Sheet: " + sheet name.
  QString GetDescription() const override;
  // Copies the four settings (not the file name, not the sink).
  void Assign(const TExcelExportOptions& other);

  void CreateWriter() override;
  // SetSheetName, SetRecordLimit, SetSaveType, BackupExistingFile (only when
  // the destination file exists), SetTableStruct.
  void ConfigureWriter() override;
  TExcelWriter* ExcelWriter() const;

  const QString& GetSheetName() const { return FSheetName; }
  void SetSheetName(const QString& name) { FSheetName = name; }
  const QString& GetSaveType() const { return FSaveType; }
  void SetSaveType(const QString& saveType) { FSaveType = saveType; }
  int GetRecordLimit() const { return FRecordLimit; }
  void SetRecordLimit(int recordLimit) { FRecordLimit = recordLimit; }
  bool GetReplaceExistFile() const { return FReplaceExistFile; }
  void SetReplaceExistFile(bool replace) { FReplaceExistFile = replace; }

 private:
  QString FSheetName;
  QString FSaveType;
  int FRecordLimit = kDefaultRecordLimit;
  bool FReplaceExistFile = false;
};
