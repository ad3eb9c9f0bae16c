/*
 * Converts one item row by row from a reader to a writer as a TIterativeConverter. Init prepares
 * the item and opens the reader. StartConvert opens output and moves to row 1, and
 * ConvertOneRecord moves one row. EndConvert closes output and reports the bad file, and Finish
 * closes the bad file and the reader. Each rejected row raises FStatus.FErrorCount. When
 * TARVELO_PHASE_TIMES is 1, the phase times also go to stderr.
 */
#include "engine/convert/grid_data_converter.h"

#include <cstdio>

#include "base/exception.h"
#include "engine/convert/bad_file_creator.h"
#include "engine/io/data_reader.h"
#include "engine/io/data_writer.h"
#include "engine/session/convert_item.h"
#include "logging/log.h"
#include "logging/logger.h"

namespace {

// The first 20 write errors are logged in full, one summary line follows at exactly 20, and after
// that nothing more is logged.
constexpr int kWriteErrorLines = 20;

void Debug(const QString& text) {
  TLog::GetLogger().Debug(text);
}

void Debug(const char* text) {
  Debug(QString::fromLatin1(text));
}

}  // namespace

void TGridDataConverter::Init() {
  const TClock::time_point start = TClock::now();
  // Phase times are measured only when the variable's integer value is exactly 1.
  FPhaseTimes = qEnvironmentVariableIntValue("TARVELO_PHASE_TIMES") == 1;
  FTimeNextRow = FPhaseTimes;
  FLoopTime = FNextRowTime = FWriteTime = {};
  // The pointers are cleared before Prepare, so Finish sees null for any step that Init did not
  // reach.
  FDataReader = nullptr;
  FDataWriter = nullptr;
  FBadFileCreator = nullptr;
  FColumnCount = 0;

  Debug("TGridDataConverter.Init ConvertItem.Prepare");
  FConvertItem->Prepare();
  Debug("TGridDataConverter.Init DataReader");
  FDataReader = FConvertItem->DataReader();
  Debug("TGridDataConverter.Init DataWriter");
  FDataWriter = FConvertItem->DataWriter();
  Debug("TGridDataConverter.Init BadFileCreator");
  FBadFileCreator = &FConvertItem->BadFileCreator();
  FErrorsToAllow = FConvertItem->ErrorsToAllow();

  FStatus.FSourceText = FDataReader->GetSourceText();
  FStatus.FDestText = FDataWriter->GetDestText();
  Debug("TGridDataConverter.SetupNeedDebugOnRecordLevel: -1");

  Debug("TGridDataConverter.Init DataReader.Open");
  // The reader opens before DoAfterDataReaderOpen and before the column count is read, because the
  // count comes from the open result.
  FDataReader->Open();
  Debug("TGridDataConverter.Init ConvertItem.DoAfterDataReaderOpen");
  FConvertItem->DoAfterDataReaderOpen();
  Debug("TGridDataConverter.Init BadFileCreator.StartCreate");
  FBadFileCreator->StartCreate();
  FColumnCount = FDataReader->GetColumnCount();
  // The open time covers preparing the item as well as opening the reader.
  FOpenTime = TClock::now() - start;
}

void TGridDataConverter::StartConvert() {
  TIterativeConverter::StartConvert();
  try {
    // Whether this item opens the writer is up to the item, and SetOutputOpen records that it did.
    if (FConvertItem->StartsOutput()) {
      Debug("TGridDataConverter.StartConvert DataWriter.BeforeWork");
      FDataWriter->BeforeWork();
      FConvertItem->SetOutputOpen(true);
    }
    Debug("TGridDataConverter.StartConvert DataReader.GotoIndex");
    // The writer hears the expected count, and the reader moves to row 1, only when the count is
    // known and above 0.
    if (!FDataReader->IsRecordCountUnknown() && FDataReader->GetRecordCount() > 0) {
      FDataWriter->ExpectRecords(FDataReader->GetRecordCount());
      FDataReader->GotoIndex(1);
    }
    if (FDataReader->StartReadAhead()) {
      Debug("TGridDataConverter.StartConvert DataReader reads ahead on a thread of its own");
      // With a reading thread, HasNext and Next are no longer timed.
      FTimeNextRow = false;  // the reading thread keeps its own times
    }
    Debug("TGridDataConverter.StartConvert Done");
    // The loop time starts after setup, so it excludes opening the writer and positioning.
    FLoopStart = TClock::now();
  } catch (const std::exception& error) {
    // The error is recorded, then raised again as an Exception with the same message.
    RecordError(error);
    throw Exception(ExceptionMessage(error));
  }
}

