#pragma once
// Runs every item of a convert session in turn through one row loop, keeps
// going when an item fails, counts the converted rows and reports everything
// through the outputer: per item its result ("Success", "Partly" when stopped
// or rows were rejected, "Failed"), at the end "Total Convert Records: n",
// "End Convert" and, for several items, the totals block. An item ended by
// Stop is said to hold only the rows written, with the name of the former
// file's copy when there is one.
//
// Interactive runs first dump the session to "recent." + extension in the data
// folder. An append run (several items into one output) whose last item did not
// finish the output has it finished after the item loop, so rows already
// written by earlier items are not lost.
#include <QStringList>

#include "engine/convert/grid_data_converter.h"
#include "engine/run/session_executor.h"

class TConvertOutputer;
class TBatchOutputer;

class TConvertSessionExecutor : public TSessionExecutor {
 public:
  // Also hands the session's convert item to the converter.
  void SetSession(TConvertSession* session) override;
  // After the run, an interactive run's error report (when errors were
  // logged) gives the failures' own messages, one a line.
  bool Execute() override;
  // Ends the run after the current row of the current item, or before the
  // first row when the item has not reached its row loop yet; outputs
  // "Stopped" (once, however often it is called during a run).
  void Stop() override;
  virtual void ConvertItems();

  void SetBatchOutputer(TBatchOutputer* outputer) { FBatchOutputer = outputer; }
  // Lets a user interface handle pending events during the row loop, at most
  // every intervalMs milliseconds.
  void SetProcessEvents(TIterativeConverter::TProcessEvents hook,
                        int intervalMs = TIterativeConverter::kDefaultProcessEventsInterval);
  // Whether runs dump the session first; the interactive run by default.
  void SetDumpRecentSession(bool dump) { FDumpRecent = dump ? 1 : 0; }

  TGridDataConverter& Converter() { return FConverter; }
  int ItemCount() const { return FItemCount; }
  int TotalConverted() const { return FTotalConverted; }

 private:
  void DumpRecentSession();
  void Announce(const QString& text);
  // "Stopped after N rows: FILE holds only these rows", naming the copy of the
  // former file when the sink kept one.
  void AnnounceStopped();
  void ReportItemFailure(const QString& place, const std::exception& error);
  void ReportItemResult(const QString& word);
  void FinishOpenOutput();

  TGridDataConverter FConverter;
  bool FStopped = false;
  int FItemCount = 0;
  int FTotalConverted = 0;
  int FDumpRecent = -1;
  QStringList FReasons;  // the messages of this run's failures, for the error report  // -1: as the
                         // application runs (interactive or not)
  TConvertOutputer* FConvertOutputer = nullptr;
  TBatchOutputer* FBatchOutputer = nullptr;
};
