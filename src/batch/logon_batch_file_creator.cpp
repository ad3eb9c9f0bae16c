/*
 * Opens the batch-file dialog on fresh options. The base class fills nothing in, and the logon
 * subclass copies its two connection option pointers into the options before the dialog. The
 * session variant also derives fields from the session file.
 */
#include "batch/logon_batch_file_creator.h"

#include "batch/batch_options.h"
#include "batch/batch_ui.h"

bool TBatchFileCreator::CreateBatchFile() {
  TLogonBatchOptions options;
  InitOptions(options);
  return TBatchUi::ExecuteBatchFileDialog(options);
}

bool TBatchFileCreator::CreateBatchFileForSession(const QString& sessionFile) {
  TLogonBatchOptions options;
  InitOptions(options);
  options.DeriveFromSessionFile(sessionFile);
  return TBatchUi::ExecuteBatchFileDialog(options);
}

void TLogonBatchFileCreator::InitOptions(TLogonBatchOptions& options) {
  options.FSourceLogonOption = FSourceLogonOption;
  options.FDestLogonOption = FDestLogonOption;
}
