#pragma once
// TExcelWriter: the workbook row sink's sheet logic, independent of how cells
// are stored. The workbook destination options configure it (SetSheetName,
// SetRecordLimit, SetSaveType, BackupExistingFile, SetTableStruct) and the row
// loop drives it: BeforeWork, per row BeginRecord, SetValue for every column
// and Write, then AfterWork, which writes the whole workbook. Nothing reaches
// the target file before AfterWork.
//
// Sheets: the first sheet carries the configured name (made legal and cut to
// 28 characters, see sheet_name_rules.h; a blank name becomes "Sheet" + the
// sheet's position); a full sheet is continued on name_2, name_3,
// ... each starting with the header row, opened only when another row arrives.
// The record limit counts the header row; 0 or less, or more than the format
// holds (65536 rows for xls, 1048576 for xlsx), means the format's maximum;
// 1 is refused in BeforeWork (RecordLimitProblem).
// A new or replaced file gets a fresh sheet; with the save type "Replace" (any
// letter case) an existing sheet of that name is replaced in its place; any
// other save type appends rows to that sheet (or to a new one at the end when
// the workbook has none of that name). Appending continues on the existing
// continuation sheets (name_2, ...) below their rows, and a sheet that is
// already full is continued at once, so no row is lost or overwritten.
//
// One target, one writer at a time: from BeforeWork to AfterWork the sink
// holds the target's lock (workbook/model/target_lock.h); a second run
// writing the same file waits for it, saying so in the log, and then works on
// the first one's result. A target that is read-only is refused in BeforeWork
// ("Can not replace file "X": it is read-only"); a target that is a symbolic
// link is written through to the file it leads to.
//
// The nine workbook operations below are implemented by TDirectExcelWriter.
// Errors propagate to the row loop as exceptions.
#include <QString>
#include <memory>

#include "engine/io/file_writer.h"
#include "sink/workbook_presentation.h"

namespace workbook {
class TTargetLock;
}

// Whether a file name selects the xlsx package: the extension is ".xlsx",
// ".xlsm" or ".xlsb" in any letter case. Every other name gets the xls format.
bool IsXlsxFileName(const QString& fileName);

class TExcelWriter : public TFileWriter {
 public:
  TExcelWriter();
  ~TExcelWriter() override;

  static constexpr int kXlsMaxColumns = 255;
  static constexpr int kXlsMaxRows = 65536;
  static constexpr int kXlsxMaxRows = 1048576;

  void BeforeWork() override;
  void AfterWork() override;
  void SetValue(int column, const QString& text) override;
  // A row whose cells were set but that was not written (a value or its end
  // failed, and the row loop rejected it) is removed here, before the next
  // row takes its place, and in AfterWork when it was the last one: a
  // rejected row leaves nothing in the workbook.
  void BeginRecord() override;
  void SetValueOfClass(int column, const QString& text, TValueClass valueClass) override;
  void Write() override;

  // Configuration, in the order the destination options call it.
  void SetSheetName(const QString& name);
  // The name the sheet was asked for before a set made it unique (see
  // TExcelExportOptions::SetAskedSheetName); SetSheetName sets it to its name.
  void SetAskedSheetName(const QString& name) { FAskedSheetName = name; }
  void SetRecordLimit(int recordLimit) { FRecordLimit = recordLimit; }
  void SetSaveType(const QString& saveType) { FSaveType = saveType; }
  void SetPresentation(const TWorkbookPresentation& presentation) { FPresentation = presentation; }
  // Only for an existing target file: copies the file to its name + ".bak"
  // (written whole beside it, then renamed over an older backup). With
  // replace the file is not read: a new workbook is written over it in
  // AfterWork. A backup that cannot be made (a folder of that name, a full
  // disk) raises, and the target stays untouched.
  void BackupExistingFile(bool replace);

  const QString& GetSheetBaseName() const { return FSheetBaseName; }
  const QString& GetSheetName() const { return FSheetName; }
  int GetSheetCounter() const { return FSheetCounter; }
  int GetRecordLimit() const { return FRecordLimit; }
  const QString& GetSaveType() const { return FSaveType; }
  const TWorkbookPresentation& GetPresentation() const { return FPresentation; }
  bool IsNewFile() const { return FIsNewFile; }
  int GetRowIndex() const { return FRowIndex; }

 protected:
  virtual void ContinueExistingSheet() = 0;
  virtual void DeleteSheetIfExists() = 0;
  virtual void AddSheet() = 0;
  virtual void ClearSheets() {}
  virtual void SelectSheet() = 0;
  virtual void WriteCell(int column, const QString& text, TValueClass valueClass) = 0;
  virtual void EndRow() = 0;
  // Removes what the cells of the unwritten row at FRowIndex stored.
  virtual void DiscardRow() = 0;
  virtual void OpenWorkbook() = 0;
  virtual void CloseWorkbook() = 0;
  // Sheets of the open workbook, and whether one has the name (any letter case).
  virtual int SheetCount() = 0;
  virtual bool HasSheet(const QString& name) = 0;

  // Raises for more than 255 output columns when the extension is ".xls".
  void CheckColumnCount() const;
  void ApplyDefaultRecordLimit();
  void PrepareWorkbook();
  void StartContinuationSheet();
  bool IsReplaceSaveType() const;
  // DiscardRow when cells of a row were set and the row was not written.
  void DropUnwrittenRow();
  // Waits for the target's lock; checks that the target may be replaced.
  void LockTarget();
  // A blank configured name: "Sheet" + the position the sheet takes, the
  // number raised past the names the workbook already has.
  void NameBlankSheet();

  QString FAskedSheetName;  // the name SetSheetName was given
  QString FSheetBaseName;
  int FSheetCounter = 0;
  QString FSheetName;
  int FRecordLimit = 0;
  QString FSaveType;
  TWorkbookPresentation FPresentation;
  bool FIsNewFile = false;
  bool FReplaceFile = false;  // BackupExistingFile(true): start a new workbook
  bool FNeedNewSheet = false;
  bool FHasFieldTypes = false;
  int FRowIndex = 0;
  // Cells of the row at FRowIndex were set and the row is not written yet.
  bool FRowStarted = false;
  std::unique_ptr<workbook::TTargetLock> FLock;
};

// The refusal of a record limit no sheet can be filled with (1: the header
// row alone); empty for every other value.
QString RecordLimitProblem(int recordLimit);

// A line of the sink on the command-line log (the run's log file) and on "Global".
void LogSinkLine(int level, const QString& text);
