/*
 * Connects a Convert page's progress controls to a conversion run. The packages look up controls
 * on the page by object name. CreateView binds the monitor and the memo to the output package's
 * controls, and the N-item variant builds a batch outputer from whichever item controls the page
 * has. Execute checks each logon, restores a title changed by Stop, points the outputer at the
 * session's log file and runs the executor, which reports through the outputer to the monitor.
 * SetSession must come before Execute, because Execute reads the session's log file setting
 * without checking for null.
 */
#include "ui/pages/execute_controllers.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

#include "db/db_global_store.h"
#include "db/db_logon.h"
#include "db/db_object_factory.h"
#include "engine/models/convert_kinds.h"
#include "engine/models/convert_misc_options.h"
#include "engine/models/convert_type_options.h"
#include "engine/session/convert_session.h"
#include "ui/framework/user_dialogs.h"

// --- packages -------------------------------------------------------------------------

void TOutputUIPackage::FindControls(QWidget* owner) {
  pbConvert = FindControl<QProgressBar>(owner, QStringLiteral("pbConvert"));
  lblMessage = FindControl<QLabel>(owner, QStringLiteral("lblMessage"));
  lblNotify = FindControl<QLabel>(owner, QStringLiteral("lblNotify"));
  lblPercent = FindControl<QLabel>(owner, QStringLiteral("lblPercent"));
  memOutput = FindControl<QPlainTextEdit>(owner, QStringLiteral("memOutput"));
}

void TConvertExecuteUIPackage::FindControls(QWidget* owner) {
  Output.FindControls(owner);
  btnView = FindControl<QPushButton>(owner, QStringLiteral("btnView"));
}

void TNItemConvertExecuteUIPackage::FindControls(QWidget* owner) {
  TConvertExecuteUIPackage::FindControls(owner);
  // A page with its own grid shows per-item results there and has no batch progress controls. In
  // that case the batch fields stay null, and the N-item controller's CreateView relies on this to
  // skip the progress outputer.
  if (FindComponent(owner, QStringLiteral("grdTables"))) {
    grdTables = FindControl<QTableWidget>(owner, QStringLiteral("grdTables"));
    return;
  }
  pbBatch = FindControl<QProgressBar>(owner, QStringLiteral("pbBatch"));
  lblBatchMessage = FindControl<QLabel>(owner, QStringLiteral("lblBatchMessage"));
  lblBatchNotify = FindControl<QLabel>(owner, QStringLiteral("lblBatchNotify"));
  lblBatchPercent = FindControl<QLabel>(owner, QStringLiteral("lblBatchPercent"));
}

QTableWidget* TNItemConvertExecuteUIPackage::ResultGrid() const {
  // Prefers the page's own grid, else asks the provider set through SetItemGridProvider. Returns
  // null when neither exists or when the provider's grid is not a QTableWidget.
  if (grdTables) return grdTables;
  return FGridProvider ? qobject_cast<QTableWidget*>(FGridProvider->ItemGrid()) : nullptr;
}

std::array<int, 4> TNItemConvertExecuteUIPackage::ResultColumns() const {
  // The provider's columns apply only when its grid is the one ResultGrid returns. The page's own
  // grid, or no provider at all, uses the fixed columns 1, 4, 5 and 2.
  if (FGridProvider && !grdTables) return FGridProvider->ItemGridColumns();
  return {1, 4, 5, 2};
}

// --- controllers -----------------------------------------------------------------------

TConvertSessionExecuteController::TConvertSessionExecuteController() {
  // Reports run from the executor to the outputer to the monitor. All three are members of this
  // controller, so these pointers refer to sibling fields.
  FOutputer.SetMonitor(&FMonitor);
  FExecutor.SetOutputer(&FOutputer);
  // The row loop checks the clock now and then and hands control to the user
  // interface at most every kProcessEventsIntervalMs.
  FExecutor.SetProcessEvents([] { QCoreApplication::processEvents(QEventLoop::AllEvents); },
                             kProcessEventsIntervalMs);
}

TConvertSessionExecuteController::~TConvertSessionExecuteController() = default;

void TConvertSessionExecuteController::SetSession(TConvertSession* session) {
  FSession = session;
  FExecutor.SetSession(session);
}

