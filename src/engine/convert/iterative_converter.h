#pragma once
// The generic row loop of one item: Init, StartConvert, the loop, EndConvert,
// and Finish exactly once (also after a failure, which then goes on to the
// caller). The loop stops when the user stops it, when the error limit is
// exceeded, or at the end of the row window, and reports through its status.
//
// While rows are converted the loop calls the process-events hook, through which
// a user interface handles pending events (the Stop button, progress painting);
// a command-line run leaves it empty and pays one test per row. With a hook the
// loop reads the clock only every so many rows (a count that adapts to the row
// speed, so the clock is read a few times per interval) and calls the hook when
// the interval has passed since its last call.
#include <QString>
#include <exception>
#include <functional>

#include "engine/convert/convert_status.h"

class TIterativeConverter {
 public:
  using TProcessEvents = std::function<void()>;

  virtual ~TIterativeConverter() = default;

  virtual void Init() {}
  // Counts the rows and resets the status; fires OnStart. The stop flag is
  // left as it is: a Stop that came while the item opened ends it before its
  // first row.
  virtual void StartConvert();
  // Without stop and errors the total becomes the converted rows; fires OnEnd.
  virtual void EndConvert();
  virtual void Finish() {}
  virtual bool HasNext() = 0;
  virtual void Next() = 0;
  virtual void ConvertOneRecord() = 0;
  virtual bool IsTotalUnknown() const;
  virtual void CalcTotalRows() = 0;
  virtual int GetCurrentIndex() const = 0;

  // True, or raises the exception that ended the item.
  bool Execute();
  // The loop ends before the next row; a Stop before the loop began ends the
  // item before its first row.
  void Stop() { FStopped = true; }
  // Called by the owner of the run when a run begins.
  void ClearStop() { FStopped = false; }
  bool IsStopped() const { return FStopped; }
  // Stop flag, error limit ("Maxinum error count (n) exceeded. ", OnMessage),
  // end of the row window; in this order.
  bool ShouldStop();
  void ConvertLoop();
  // FLastError = "On record index " + index + ", " + message; OnError; error line.
  void RecordError(const std::exception& error);
  // FLastError = text + CRLF + message; OnError; an error line for the first
  // five of an item.
  void RecordRowError(const QString& text, const std::exception& error);

  static constexpr int kDefaultProcessEventsInterval = 50;  // milliseconds
  static constexpr int kMaxRowsPerClockCheck = 4096;

  void SetProcessEvents(TProcessEvents hook, int intervalMs = kDefaultProcessEventsInterval) {
    FProcessEvents = std::move(hook);
    FProcessEventsInterval = intervalMs;
  }
  // Rows between two readings of the clock at the moment (for tests).
  int RowsPerClockCheck() const { return FRowsPerClockCheck; }
  void SetErrorsToAllow(int count) { FErrorsToAllow = count; }
  int ErrorsToAllow() const { return FErrorsToAllow; }
  TConvertStatus& Status() { return FStatus; }
  const TConvertStatus& Status() const { return FStatus; }
  // Where the loop is ("HasNext", "ConvertOneRecord", "DoAfterConvertOneRecord",
  // "Next") and how many rows it handled; describe where an item failed.
  const QString& Step() const { return FStep; }
  int LoopCount() const { return FLoopCount; }

 protected:
  bool FStopped = false;
  int FErrorsToAllow = 0;
  TConvertStatus FStatus;
  int FLoggedErrors = 0;
  int FLoopCount = 0;
  QString FStep;
  TProcessEvents FProcessEvents;

 private:
  // The clock check of the process-events hook; called when a hook is set.
  void MaybeProcessEvents();

  int FProcessEventsInterval = kDefaultProcessEventsInterval;
  int FRowsPerClockCheck = 1;
  int FRowsSinceClockCheck = 0;
  qint64 FLastClockCheck = 0;
  qint64 FLastProcessEvents = 0;
};
