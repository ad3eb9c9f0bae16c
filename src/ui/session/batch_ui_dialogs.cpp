/*
 * Each method opens its dialog modally over the currently active window and returns whether the
 * user confirmed. The request or options are filled in by the dialog itself.
 */
#include "ui/session/batch_ui_dialogs.h"

#include <QApplication>

#include "ui/batch/batch_file_create_dlg.h"
#include "ui/main/user_dialogs.h"
#include "ui/session/session_save_dlg.h"

bool TBatchUiDialogs::ConfirmYesNo(const QString& text) {
  return UiDialogs::ConfirmYesNo(QApplication::activeWindow(), text);
}

bool TBatchUiDialogs::ExecuteSessionSaveDialog(TSessionSaveRequest& request) {
  TSessionSaveDlg dialog(QApplication::activeWindow());
  return dialog.Execute(request);
}

bool TBatchUiDialogs::ExecuteBatchFileDialog(TLogonBatchOptions& options) {
  TLogonBatchFileCreateDlg dialog(QApplication::activeWindow());
  return dialog.Execute(options);
}
