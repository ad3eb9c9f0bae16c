#pragma once
// The Convert page's part: the packages that find its progress controls and
// the execute controllers that start and stop a run from the user interface.
//
// TOutputUIPackage        "pbConvert", "lblMessage", "lblNotify", "lblPercent", "memOutput"
// TConvertExecuteUIPackage its output package's controls, then "btnView"
// TNItemConvertExecuteUIPackage  the above; then the page's "grdTables" grid
//                         when it has one (per-item results in the grid), else
//                         "pbBatch", "lblBatchMessage", "lblBatchNotify",
//                         "lblBatchPercent" (a second progress bar over items;
//                         the Map page's item grid, when the wizard has one,
//                         gets the per-item results beside it)
//
// TConvertSessionExecuteController owns a progress outputer, its monitor and a
// session executor reporting to it; the N-item controller adds a batch
// outputer. Execute checks the connections, resets the display, writes
// "Converting..." and runs the executor; the row loop processes pending events
// now and then so Stop and the progress painting get through.
#include <QPointer>
#include <memory>

#include "engine/run/convert_session_executor.h"
#include "engine/run/progress_convert_outputer.h"
#include "ui/framework/convert_ui_package.h"
#include "ui/framework/part_controllers.h"
#include "ui/pages/progress_display.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

class TOutputUIPackage : public TPartUIPackage {
 public:
  void FindControls(QWidget* owner) override;

  QProgressBar* pbConvert = nullptr;
  QLabel* lblMessage = nullptr;
  QLabel* lblNotify = nullptr;
  QLabel* lblPercent = nullptr;
  QPlainTextEdit* memOutput = nullptr;
};

class TConvertExecuteUIPackage : public TPartUIPackage {
 public:
  void FindControls(QWidget* owner) override;

  TOutputUIPackage Output;
  QPushButton* btnView = nullptr;
};

class TNItemConvertExecuteUIPackage : public TConvertExecuteUIPackage, public IItemGridConsumer {
 public:
  void FindControls(QWidget* owner) override;
  void SetItemGridProvider(IItemGridProvider* provider) override { FGridProvider = provider; }
  // The grid of per-item results: the page's own, else the item map's.
  QTableWidget* ResultGrid() const;
  std::array<int, 4> ResultColumns() const;

  QTableWidget* grdTables = nullptr;
  QProgressBar* pbBatch = nullptr;
  QLabel* lblBatchMessage = nullptr;
  QLabel* lblBatchNotify = nullptr;
  QLabel* lblBatchPercent = nullptr;

 private:
  IItemGridProvider* FGridProvider = nullptr;
};

class TConvertSessionExecuteController : public TExecuteController {
 public:
  TConvertSessionExecuteController();
  ~TConvertSessionExecuteController() override;

  void SetSession(TConvertSession* session) override;
  void CreateView() override;
  bool Execute() override;
  // Stops the executor and titles the application "TarveloConvert Stop"; the
  // next run gives the application its title back.
  void Stop() override;

  TConvertSessionExecutor& Executor() { return FExecutor; }
  TProgressConvertOutputer& Outputer() { return FOutputer; }
  TGUIProgressMonitor& Monitor() { return FMonitor; }

 protected:
  TConvertSession* FSession = nullptr;
  TGUIProgressMonitor FMonitor;
  TProgressConvertOutputer FOutputer;
  TConvertSessionExecutor FExecutor;
  QPointer<QPlainTextEdit> FMemo;
  QString FTitleBeforeStop;
  bool FTitleChanged = false;
};

class TNItemConvertSessionExecuteController : public TConvertSessionExecuteController {
 public:
  void CreateView() override;
  TBatchOutputer* BatchOutputer() const { return FBatchOutputer.get(); }

 private:
  std::unique_ptr<TBatchOutputer> FBatchOutputer;
};

// Pending events are processed at most this often during a run.
constexpr int kProcessEventsIntervalMs = 50;
