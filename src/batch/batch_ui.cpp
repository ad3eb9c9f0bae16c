/*
 * Keeps one process-wide IBatchUi and forwards each static TBatchUi call to it. When none is
 * installed, each call logs a debug line on the global logger and returns false.
 */
#include "batch/batch_ui.h"

#include "logging/log.h"
#include "logging/logger.h"

namespace {

// A function-local static is built on first use, so Set and Get do not depend on the order of
// static initialisation.
std::shared_ptr<IBatchUi>& Installed() {
  static std::shared_ptr<IBatchUi> ui;
  return ui;
}

void LogMissing(const char* what) {
  TLog::GetLogger().Debug(QStringLiteral("No user interface for the %1; taken as cancelled")
                              .arg(QString::fromLatin1(what)));
}

}  // namespace

void TBatchUi::Set(std::shared_ptr<IBatchUi> ui) {
  Installed() = std::move(ui);
}

IBatchUi* TBatchUi::Get() {
  return Installed().get();
}

bool TBatchUi::ConfirmYesNo(const QString& text) {
  if (IBatchUi* ui = Get()) return ui->ConfirmYesNo(text);
  LogMissing("question");
  return false;
}

bool TBatchUi::ExecuteSessionSaveDialog(TSessionSaveRequest& request) {
  if (IBatchUi* ui = Get()) return ui->ExecuteSessionSaveDialog(request);
  LogMissing("Save Session dialog");
  return false;
}

bool TBatchUi::ExecuteBatchFileDialog(TLogonBatchOptions& options) {
  if (IBatchUi* ui = Get()) return ui->ExecuteBatchFileDialog(options);
  LogMissing("Create Batch File dialog");
  return false;
}
