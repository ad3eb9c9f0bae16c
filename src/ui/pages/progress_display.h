#pragma once
// The progress displays of interactive runs.
//
// TGUIProgressMonitor drives a progress bar and three labels: the percent
// label ("%.0f %%"), the information label (rows done of the total with the
// elapsed and remaining time, then the closing summary) and the error label
// (notices, shown in blue). The information and error labels show their text
// also as hint. Every change repaints its control at once, since the row loop
// runs on the user-interface thread.
//
// TProgressBatchOutputer counts the items of a multi-item run on a monitor of
// its own; TGridBatchOutputer writes each item's result into the grid that
// lists the items; TTeeBatchOutputer passes the reports to both.
#include <QPointer>
#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "engine/run/batch_outputer.h"
#include "engine/run/progress_monitor.h"

class QLabel;
class QProgressBar;
class QTableWidget;

class TGUIProgressMonitor : public TProgressMonitor {
 public:
  // Binds the controls (none owned); the error label's font becomes blue.
  void Bind(QProgressBar* bar, QLabel* info, QLabel* percent, QLabel* error);

  void SetMax(int total) override;
  void Progress(int position) override;
  void Finish(int position) override;
  void Reset() override;
  void ShowError(const QString& text) override;
  void ShowText(const QString& text) override;
  // Adds four blanks and the text to the information label.
  void AppendText(const QString& text);

  void SetUnit(const QString& unit) { FUnit = unit; }
  const QString& Unit() const { return FUnit; }
  int Total() const { return FTotal; }
  bool TotalUnknown() const { return FTotalUnknown; }

 private:
  void MoveBar(int position, bool finishing);
  void SetLabel(QLabel* label, const QString& text, bool hint);

  QPointer<QProgressBar> FBar;
  QPointer<QLabel> FInfo;
  QPointer<QLabel> FPercent;
  QPointer<QLabel> FError;
  QString FUnit = QStringLiteral("records");
  int FTotal = 0;
  bool FTotalUnknown = false;
};

class TProgressBatchOutputer : public TBatchOutputer {
 public:
  // The monitor counts items with the given word ("tables").
  void Bind(QProgressBar* bar, QLabel* info, QLabel* percent, QLabel* error, const QString& unit);

  void SetSource(const QString& sourceName) override;
  void SetResult(const QString& resultWord) override;
  void SetRecords(int convertedRows) override;
  void SetDest(const QString& destName) override;
  void Start() override;
  void SetItemCount(int count) override;
  void Finish(int totalRows) override;
  void ShowMessage(const QString& text) override;

  TGUIProgressMonitor& Monitor() { return FMonitor; }
  int Counted() const { return FCounted; }

 private:
  void Update();

  TGUIProgressMonitor FMonitor;
  QString FSource;
  QString FDest;
  int FRecords = 0;
  int FCounted = 0;
};

class TGridBatchOutputer : public TBatchOutputer {
 public:
  // The grid (not owned) and its column positions: source name, result, rows,
  // destination name.
  void Bind(QTableWidget* grid, const std::array<int, 4>& columns);

  void SetSource(const QString& sourceName) override;
  void SetResult(const QString& resultWord) override;
  void SetRecords(int convertedRows) override;
  void SetDest(const QString& destName) override;
  void Start() override;
  void SetItemCount(int) override {}
  void Finish(int) override {}
  void ShowMessage(const QString&) override {}

  int CurrentRow() const { return FRow; }

 private:
  void SetCell(int column, const QString& text);

  QPointer<QTableWidget> FGrid;
  std::array<int, 4> FColumns{1, 4, 5, 2};
  int FRow = -1;
};

// Passes every report to each of its outputers in turn: the Convert page's
// progress over items and the item grid of the Map page.
class TTeeBatchOutputer : public TBatchOutputer {
 public:
  explicit TTeeBatchOutputer(std::vector<std::unique_ptr<TBatchOutputer>> outputers)
      : FOutputers(std::move(outputers)) {}

  void SetSource(const QString& sourceName) override;
  void SetResult(const QString& resultWord) override;
  void SetRecords(int convertedRows) override;
  void SetDest(const QString& destName) override;
  void Start() override;
  void SetItemCount(int count) override;
  void Finish(int totalRows) override;
  void ShowMessage(const QString& text) override;

 private:
  std::vector<std::unique_ptr<TBatchOutputer>> FOutputers;
};
