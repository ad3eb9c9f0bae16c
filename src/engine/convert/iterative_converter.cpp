/*
 * Implements the shared row loop of an item. Execute runs Init, StartConvert, ConvertLoop and
 * EndConvert in that order and calls Finish once, whether they succeed or throw. ConvertLoop asks
 * the subclass for rows through HasNext, ConvertOneRecord and Next, recounts the converted rows
 * after each one and paces the process-events hook by the clock. RecordError and RecordRowError
 * put a failure into the status before its OnError fires.
 */
#include "engine/convert/iterative_converter.h"

#include <algorithm>

#include "base/exception.h"
#include "logging/log.h"
#include "logging/logger.h"

namespace {
constexpr int kLoggedErrorsPerItem = 5;
}  // namespace

void TIterativeConverter::StartConvert() {
  FLoggedErrors = 0;
  // The total is computed before the counts are reset and OnStart fires; a total of -1 makes
  // IsTotalUnknown true, which turns off the row-window test in ShouldStop.
  CalcTotalRows();
  FStatus.FConvertedRows = 0;
  FStatus.FErrorCount = 0;
  FStatus.FMessage.clear();
  FStatus.FDataNotes.clear();
  FStatus.FLastError.clear();
  FStatus.FStartTick = FStatus.Now();
  FStatus.DoStart();
}

void TIterativeConverter::EndConvert() {
  // A clean run that ends at another count than the total (total 1000, 980 rows converted) reports
  // 980 as its total; after a stop or with errors the first total stays.
  if (!FStopped && FStatus.FErrorCount == 0 && FStatus.FConvertedRows != FStatus.FTotalRows)
    FStatus.FTotalRows = FStatus.FConvertedRows;
  FStatus.FEndTick = FStatus.Now();
  FStatus.DoEnd();
}

bool TIterativeConverter::IsTotalUnknown() const {
  return FStatus.FTotalRows == -1;
}

bool TIterativeConverter::Execute() {
  try {
    Init();
    StartConvert();
    ConvertLoop();
    EndConvert();
  } catch (...) {
    // On failure Finish still runs, and its own error is only logged at debug level, so the bare
    // throw rethrows the first exception.
    try {
      Finish();
    } catch (const std::exception& error) {
      TLog::GetLogger().Debug(ExceptionMessage(error));
    }
    throw;
  }
  // On success Finish runs outside the try, so an exception from it propagates without a second
  // call to Finish.
  Finish();
  return true;
}

bool TIterativeConverter::ShouldStop() {
  if (FStopped) return true;
  // A limit of zero or less turns the check off; with a limit of 3 the fourth error stops the
  // loop.
  if (FErrorsToAllow > 0 && FStatus.FErrorCount > FErrorsToAllow) {
    FStatus.FMessage = QStringLiteral("Maxinum error count (%1) exceeded. ").arg(FErrorsToAllow);
    TLog::GetLogger().Info(FStatus.FMessage);
    FStatus.DoMessage();
    return true;
  }
  // With a total of 10 the loop stops once GetCurrentIndex reaches 11.
  return !IsTotalUnknown() && GetCurrentIndex() > FStatus.FTotalRows;
}

void TIterativeConverter::MaybeProcessEvents() {
  if (++FRowsSinceClockCheck < FRowsPerClockCheck) return;
  FRowsSinceClockCheck = 0;
  const qint64 now = FStatus.Now();
  // Aim at a few clock readings per interval: fast rows read it rarely, slow
  // rows often enough that the interval is kept.
  const qint64 sinceCheck = now - FLastClockCheck;
  FLastClockCheck = now;
  // With a 50 ms interval and 5 ms since the last reading, 5*4=20<50 doubles the stride; a gap
  // over 25 ms halves it. It stays between 1 and kMaxRowsPerClockCheck.
  if (sinceCheck * 4 < FProcessEventsInterval && FRowsPerClockCheck < kMaxRowsPerClockCheck)
    FRowsPerClockCheck *= 2;
  else if (sinceCheck > FProcessEventsInterval / 2 && FRowsPerClockCheck > 1)
    FRowsPerClockCheck /= 2;
  // The hook fires only once a full interval has passed since its last call.
  if (now - FLastProcessEvents < FProcessEventsInterval) return;
  FLastProcessEvents = now;
  FProcessEvents();
}

void TIterativeConverter::ConvertLoop() {
  FLoopCount = 0;
  if (FProcessEvents) {
    // Each item learns its own row speed; a slow item after a fast one must
    // not wait thousands of rows for its first look at the clock.
    FRowsPerClockCheck = 1;
    FRowsSinceClockCheck = 0;
    FLastClockCheck = FLastProcessEvents = FStatus.Now();
  }
  FStep = QStringLiteral("HasNext");
  while (HasNext() && !ShouldStop()) {
    FStep = QStringLiteral("ConvertOneRecord");
    ConvertOneRecord();
    FStep = QStringLiteral("DoAfterConvertOneRecord");
    // Index 10 with 3 errors reports 7 converted rows; the result never drops below 0.
    FStatus.FConvertedRows = std::max(GetCurrentIndex() - FStatus.FErrorCount, 0);
    FStatus.DoProgress();
    if (FProcessEvents) MaybeProcessEvents();
    FStep = QStringLiteral("Next");
    Next();
    ++FLoopCount;
    FStep = QStringLiteral("HasNext");
  }
}

void TIterativeConverter::RecordError(const std::exception& error) {
  const QString message = ExceptionMessage(error);
  FStatus.FLastError = QStringLiteral("On record index %1, ").arg(GetCurrentIndex()) + message;
  FStatus.DoError();
  TLog::GetLogger().Error(message);
}

void TIterativeConverter::RecordRowError(const QString& text, const std::exception& error) {
  const QString message = ExceptionMessage(error);
  FStatus.FLastError = text + QStringLiteral("\r\n") + message;
  FStatus.DoError();
  if (FLoggedErrors < kLoggedErrorsPerItem) {
    TLog::GetLogger().Error(message);
    ++FLoggedErrors;
  }
}
