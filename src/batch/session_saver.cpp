/*
 * Saves one session through TBatchUi dialogs: NeedSave asks only about a non-blank, changed
 * session, and ShowSaveDialog fills a save request from the session, saves to the request's file
 * name on confirmation and keeps the batch choice for MakeBatchFile.
 */
#include "batch/session_saver.h"

#include "batch/batch_ui.h"
#include "engine/session/task_session.h"

bool TSessionSaver::NeedSave() {
  return !FSession.IsBlank() && FSession.IsChanged() && AskSave();
}

bool TSessionSaver::AskSave() {
  return TBatchUi::ConfirmYesNo(QStringLiteral("Save changed session now?\r\n") +
                                FSession.GetDescription());
}

QString TSessionSaver::SaveDialogDescription(const TTaskSession& session) {
  QString description = session.GetDescription();
  // The "\r\n" pair is replaced first so it becomes two blanks, not four; lone line feeds and
  // carriage returns follow.
  description.replace(QStringLiteral("\r\n"), QStringLiteral("  "));
  description.replace(QLatin1Char('\n'), QStringLiteral("  "));
  description.replace(QLatin1Char('\r'), QStringLiteral("  "));
  return QStringLiteral("Save Session (") + description + QLatin1Char(')');
}

void TSessionSaver::ShowSaveDialog() {
  TSessionSaveRequest request;
  request.FileName = FSession.GetFileName();
  request.Filter = FSession.GetFilter();
  request.DefaultExt = FSession.GetDefaultExt();
  request.Description = SaveDialogDescription(FSession);
  if (TBatchUi::ExecuteSessionSaveDialog(request)) FSession.SaveToFile(request.FileName);
  // Taken even when the dialog was not confirmed, so MakeBatchFile reports whatever the request
  // carried back.
  FMakeBatchFile = request.MakeBatchFile;
}
