/*
 * Writes a run's errors, messages and per-item summaries as lines through the inherited Output.
 * Nothing is written on start or on progress.
 */
#include "engine/run/log_convert_outputer.h"

#include "engine/convert/convert_status.h"
#include "engine/convert/elapsed_time.h"

void TLogConvertOutputer::OnError(TConvertStatus& status) {
  Output(status.FLastError);
}

void TLogConvertOutputer::OnMessage(TConvertStatus& status) {
  Output(status.FMessage);
}

void TLogConvertOutputer::OnEnd(TConvertStatus& status) {
  // The source and destination texts are written only when both are set, each on its own line,
  // ahead of the summary.
  if (!status.FSourceText.isEmpty() && !status.FDestText.isEmpty()) {
    Output(status.FSourceText);
    Output(status.FDestText);
  }
  QString text = QString::number(status.FConvertedRows) + QStringLiteral(" records") +
                 QStringLiteral("    Elapsed: ") + FormatElapsed(status.Elapsed());
  // For example, 120 converted rows with 3 errors give "120 records    Elapsed: …" followed by ".
  // 3 rows can not convert.".
  if (status.FErrorCount > 0)
    text += QStringLiteral(".  %1 rows can not convert.").arg(status.FErrorCount);
  Output(text);
  if (!status.FDataNotes.isEmpty()) Output(status.FDataNotes);
}