void TGridDataConverter::EndConvert() {
  // Taken before AfterWork, so the write time is measured on its own.
  FLoopTime = TClock::now() - FLoopStart;
  if (FConvertItem->EndsOutput()) {
    Debug("TGridDataConverter.EndConvert DataWriter.AfterWork");
    FConvertItem->SetOutputOpen(false);
    // AfterWork writes the file: when that fails nothing was exported, so the
    // item fails (the executor reports it) rather than ending with its rows
    // counted as converted.
    const TClock::time_point start = TClock::now();
    // Not caught here, so a failure skips the base EndConvert and reaches the caller.
    FDataWriter->AfterWork();
    FWriteTime = TClock::now() - start;
  }
  FStatus.FDataNotes = FDataWriter->TakeDataNotes();
  ReportPhaseTimes();
  try {
    Debug("TGridDataConverter.EndConvert Done");
    // Rows in the bad file end the item with a recorded error naming the file. If recording
    // throws, it is recorded once more and the base EndConvert is skipped.
    if (FBadFileCreator->HasRows())
      RecordError(Exception(QStringLiteral("Please see the Bad File: ") +
                            FBadFileCreator->FileName() + QStringLiteral(".")));
  } catch (const std::exception& error) {
    RecordError(error);
    return;
  }
  TIterativeConverter::EndConvert();
}

void TGridDataConverter::Finish() {
  // Both are checked because Init may have stopped before setting them.
  if (FBadFileCreator) FBadFileCreator->Finish();
  if (FDataReader) FDataReader->Close();
}

bool TGridDataConverter::HasNext() {
  // Calls are timed only when FTimeNextRow is set, so the untimed path adds no clock reads.
  if (!FTimeNextRow) return FDataReader->HasNext();
  const TClock::time_point start = TClock::now();
  const bool more = FDataReader->HasNext();
  FNextRowTime += TClock::now() - start;
  return more;
}

void TGridDataConverter::Next() {
  if (!FTimeNextRow) {
    FDataReader->Next();
    return;
  }
  const TClock::time_point start = TClock::now();
  FDataReader->Next();
  FNextRowTime += TClock::now() - start;
}

void TGridDataConverter::ReportPhaseTimes() {
  const TDataReader::TReadAheadTimes reading = FDataReader->GetReadAheadTimes();
  QString line = QStringLiteral("Phase times: open %1 s, rows %2 s")
                     .arg(Seconds(FOpenTime), 0, 'f', 3)
                     .arg(Seconds(FLoopTime), 0, 'f', 3);
  if (FTimeNextRow)
    line += QStringLiteral(" (next row %1 s)").arg(Seconds(FNextRowTime), 0, 'f', 3);
  // The reading-thread part appears only when the thread reported some time.
  if (reading.CpuSeconds > 0 || reading.WaitSeconds > 0)
    line += QStringLiteral(", reading thread %1 s CPU (waited for %2 s)")
                .arg(reading.CpuSeconds, 0, 'f', 3)
                .arg(reading.WaitSeconds, 0, 'f', 3);
  line += QStringLiteral(", write %1 s").arg(Seconds(FWriteTime), 0, 'f', 3);
  Debug(line);
  if (FPhaseTimes) std::fprintf(stderr, "%s\n", qPrintable(line));
}

bool TGridDataConverter::IsTotalUnknown() const {
  // The total is unknown when the reader says so or when CalcTotalRows stored -1.
  return (FDataReader && FDataReader->IsRecordCountUnknown()) || FStatus.FTotalRows == -1;
}

