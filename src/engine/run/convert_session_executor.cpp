/*
 * Drives every item of a session through one grid converter. Execute resets the stop state, may
 * dump the session, wires the outputers to the converter's status, then calls ConvertItems.
 * ConvertItems configures, converts and finishes each item in turn, catching each item's failure,
 * reporting it and collecting its message in FReasons. Execute returns false only when an
 * exception reaches its own catch.
 */
#include "engine/run/convert_session_executor.h"

#include <QFile>

#include "base/app_folders.h"
#include "base/exception.h"
#include "base/process.h"
#include "base/text_file.h"
#include "engine/io/file_writer.h"
#include "engine/models/convert_kinds.h"
#include "engine/models/convert_type_options.h"
#include "engine/models/dest_options.h"
#include "engine/models/source_options.h"
#include "engine/models/source_set_options.h"
#include "engine/run/batch_outputer.h"
#include "engine/run/convert_outputer.h"
#include "engine/session/convert_session.h"
#include "logging/exception_stat.h"
#include "logging/log.h"
#include "logging/logger.h"

namespace {

const QString kFailed = QStringLiteral("Failed");
const QString kPartly = QStringLiteral("Partly");
const QString kSuccess = QStringLiteral("Success");

// The fallback entry for an item, e.g. index 2 gives "Item on index: 2".
QString ItemOnIndex(int index) {
  return QStringLiteral("Item on index: %1").arg(index);
}

}  // namespace

void TConvertSessionExecutor::SetSession(TConvertSession* session) {
  TSessionExecutor::SetSession(session);
  // A null session gives the converter a null item rather than leaving it the old one.
  FConverter.SetConvertItem(session ? &session->ConvertItem() : nullptr);
}

void TConvertSessionExecutor::SetProcessEvents(TIterativeConverter::TProcessEvents hook,
                                               int intervalMs) {
  FConverter.SetProcessEvents(std::move(hook), intervalMs);
}

bool TConvertSessionExecutor::Execute() {
  // A Stop from here on ends the run, even one that comes before the first
  // item's row loop (while its query opens or its rows are counted).
  FStopped = false;
  FConverter.ClearStop();
  // FDumpRecent -1 follows the process mode (dump only in GUI mode); 1 always dumps; 0 never
  // dumps.
  const bool dump = FDumpRecent < 0 ? TProcess::IsGUIMode() : FDumpRecent == 1;
  if (dump) DumpRecentSession();
  bool result = true;
  FReasons.clear();
  try {
    FItemCount = FSession->ItemCount();
    if (FBatchOutputer) {
      FBatchOutputer->Start();
      FBatchOutputer->SetItemCount(FItemCount);
    }
    // Only a TConvertOutputer gets the converter's status and event bindings; other outputers
    // receive text only.
    FConvertOutputer = dynamic_cast<TConvertOutputer*>(FOutputer);
    if (FConvertOutputer) {
      // The status must be set before Attach, which does nothing without one.
      FConvertOutputer->SetStatus(&FConverter.Status());
      FConvertOutputer->Attach();
    }
    ConvertItems();
  } catch (const std::exception& error) {
    const QString message = ExceptionMessage(error);
    // The outputer may be what failed (an unwritable log file); its second
    // failure must not escape the run.
    try {
      if (FOutputer) FOutputer->Output(message);
    } catch (const std::exception& outputError) {
      TLog::GetLogger().Debug(ExceptionMessage(outputError));
    }
    TLog::GetLogger().Error(QStringLiteral("In TConvertSessionExecutor.Execute, ") + message);
    FReasons.append(message);
    result = false;
  }
  // The error report of an interactive run says why, in the words the
  // Output and the command line use.
  TExceptionStat::ShowErrors(FReasons.isEmpty() ? QStringLiteral("Convert Has Exception.")
                                                : FReasons.join(QLatin1Char('\n')));
  // Item failures caught in ConvertItems leave the result true; they show only in the outputs and
  // the error report.
  return result;
}

