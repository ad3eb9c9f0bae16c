#pragma once
// The progress line of a command-line run on a terminal: one line on standard
// error, rewritten in place, per item of the run —
//   From Table: orders  1,234,567 of 3,000,000 rows  41%  812,345 rows/s  00:00:02 left
// (without the count, the percent and the time left when the total is not
// known) and, when the item ends, its final state followed by a line break.
//
// The row loop reaches Update through its process-events hook, which reads the
// clock only every few thousand rows, so the line costs the loop nothing it
// would notice. A line is cut to the terminal's width, so the carriage return
// always returns to its start. While a line is shown, ClearActiveLine (called
// by the standard-error appender before an error line) wipes it, so the error
// stands on a line of its own; the next update draws the line again.
//
// Whether to show it at all is the caller's choice (ShouldShow: standard error
// is a terminal and the run was not asked to be quiet).
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

#include "engine/run/convert_outputer.h"

class TConvertStatus;

class TTerminalProgress {
 public:
  using TWrite = std::function<void(const QByteArray&)>;

  // Milliseconds between two redraws of the line.
  static constexpr int kUpdateInterval = 200;

  // Writes to standard error unless another writer is given (tests).
  explicit TTerminalProgress(TWrite write = {});
  ~TTerminalProgress();
  TTerminalProgress(const TTerminalProgress&) = delete;
  TTerminalProgress& operator=(const TTerminalProgress&) = delete;

  // Standard error is a terminal and quiet was not asked for.
  static bool ShouldShow(bool quiet);
  // Wipes the line of the progress being shown, if any.
  static void ClearActiveLine();

  void StartItem(const TConvertStatus& status);
  void Update(const TConvertStatus& status);
  void EndItem(const TConvertStatus& status);

  // The text of the line: the item, the rows (of the total when it is known,
  // total < 0 when not), the percent, the rate and, while running, the time left.
  static QString LineText(const QString& item, qint64 rows, qint64 total, qint64 elapsedMs,
                          bool finished);
  // Columns of the terminal; 0 when unknown (no limit is applied).
  void SetWidth(int columns) { FWidth = columns; }

 private:
  void Draw(const QString& text, bool endLine);
  void Wipe();

  TWrite FWrite;
  int FWidth = 0;
  bool FShown = false;  // a line is on the terminal and not ended
  QString FItem;
};

// The outputer of a command-line run around the log outputer: every line and
// event goes to the outputer it wraps (the log file); the start and end of each
// item go to the progress line as well (when one is shown), and an item's data
// notes to standard error as "warning: Data notes: ...".
class TProgressLineOutputer : public TConvertOutputer {
 public:
  // `progress` may be null: no progress line.
  TProgressLineOutputer(std::unique_ptr<TOutputer> inner, TTerminalProgress* progress);
  ~TProgressLineOutputer() override;

  void Attach() override;
  void Clear() override;
  void Output(const QString& text) override;
  void OnError(TConvertStatus& status) override;
  void OnMessage(TConvertStatus& status) override;
  void OnStart(TConvertStatus& status) override;
  void OnEnd(TConvertStatus& status) override;
  void OnProgress(TConvertStatus& status) override;

 private:
  std::unique_ptr<TOutputer> FInner;
  TConvertOutputer* FInnerConvert = nullptr;  // FInner as a convert outputer, when it is one
  TTerminalProgress* FProgress;
};
