/*
 * Runs one convert session to completion and reports whether it ran clean. Execute loads a session
 * file through the factory, lets an optional hook adjust it, and hands it to Run. Run wraps the
 * factory's log outputer in a progress-line outputer, gets an executor, and publishes the
 * session's convert type in the global store for as long as the run lasts. For a convert executor
 * it also attaches a result collector and a progress redraw hook. The result is true only when the
 * executor returns true and no item reported a result word other than "Success".
 */
#include "batch/convert_session_cmd_handler.h"

#include "batch/terminal_progress.h"
#include "engine/convert/convert_status.h"
#include "engine/factory/convert_global_store.h"
#include "engine/factory/convert_session_object_factory.h"
#include "engine/run/batch_outputer.h"
#include "engine/run/convert_session_executor.h"
#include "engine/run/outputer.h"
#include "engine/session/convert_session.h"

namespace {

// Collects the result word of every item the executor reports.
class TResultCollector : public TBatchOutputer {
 public:
  void SetSource(const QString&) override {}
  void SetResult(const QString& resultWord) override {
    // Any word other than exactly "Success" marks the run unclean, and the flag stays false until
    // Start sets it again.
    if (resultWord != QLatin1String("Success")) FAllSucceeded = false;
  }
  void SetRecords(int) override {}
  void SetDest(const QString&) override {}
  void Start() override { FAllSucceeded = true; }
  void SetItemCount(int) override {}
  void Finish(int) override {}
  void ShowMessage(const QString&) override {}

  bool AllSucceeded() const { return FAllSucceeded; }

 private:
  bool FAllSucceeded = true;
};

// Clears the current convert type when the session it points into goes away.
struct TCurrentConvertType {
  // The global points into the session only while this guard lives, and the destructor nulls it so
  // it never outlives the session.
  explicit TCurrentConvertType(TConvertTypeOptions* convertType) {
    TConvertGlobalStore::ConvertType = convertType;
  }
  ~TCurrentConvertType() { TConvertGlobalStore::ConvertType = nullptr; }
};

}  // namespace

TConvertSessionCmdHandler::TConvertSessionCmdHandler(TConvertSessionObjectFactory& factory)
    : FSessionObjectFactory(factory) {}

bool TConvertSessionCmdHandler::Execute(const QString& sessionFile, const QString& logFile) {
  std::unique_ptr<TConvertSession> session =
      FSessionObjectFactory.OpenConvertSession(sessionFile, /*sampling=*/false);
  if (FAdjustSession) FAdjustSession(*session);
  const bool clean = Run(*session, logFile);
  session.reset();
  return clean;
}

bool TConvertSessionCmdHandler::Run(TConvertSession& session, const QString& logFile) {
  std::unique_ptr<TOutputer> outputer =
      FSessionObjectFactory.NewLogOutputer(session.GetFileName(), logFile);
  outputer = std::make_unique<TProgressLineOutputer>(std::move(outputer), FProgress);
  std::unique_ptr<TSessionExecutor> executor =
      FSessionObjectFactory.NewExecutor(session.GetFileName());
  // This guard lives until Run returns, so the global stays set through Execute and through the
  // executor's destruction.
  const TCurrentConvertType current(&session.ConvertTypeOptions());

  TResultCollector results;
  // Only a convert executor gets the collector, so with any other executor AllSucceeded stays true
  // and only Execute's return value decides.
  if (auto* convertExecutor = dynamic_cast<TConvertSessionExecutor*>(executor.get())) {
    convertExecutor->SetBatchOutputer(&results);
    if (FProgress) {
      TTerminalProgress* progress = FProgress;
      const TConvertStatus* status = &convertExecutor->Converter().Status();
      // The hook captures the caller's progress and the converter's status by raw pointer, so the
      // progress object must outlive the executor.
      convertExecutor->SetProcessEvents([progress, status] { progress->Update(*status); },
                                        TTerminalProgress::kUpdateInterval);
    }
  }
  executor->SetSession(&session);
  executor->SetOutputer(outputer.get());
  const bool ran = executor->Execute();
  // The executor holds a raw pointer to the outputer, so it is destroyed first.
  executor.reset();
  outputer.reset();
  return ran && results.AllSucceeded();
}
