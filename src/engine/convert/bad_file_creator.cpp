/*
 * Writes one item's rejected rows to a CSV file. Prepare takes the file name, header flag and
 * column names from the reader. StartCreate resets the per-item flags. WriteRecord opens the file
 * at the first rejected row and appends the reader's current row. Finish commits the file, or
 * removes it when no row was written. A failed open sets FOpenFailed, so the item's later rows
 * skip the file instead of retrying.
 */
#include "engine/convert/bad_file_creator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/app_folders.h"
#include "base/exception.h"
#include "engine/io/data_reader.h"
#include "logging/log.h"
#include "logging/logger.h"

namespace {

const QLatin1Char kQuote('"');
const QLatin1Char kSeparator(',');
const QString kLineEnd = QStringLiteral("\r\n");

// For example, the value a"b CR LF c becomes "a""b c": the quote is doubled, the CR becomes a
// blank and the LF is dropped.
void AppendQuoted(QString& line, const QString& value) {
  line += kQuote;
  for (QChar c : value) {
    if (c == QLatin1Char('\n')) continue;
    if (c == QLatin1Char('\r'))
      line += QLatin1Char(' ');
    else if (c == kQuote)
      line += QStringLiteral("\"\"");
    else
      line += c;
  }
  line += kQuote;
}

// Whether a file of this name can be written: its folder exists (or can be
// made) and the file opens for appending. A file made only for the check is
// removed again.
bool CanCreate(const QString& fileName) {
  const QFileInfo info(fileName);
  // An empty file name, or a folder that cannot be made, fails the check.
  if (info.fileName().isEmpty() || !QDir().mkpath(info.absolutePath())) return false;
  const bool existed = info.exists();
  QFile file(fileName);
  if (!file.open(QIODevice::Append)) return false;
  file.close();
  // Only a file made by this check is removed, so an existing file stays for MoveToBackup.
  if (!existed) file.remove();
  return true;
}

void MoveToBackup(const QString& fileName) {
  if (!QFile::exists(fileName)) return;
  const QString backup = fileName + QStringLiteral(".bak");
  // Only one backup is kept, so an older .bak is replaced.
  if (QFile::exists(backup) && !QFile::remove(backup))
    throw Exception(QStringLiteral("Cannot delete ") + backup);
  if (!QFile::rename(fileName, backup))
    throw Exception(QStringLiteral("Cannot rename ") + fileName + QStringLiteral(" to ") + backup);
}

}  // namespace

TBadFileCreator::TBadFileCreator() = default;

TBadFileCreator::~TBadFileCreator() = default;

void TBadFileCreator::Prepare(TDataReader* reader) {
  FReader = reader;
  FFileName = reader->GetBadFileName();
  FHeaderRow = reader->GetHasHeaderRow();
  FColumnCount = reader->GetColumnCount();
  FColumnNames.clear();
  for (int i = 0; i < FColumnCount; ++i) FColumnNames.append(reader->GetColumnName(i));
}

void TBadFileCreator::StartCreate() {
  FHasRows = false;
  FOpenFailed = false;
}

void TBadFileCreator::Open() {
  try {
    if (!CanCreate(FFileName))
      FFileName = GetDocumentsAppFolder() + QFileInfo(FFileName).fileName();
    MoveToBackup(FFileName);
    // QSaveFile writes to a temporary file and replaces the target only on commit in Close.
    FWriter = std::make_unique<QSaveFile>(FFileName);
    if (!FWriter->open(QIODevice::WriteOnly)) throw Exception(FWriter->errorString());
    FOpened = true;
    FWriter->write("\xEF\xBB\xBF");
    if (FHeaderRow) {
      QString header;
      for (int i = 0; i < FColumnNames.size(); ++i) {
        if (i > 0) header += kSeparator;
        header += kQuote + FColumnNames.at(i) + kQuote;
      }
      WriteLine(header);
    }
  } catch (const std::exception& error) {
    // Every failure while opening leaves the writer reset and is only logged.
    FOpenFailed = true;
    FOpened = false;
    FWriter.reset();
    TLog::GetLogger().Debug(QStringLiteral("Create bad file error: ") + ExceptionMessage(error));
  }
}

void TBadFileCreator::WriteLine(const QString& line) {
  const QByteArray bytes = (line + kLineEnd).toUtf8();
  // A short write raises, and WriteRecord or Open catches and logs it.
  if (FWriter->write(bytes) != bytes.size()) throw Exception(FWriter->errorString());
}

void TBadFileCreator::WriteRecord() {
  // The file opens once per item; after a failed open no retry happens until StartCreate.
  if (!FOpened && !FOpenFailed) Open();
  if (!FOpened) return;
  try {
    FLine.clear();
    for (int i = 0; i < FColumnCount; ++i) {
      if (i > 0) FLine += kSeparator;
      FReader->GetValue(i, FValue);
      AppendQuoted(FLine, FValue);
    }
    WriteLine(FLine);
    // Set only after a whole line was written, so a failed line does not keep the file.
    FHasRows = true;
  } catch (const std::exception& error) {
    TLog::GetLogger().Debug(QStringLiteral("Write bad file error: ") + ExceptionMessage(error));
  }
}

void TBadFileCreator::Close() {
  FOpened = false;
  // The writer is moved out first, so FWriter is empty even when commit throws.
  std::unique_ptr<QSaveFile> writer = std::move(FWriter);
  if (!writer->commit()) throw Exception(writer->errorString());
}

void TBadFileCreator::Finish() {
  if (FOpened) {
    try {
      Close();
    } catch (const std::exception& error) {
      TLog::GetLogger().Debug(QStringLiteral("Close bad file error: ") + ExceptionMessage(error));
    }
  }
  // This also removes a same-named file of an earlier run when no row came, since FFileName is set
  // even if Open never ran.
  if (!FHasRows && !FFileName.isEmpty()) QFile::remove(FFileName);
}