void TConvertSessionExecutor::DumpRecentSession() {
  TLogger& logger = TLog::GetLogger();
  QString path;
  try {
    // The path is built inside the try, so a failure here is only logged, with the path possibly
    // still empty.
    path = GetAppDataFolder(kAppFolderName) + QStringLiteral("recent.") + FSession->GetDefaultExt();
    WriteTextFileAtomically(path, QByteArray("\r\n"));
  } catch (const std::exception& error) {
    logger.Debug(QStringLiteral("Cannot create template session file \"") + path +
                 QStringLiteral("\": ") + ExceptionMessage(error));
    return;
  }
  try {
    // The dump is read back into the debug log; failures here never end the run.
    FSession->DumpToFile(path);
    logger.Debug(ReadWholeTextFile(path));
  } catch (const std::exception& error) {
    logger.Debug(QStringLiteral("Cannot dump session file: ") + ExceptionMessage(error));
  }
}

void TConvertSessionExecutor::Announce(const QString& text) {
  if (FOutputer) FOutputer->Output(text);
  TLog::GetLogger().Debug(text);
}

void TConvertSessionExecutor::AnnounceStopped() {
  // A file writer names its file; any other sink is named by the session's destination item name.
  const auto* writer = dynamic_cast<const TFileWriter*>(FSession->ConvertItem().DataWriter());
  const QString target = writer ? writer->GetFileName() : FSession->GetItemDestName();
  QString text = QStringLiteral("Stopped after %1 rows: ").arg(FConverter.Status().FConvertedRows) +
                 target + QStringLiteral(" holds only these rows");
  if (writer && !writer->GetBackupFileName().isEmpty())
    text += QStringLiteral("; the former workbook is kept as ") + writer->GetBackupFileName();
  Announce(text);
}

void TConvertSessionExecutor::ReportItemFailure(const QString& place, const std::exception& error) {
  const QString message = ExceptionMessage(error);
  if (FOutputer) {
    FOutputer->Output(QStringLiteral("Convert Failed"));
    FOutputer->Output(QStringLiteral("ConvertSessionExecutor.Convert ") + place +
                      QStringLiteral(" Exception"));
    FOutputer->Output(message);
    // Only the exact trimmed text "I/O error 32" adds the hint to close the file.
    if (message.trimmed() == QStringLiteral("I/O error 32"))
      FOutputer->Output(
          QStringLiteral("Please close data file if it is opened in other application."));
  }
  ReportItemResult(kFailed);
  FReasons.append(message);
  TLog::GetLogger().Error(QStringLiteral("In ") + place + QStringLiteral(", ") + message);
}

void TConvertSessionExecutor::ReportItemResult(const QString& word) {
  if (!FBatchOutputer) return;
  FBatchOutputer->SetSource(FSession->GetItemSourceName());
  FBatchOutputer->SetResult(word);
  // A failed item shows no row count; other items take it from the converter's status.
  if (word != kFailed) FBatchOutputer->SetRecords(FConverter.Status().FConvertedRows);
  FBatchOutputer->SetDest(FSession->GetItemDestName());
}

