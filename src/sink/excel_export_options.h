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
// Presentation of the written sheets, each off when its key is missing and
// written ("-1") only while on, so a session that never had them saves as it
// always did: "TypedCells" (date, time and date-time columns as dates with a
// number format, boolean columns as booleans), "HeaderStyle" (bold header
// row with a light fill and a bottom border), "FreezeHeader" (the header row
// frozen), "AutoFilter" (an autofilter over the written rows),
// "ColumnWidths" (columns as wide as their longest text) and
// "LongNumbersAsText" (integers of more than 15 digits kept as text).
//
// Created by name as "UExcelExportOptions.TExcelExportOptions" (the session
// object factory's "FileExportOptions" of the kind "Excel").
#include "sink/excel_writer.h"
#include "sink/file_export_options.h"
#include "sink/presentation_switches.h"

class TExcelExportOptions : public TFileExportOptions, public TPresentationSwitches {
 public:
  static constexpr int kDefaultRecordLimit = 65536;

  const TIniFields& Fields() const override;
  // "Sheet: " + sheet name.
  QString GetDescription() const override;
  // Copies the settings (not the file name, not the sink).
  void Assign(const TExcelExportOptions& other);

  void CreateWriter() override;
  // SetSheetName, SetRecordLimit, SetSaveType, SetPresentation,
  // BackupExistingFile (only when the destination file exists), SetTableStruct.
  void ConfigureWriter() override;
  TExcelWriter* ExcelWriter() const;

  const QString& GetSheetName() const { return FSheetName; }
  void SetSheetName(const QString& name) { FSheetName = name; }
  // The name a set of tables asked for (the table's own name) when it gave the
  // item another one to keep the sheets apart; the data notes name both. Not
  // stored with the options.
  void SetAskedSheetName(const QString& name) { FAskedSheetName = name; }
  const QString& GetSaveType() const { return FSaveType; }
  void SetSaveType(const QString& saveType) { FSaveType = saveType; }
  int GetRecordLimit() const { return FRecordLimit; }
  void SetRecordLimit(int recordLimit) { FRecordLimit = recordLimit; }
  bool GetReplaceExistFile() const { return FReplaceExistFile; }
  void SetReplaceExistFile(bool replace) { FReplaceExistFile = replace; }

 private:
  QString FSheetName;
  QString FAskedSheetName;
  QString FSaveType;
  int FRecordLimit = kDefaultRecordLimit;
  bool FReplaceExistFile = false;
};
