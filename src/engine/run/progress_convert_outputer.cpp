/*
 * Feeds a progress monitor from the row loop's start, progress and end events, and writes each
 * line to the text-box hook and then to the log. The monitor and both hooks are optional, and each
 * is checked before use.
 */
#include "engine/run/progress_convert_outputer.h"

#include "engine/convert/convert_status.h"
#include "engine/convert/elapsed_time.h"

// For example, 50 rows give a step of 1, 250 rows give (250+99)/100 = 3, 10,000 give 100, and
// 20,000 give 100.
int TProgressConvertOutputer::UpdateStepFor(int total) {
  if (total < 100) return 1;
  if (total <= 10000) return (total + 99) / 100;
  return 100;
}

void TProgressConvertOutputer::Output(const QString& text) {
  if (FLineHook) FLineHook(text);
  TConvertOutputer::Output(text);
}

void TProgressConvertOutputer::Clear() {
  if (FClearHook) FClearHook();
  if (FMonitor) FMonitor->Reset();
}

void TProgressConvertOutputer::OnError(TConvertStatus& status) {
  Output(status.FLastError);
}

void TProgressConvertOutputer::OnStart(TConvertStatus& status) {
  if (!FMonitor) return;
  FMonitor->SetStartTick(status.Now());
  FMonitor->SetMax(status.FTotalRows);
  FMonitor->SetUpdateStep(UpdateStepFor(status.FTotalRows));
  FMonitor->Progress(0);
}

void TProgressConvertOutputer::OnEnd(TConvertStatus& status) {
  if (FMonitor) {
    // The maximum is set again from the status before Finish, so the final position is measured
    // against the total known at the end.
    FMonitor->SetMax(status.FTotalRows);
    FMonitor->Finish(status.FConvertedRows);
  }
  QString text = QString::number(status.FConvertedRows) + QStringLiteral(" records") +
                 QStringLiteral(",    Elapsed: ") + FormatElapsed(status.Elapsed());
  if (!status.FSourceText.isEmpty() && !status.FDestText.isEmpty())
    text +=
        QStringLiteral(".    ") + status.FSourceText + QStringLiteral(",    ") + status.FDestText;
  text += QStringLiteral(".    ");
  if (status.FErrorCount > 0)
    text += QStringLiteral("%1 rows can not convert.").arg(status.FErrorCount);
  if (FMonitor) FMonitor->ShowText(text);
  Output(text);
  if (!status.FDataNotes.isEmpty()) Output(status.FDataNotes);
  // The error text holds a pointer to the log when a last error is set, followed by the status
  // message. The monitor shows it only when it is non-empty.
  QString error;
  if (!status.FLastError.isEmpty()) error += QStringLiteral("Error, please see log.    ");
  if (!status.FMessage.isEmpty()) error += status.FMessage;
  if (!error.isEmpty() && FMonitor) FMonitor->ShowError(error);
}

void TProgressConvertOutputer::OnProgress(TConvertStatus& status) {
  if (FMonitor) FMonitor->Progress(status.FConvertedRows);
}