void TConvertSessionExecutor::ConvertItems() {
  const QString word = GetItemsWord(FSession->ConvertTypeOptions().GetSourceType());
  FTotalConverted = 0;
  QStringList failed;
  QStringList succeeded;
  Announce(QStringLiteral("Start Convert"));

  // Counts the items started: a Stop during the third of five items leaves reached at 3.
  int reached = 0;
  // FStopped is checked only between items; stopping the current item's row loop is left to the
  // converter.
  for (int i = 0; i < FItemCount && !FStopped; ++i) {
    reached = i + 1;
    try {
      // A failing ConfigOne skips conversion, AfterConvertOne and the row total for that item, and
      // lists it by its index.
      FSession->ConfigOne(i);
    } catch (const std::exception& error) {
      ReportItemFailure(QStringLiteral("ConvertSession.ConfigOne(%1)").arg(i), error);
      failed.append(ItemOnIndex(i));
      continue;
    }
    QString entry = FSession->SourceSet().SourceOptions().GetSourceDescription();
    if (entry.isEmpty()) entry = ItemOnIndex(i);

    // An item the session cannot convert skips the row loop but still runs AfterConvertOne and is
    // counted from the converter's status.
    if (FSession->CanConvertItem()) {
      try {
        FConverter.Execute();
        if (FConverter.IsStopped()) AnnounceStopped();
      } catch (const std::exception& error) {
        // The converter's last step, when set, locates the failure better than the message; it is
        // logged together with the loop count.
        const QString step =
            FConverter.Step().isEmpty() ? ExceptionMessage(error) : FConverter.Step();
        TLog::GetLogger().Debug(QStringLiteral("MaybeExceptReason: %1 , DataIndex: %2. ")
                                    .arg(step)
                                    .arg(FConverter.LoopCount()));
        ReportItemFailure(QStringLiteral("GridDataConverter.Execute"), error);
        failed.append(entry);
        continue;
      }
    }

    try {
      // AfterConvertOne failures are only logged at debug level and do not change the item's
      // result.
      FSession->AfterConvertOne(i);
    } catch (const std::exception& error) {
      TLog::GetLogger().Debug(QStringLiteral("ConvertSession.AfterConvertOne(%1): ").arg(i) +
                              ExceptionMessage(error));
    }
    FTotalConverted += FConverter.Status().FConvertedRows;
    if (!FConverter.Status().FLastError.isEmpty()) FReasons.append(FConverter.Status().FLastError);
    // For 3 items with one rejecting rows: Succeeded 2, Failed (partly) 1, since partly items
    // count as failed.
    const bool partly = FConverter.IsStopped() || FConverter.Status().FErrorCount > 0;
    (partly ? failed : succeeded).append(entry);
    ReportItemResult(partly ? kPartly : kSuccess);
  }
  // This runs even after a Stop, so an append output left open by the last item still gets
  // AfterWork.
  FinishOpenOutput();
  // Reset so that a later Stop call is not swallowed by Stop's early return.
  FStopped = false;

  Announce(QStringLiteral("Total Convert Records: %1").arg(FTotalConverted));
  Announce(QStringLiteral("End Convert"));
  // The totals block appears only for more than one item; items never started after a Stop count
  // in Total but not in Converted.
  if (FItemCount > 1) {
    const int f = int(failed.size());
    Announce(QStringLiteral("Total %1 ").arg(FItemCount) + word);
    Announce(QStringLiteral("Converted %1 ").arg(reached) + word);
    Announce(QStringLiteral("Succeeded %1 ").arg(reached - f) + word);
    Announce(QStringLiteral("Failed (partly) %1 ").arg(f) + word);
    if (f > 0) {
      Announce(QStringLiteral("Failed (partly) ") + word + QStringLiteral(":"));
      for (const QString& entry : failed) Announce(entry);
    }
  }
  if (FBatchOutputer) FBatchOutputer->Finish(FTotalConverted);
}

void TConvertSessionExecutor::FinishOpenOutput() {
  TConvertItem& item = FSession->ConvertItem();
  if (!item.IsOutputOpen() || !item.DestOptions() || !item.DestOptions()->GetAppendMode() ||
      !item.DataWriter())
    return;
  // The output is marked closed before AfterWork, so it counts as finished even when AfterWork
  // throws.
  item.SetOutputOpen(false);
  try {
    TLog::GetLogger().Debug(QStringLiteral("TGridDataConverter.EndConvert DataWriter.AfterWork"));
    item.DataWriter()->AfterWork();
  } catch (const std::exception& error) {
    const QString message = ExceptionMessage(error);
    if (FOutputer) FOutputer->Output(message);
    TLog::GetLogger().Error(QStringLiteral("In ConvertSessionExecutor.FinishOutput, ") + message);
  }
}

void TConvertSessionExecutor::Stop() {
  if (FStopped) return;  // pressed again: the run is already ending
  FStopped = true;
  // The converter must be stopped too: FStopped alone only prevents further items.
  FConverter.Stop();
  if (FOutputer) FOutputer->Output(QStringLiteral("Stopped"));
}
