#pragma once
// Drives a progress display: its maximum, position, final position, and two
// texts (an error line and an information line). The widget-bound monitor
// lives with the wizard pages; TMockProgressMonitor does nothing.
#include <QString>

class TProgressMonitor {
 public:
  virtual ~TProgressMonitor() = default;
  // -1: the total is unknown.
  virtual void SetMax(int total) = 0;
  virtual void Progress(int position) = 0;
  virtual void Finish(int position) = 0;
  virtual void Reset() = 0;
  virtual void ShowError(const QString& text) = 0;
  virtual void ShowText(const QString& text) = 0;

  // When the item started, for elapsed and remaining times; the rows between
  // two updates of the display (0 is taken as 1).
  void SetStartTick(qint64 tick) { FStartTick = tick; }
  qint64 StartTick() const { return FStartTick; }
  void SetUpdateStep(int step) { FUpdateStep = step; }
  int UpdateStep() const { return FUpdateStep < 1 ? 1 : FUpdateStep; }

 protected:
  qint64 FStartTick = 0;
  int FUpdateStep = 1;
};

class TMockProgressMonitor : public TProgressMonitor {
 public:
  void SetMax(int) override {}
  void Progress(int) override {}
  void Finish(int) override {}
  void Reset() override {}
  void ShowError(const QString&) override {}
  void ShowText(const QString&) override {}
};
