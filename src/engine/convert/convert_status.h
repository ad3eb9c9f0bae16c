#pragma once
// The state of the item being converted, reported through five events that
// outputers and progress displays subscribe to. Reset at the start of every
// item; it keeps its values after the item until the next one starts, so the
// executor can read the totals.
#include <QString>
#include <functional>

class TConvertStatus {
 public:
  using TEvent = std::function<void(TConvertStatus&)>;
  using TClock = std::function<qint64()>;

  TConvertStatus();

  // Milliseconds since the item started.
  qint64 Elapsed() const;
  qint64 Now() const { return FClock(); }
  // The tick source; a monotonic millisecond clock by default.
  void SetClock(TClock clock) { FClock = std::move(clock); }

  // Fire an event when it is set.
  void DoStart() { Fire(OnStart); }
  void DoEnd() { Fire(OnEnd); }
  void DoError() { Fire(OnError); }
  void DoMessage() { Fire(OnMessage); }
  void DoProgress() { Fire(OnProgress); }

  int FTotalRows = 0;      // rows the reader reports; -1 unknown
  int FConvertedRows = 0;  // current row minus rejected rows, never below 0
  int FErrorCount = 0;     // rejected rows and row-level errors of the item
  qint64 FStartTick = 0;
  qint64 FEndTick = 0;
  QString FMessage;  // why the loop stopped early
  // What the sink changed on the way ("Data notes: ..."), set before OnEnd;
  // empty when every value was written as it came.
  QString FDataNotes;
  QString FLastError;
  QString FSourceText;
  QString FDestText;

  TEvent OnStart;
  TEvent OnEnd;
  TEvent OnError;
  TEvent OnMessage;
  TEvent OnProgress;

 private:
  void Fire(const TEvent& event) {
    if (event) event(*this);
  }

  TClock FClock;
};
