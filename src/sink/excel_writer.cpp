#include "sink/excel_writer.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <QFile>
#include <QFileInfo>

#include "base/exception.h"
#include "logging/log.h"
#include "logging/logger.h"
#include "sink/sheet_name_rules.h"
#include "workbook/base/safe_file.h"
#include "workbook/model/target_lock.h"

void LogSinkLine(int level, const QString& text) {
  TLog::GetLogger(QStringLiteral("cmdline")).Log(level, text);
  TLog::GetLogger().Log(level, text);
}

TExcelWriter::TExcelWriter() = default;

// Lets go of the target when the run ended without AfterWork.
TExcelWriter::~TExcelWriter() = default;

bool IsXlsxFileName(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix();
  return suffix.compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0 ||
         suffix.compare(QLatin1String("xlsb"), Qt::CaseInsensitive) == 0 ||
         suffix.compare(QLatin1String("xlsm"), Qt::CaseInsensitive) == 0;
}

void TExcelWriter::SetSheetName(const QString& name) {
  FAskedSheetName = name;
  FSheetBaseName = SheetBaseName(name);
  FSheetName = FSheetBaseName;
  FSheetCounter = 1;
}

namespace {

// Copies `from` whole to a temporary file beside `to` and renames it over
// `to`, so an older backup stays until the new one is complete.
void CopyToBackup(const QString& from, const QString& to) {
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly))
    throw Exception(QStringLiteral("Can not make the backup \"") + to +
                    QStringLiteral("\": can not read \"") + from + QStringLiteral("\": ") +
                    source.errorString());
  workbook::TSafeFile backup(QFile::encodeName(to).toStdString());
  // Copied by the system, without passing through the program.
  if (backup.AppendFrom(source.handle(), 0, UINT64_MAX) < 0) {
    const int error = errno;
    throw Exception(QStringLiteral("Can not make the backup \"") + to +
                    QStringLiteral("\": can not read \"") + from + QStringLiteral("\": ") +
                    QString::fromLocal8Bit(std::strerror(error)));
  }
  // The copy may be read by whoever may read the workbook, nobody else.
  struct stat st;
  if (::fstat(source.handle(), &st) == 0)
    ::chmod(backup.TemporaryPath().c_str(), st.st_mode & 07777);
  backup.Commit();
}

}  // namespace

void TExcelWriter::BackupExistingFile(bool replace) {
  // Copied even when the file is to be replaced: the new workbook takes its
  // place only when it is complete, so a failed run leaves the file as it was.
  // A backup that cannot be made stops the export before the file is touched.
  // A target that may not be replaced is refused before its backup is made,
  // so a run that cannot write leaves no backup behind either.
  try {
    workbook::CheckReplaceable(QFile::encodeName(FFileName).toStdString());
  } catch (const std::exception& error) {
    throw Exception(QString::fromUtf8(error.what()));
  }
  const QString backup = FFileName + QStringLiteral(".bak");
  CopyToBackup(FFileName, backup);
  FBackupFileName = backup;
  FReplaceFile = replace;
}

void TExcelWriter::BeforeWork() {
  ForceFileFolder();
  FNeedNewSheet = true;
  FRowStarted = false;
  CheckColumnCount();
  ApplyDefaultRecordLimit();
  LockTarget();
  try {
    FHasFieldTypes = !FFieldTypes.isEmpty();
    PrepareWorkbook();
    if (FSheetBaseName.isEmpty()) NameBlankSheet();
    if (FIsNewFile) {
      ClearSheets();
      AddSheet();
    } else if (IsReplaceSaveType()) {
      DeleteSheetIfExists();
      AddSheet();
    } else {
      ContinueExistingSheet();
    }
    FNeedNewSheet = false;
    SelectSheet();
  } catch (...) {
    FLock.reset();
    throw;
  }
  // Appending to a sheet that is already full: rows past the limit would lie
  // beyond the last row an xls sheet holds and be lost, so they go on.
  if (FRowIndex >= FRecordLimit) FNeedNewSheet = true;
}

void TExcelWriter::AfterWork() {
  try {
    DropUnwrittenRow();
    CloseWorkbook();
  } catch (...) {
    FLock.reset();
    throw;
  }
  FLock.reset();
}

