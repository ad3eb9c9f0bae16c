#pragma once
// The batch layer's windows (IBatchUi of batch/batch_ui.h) as this program shows
// them: questions through UiDialogs, TSessionSaveDlg, TLogonBatchFileCreateDlg.
// Installed by RegisterUiClasses.
#include "batch/batch_ui.h"

class TBatchUiDialogs : public IBatchUi {
 public:
  bool ConfirmYesNo(const QString& text) override;
  bool ExecuteSessionSaveDialog(TSessionSaveRequest& request) override;
  bool ExecuteBatchFileDialog(TLogonBatchOptions& options) override;
};