void TGridDataConverter::CalcTotalRows() {
  FStatus.FTotalRows = FDataReader->GetRecordCount();
  Debug(QStringLiteral("CalcTotalRows: %1").arg(FStatus.FTotalRows));
}

int TGridDataConverter::GetCurrentIndex() const {
  return FDataReader ? FDataReader->GetRecNo() : 0;
}

void TGridDataConverter::RejectRow(const QString& text, const std::exception& error,
                                   bool toBadFile) {
  // Counted before the bad file is written, so a row is counted even when its file line fails.
  ++FStatus.FErrorCount;
  if (toBadFile) FBadFileCreator->WriteRecord();
  RecordRowError(text, error);
}

QString TGridDataConverter::WriteErrorText() {
  QString text = QStringLiteral("Write Data Error, at: ") + FDataReader->GetPositionText() +
                 QStringLiteral("\r\n");
  for (int j = 0; j < FColumnCount; ++j) {
    // For example, a column 0 value " abc " adds "Col: 0  Value: abc  Length: 3".
    FDataReader->GetValue(j, FValue);
    const QString value = FValue.trimmed();
    text += QStringLiteral("Col: %1  Value: ").arg(j) + value +
            QStringLiteral("  Length: %1\r\n").arg(value.size());
  }
  return text;
}

void TGridDataConverter::ConvertOneRecord() {
  FDataWriter->BeginRecord();
  // The whole row is read first: a value that cannot be read rejects the row
  // before any of its cells is set.
  if (FValues.size() != size_t(FColumnCount)) {
    // The buffers are resized only when the column count changes; otherwise they are reused row
    // after row.
    FValues.assign(size_t(FColumnCount), QString());
    FClasses.assign(size_t(FColumnCount), TValueClass::ByType);
  }
  for (int i = 0; i < FColumnCount; ++i) {
    try {
      FDataReader->GetFilteredValue(i, FValues[size_t(i)]);
      FClasses[size_t(i)] = FDataReader->GetValueClass(i);
    } catch (const std::exception& error) {
      Debug(QStringLiteral("TGridDataConverter.ConvertOneRecord DataReader.FilteredValue(%1)")
                .arg(i));
      // A read failure sends nothing to the bad file, because the row's values could not all be
      // read.
      RejectRow(QStringLiteral("Read Data Error, at: ") + FDataReader->GetPositionText(), error,
                false);
      return;
    }
  }
  // The writer sees the whole row before any cell is set.
  FDataWriter->PrepareRecord(FValues.data(), FClasses.data(), FColumnCount);
  for (int i = 0; i < FColumnCount; ++i) {
    try {
      FDataWriter->SetValueOfClass(i, FValues[size_t(i)], FClasses[size_t(i)]);
    } catch (const std::exception& error) {
      Debug(QStringLiteral("TGridDataConverter.ConvertOneRecord DataWriter.SetValue(%1)").arg(i));
      // A set failure rejects the row into the bad file with the reader's raw values.
      RejectRow(QStringLiteral("Set Value Error, at ") + FDataReader->GetPositionText() +
                    QStringLiteral(", Col: %1 [").arg(i) + FDataReader->GetColumnName(i) +
                    QStringLiteral("], Value: ") + FValues[size_t(i)],
                error, true);
      return;
    }
  }
  try {
    FDataWriter->Write();
  } catch (const std::exception& error) {
    // FErrorCount still holds the count before this row, because RejectRow raises it afterwards.
    if (FStatus.FErrorCount < kWriteErrorLines)
      Debug(QStringLiteral("TGridDataConverter.ConvertOneRecord DataWriter.Write ") +
            FDataReader->GetPositionText() + QStringLiteral(": ") + ExceptionMessage(error));
    else if (FStatus.FErrorCount == kWriteErrorLines)
      Debug("TGridDataConverter.ConvertOneRecord DataWriter.Write Error Count>20");
    RejectRow(WriteErrorText(), error, true);
  }
}