void TExcelWriter::LockTarget() {
  FLock.reset();
  const std::string path = QFile::encodeName(FFileName).toStdString();
  const QString fileName = FFileName;
  FLock = std::make_unique<workbook::TTargetLock>(path, [&fileName] {
    LogSinkLine(int(TLogLevel::Info),
                QStringLiteral("Waiting for another run to finish writing ") + fileName);
  });
  if (FLock->RemovedLeftovers() > 0)
    LogSinkLine(int(TLogLevel::Info), QStringLiteral("Removed %1 unfinished temporary file(s) of ")
                                              .arg(FLock->RemovedLeftovers()) +
                                          fileName);
  try {
    workbook::CheckReplaceable(path);
  } catch (...) {
    FLock.reset();
    throw;
  }
}

void TExcelWriter::NameBlankSheet() {
  int number = FIsNewFile ? 1 : SheetCount() + 1;
  if (!FIsNewFile)
    while (HasSheet(QStringLiteral("Sheet%1").arg(number))) ++number;
  FSheetBaseName = QStringLiteral("Sheet%1").arg(number);
  FSheetName = FSheetBaseName;
}

void TExcelWriter::SetValue(int column, const QString& text) {
  SetValueOfClass(column, text, TValueClass::ByType);
}

void TExcelWriter::BeginRecord() {
  DropUnwrittenRow();
}

void TExcelWriter::DropUnwrittenRow() {
  if (!FRowStarted) return;
  DiscardRow();
  FRowStarted = false;
}

void TExcelWriter::SetValueOfClass(int column, const QString& text, TValueClass valueClass) {
  if (FNeedNewSheet) {
    StartContinuationSheet();
    FNeedNewSheet = false;
  }
  FRowStarted = true;
  WriteCell(column, text, valueClass);
}

void TExcelWriter::Write() {
  EndRow();
  FRowStarted = false;
  ++FRowIndex;
  if (FRowIndex == FRecordLimit) FNeedNewSheet = true;
}

void TExcelWriter::CheckColumnCount() const {
  if (QFileInfo(FFileName).suffix().toLower() != QLatin1String("xls")) return;
  if (FColumnNames.size() > kXlsMaxColumns)
    throw Exception(QStringLiteral(
        "Field count is more then Xls file max column count 255, please try Xlsx (Excel 2007) "
        "format."));
}

QString RecordLimitProblem(int recordLimit) {
  // One row a sheet holds only the header: no row would ever find room.
  if (recordLimit != 1) return QString();
  return QStringLiteral(
             "Invalid RecordLimit value: %1 (at least 2, the header row and a row, or 0 for all "
             "the format holds)")
      .arg(recordLimit);
}

void TExcelWriter::ApplyDefaultRecordLimit() {
  if (const QString problem = RecordLimitProblem(FRecordLimit); !problem.isEmpty())
    throw Exception(problem);
  // A limit beyond the format's last row would let rows fall off the sheet
  // when the file is written; such a limit means "fill the sheet" as well.
  const int formatMaximum = IsXlsxFileName(FFileName) ? kXlsxMaxRows : kXlsMaxRows;
  if (FRecordLimit <= 0 || FRecordLimit > formatMaximum) FRecordLimit = formatMaximum;
}

void TExcelWriter::PrepareWorkbook() {
  FIsNewFile = FReplaceFile || !QFile::exists(FFileName);
  OpenWorkbook();
}

void TExcelWriter::StartContinuationSheet() {
  // Appending continues the continuation sheets of earlier runs instead of
  // emptying them, skipping those that are full; a sheet that is added or
  // replaced starts empty, which ends the search.
  const bool append = !FIsNewFile && !IsReplaceSaveType();
  do {
    ++FSheetCounter;
    FSheetName = ContinuationSheetName(FSheetBaseName, FSheetCounter);
    if (append) {
      ContinueExistingSheet();
    } else {
      DeleteSheetIfExists();
      AddSheet();
    }
  } while (FRowIndex >= FRecordLimit);
  SelectSheet();
}

bool TExcelWriter::IsReplaceSaveType() const {
  return FSaveType.compare(QLatin1String("replace"), Qt::CaseInsensitive) == 0;
}