void TConvertSessionExecuteController::CreateView() {
  auto& package =
      CheckedDowncast<TConvertExecuteUIPackage>(FUIPackage, QStringLiteral("TUIPackage"));
  TOutputUIPackage& output = package.Output;
  FMonitor.Bind(output.pbConvert, output.lblMessage, output.lblPercent, output.lblNotify);
  // FMemo is a QPointer, so the hooks below do nothing once the memo widget has been destroyed.
  FMemo = output.memOutput;
  FOutputer.SetLineHook([this](const QString& line) {
    if (!FMemo) return;
    FMemo->appendPlainText(line);
    // repaint paints at once instead of waiting for the event loop, which the run only reaches
    // every kProcessEventsIntervalMs.
    FMemo->repaint();
  });
  FOutputer.SetClearHook([this] {
    if (FMemo) FMemo->clear();
  });
}

bool TConvertSessionExecuteController::Execute() {
  // The source is checked first, then the target. The first failed connection check ends Execute
  // before the display is cleared or anything is written.
  for (TDBObjectFactory* factory :
       {TDBGlobalStore::SourceDBObjectFactory, TDBGlobalStore::DestDBObjectFactory}) {
    if (!factory) continue;
    TDBLogon& logon = factory->GetLogon();
    // The target is checked only when it is a database of its own that was logged on.
    const bool target = factory == TDBGlobalStore::DestDBObjectFactory;
    // When the source and target factories are the same object, that logon is checked once, as the
    // source.
    if (target && (factory == TDBGlobalStore::SourceDBObjectFactory || !logon.IsConnected()))
      continue;
    logon.SetShowMessage([](const QString& message) { TUserDialogs::ShowMessage(message); });
    if (!logon.CheckConnection()) return false;
  }
  // A Stop during an earlier run left the stop title; the title saved before that Stop is put back
  // here.
  if (FTitleChanged) {
    QGuiApplication::setApplicationDisplayName(FTitleBeforeStop);
    FTitleChanged = false;
  }
  // The log file is read from the session's misc options on every run, so a change made between
  // runs takes effect.
  FOutputer.SetLogFile(FSession->Misc().GetLogFile());
  FOutputer.Clear();
  FOutputer.Output(QStringLiteral("Converting..."));
  return FExecutor.Execute();
}

void TConvertSessionExecuteController::Stop() {
  FExecutor.Stop();
  // Only the first Stop since the last Execute saves the title, so a repeated Stop does not save
  // the stop title as the one to restore.
  if (!FTitleChanged) FTitleBeforeStop = QGuiApplication::applicationDisplayName();
  FTitleChanged = true;
  QGuiApplication::setApplicationDisplayName(QStringLiteral("TarveloConvert Stop"));
}

void TNItemConvertSessionExecuteController::CreateView() {
  TConvertSessionExecuteController::CreateView();
  auto& package =
      CheckedDowncast<TNItemConvertExecuteUIPackage>(FUIPackage, QStringLiteral("TUIPackage"));
  // The page's own item grid, else its progress over items; a Map page's
  // item grid gets the per-item results as well.
  std::vector<std::unique_ptr<TBatchOutputer>> outputers;
  if (package.pbBatch) {
    auto outputer = std::make_unique<TProgressBatchOutputer>();
    // The items word follows the session's source type; it is empty when no session is set.
    const QString word =
        FSession ? GetItemsWord(FSession->ConvertTypeOptions().GetSourceType()) : QString();
    outputer->Bind(package.pbBatch, package.lblBatchMessage, package.lblBatchPercent,
                   package.lblBatchNotify, word);
    outputers.push_back(std::move(outputer));
  }
  if (QTableWidget* grid = package.ResultGrid()) {
    auto outputer = std::make_unique<TGridBatchOutputer>();
    outputer->Bind(grid, package.ResultColumns());
    outputers.push_back(std::move(outputer));
  }
  // A single outputer is used directly, and two are wrapped in a tee so that both receive each
  // item. With none, FBatchOutputer keeps whatever it held before.
  if (outputers.size() == 1)
    FBatchOutputer = std::move(outputers.front());
  else if (!outputers.empty())
    FBatchOutputer = std::make_unique<TTeeBatchOutputer>(std::move(outputers));
  // The executor gets a non-owning pointer, which is null if no batch outputer was ever built;
  // FBatchOutputer keeps ownership.
  FExecutor.SetBatchOutputer(FBatchOutputer.get());
}
