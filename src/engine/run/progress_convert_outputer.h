#pragma once
// The outputer of the progress page: lines go to the page's text box (through
// the line hook) and to the log file; the row loop's progress drives a progress
// monitor (not owned). The hooks keep this class free of widgets.
#include <functional>

#include "engine/run/convert_outputer.h"
#include "engine/run/progress_monitor.h"

class TProgressConvertOutputer : public TConvertOutputer {
 public:
  using TLineHook = std::function<void(const QString&)>;
  using TClearHook = std::function<void()>;

  void SetMonitor(TProgressMonitor* monitor) { FMonitor = monitor; }
  TProgressMonitor* Monitor() const { return FMonitor; }
  // Appends a line to the progress page's text box.
  void SetLineHook(TLineHook hook) { FLineHook = std::move(hook); }
  // Empties the progress page's text box.
  void SetClearHook(TClearHook hook) { FClearHook = std::move(hook); }

  // The text box line first, then the log file.
  void Output(const QString& text) override;
  // Empties the text box and resets the monitor.
  void Clear() override;
  void OnError(TConvertStatus& status) override;
  void OnMessage(TConvertStatus&) override {}
  // Start time, maximum and update step (1 below 100 rows, total / 100 rounded
  // up up to 10,000 rows, 100 above), position 0.
  void OnStart(TConvertStatus& status) override;
  // Final position, the summary text (ShowText and Output), the data notes
  // (Output) and, after errors or an early stop, the error text (ShowError).
  void OnEnd(TConvertStatus& status) override;
  void OnProgress(TConvertStatus& status) override;

  // The update step of the progress display for a total.
  static int UpdateStepFor(int total);

 private:
  TProgressMonitor* FMonitor = nullptr;
  TLineHook FLineHook;
  TClearHook FClearHook;
};
