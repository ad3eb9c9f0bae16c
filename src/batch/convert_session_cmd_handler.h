#pragma once
// TConvertSessionCmdHandler: runs one session from the command line — a
// session file loaded through the session object factory (Execute), or a
// session made from one-line export arguments (Run) — with its convert type
// made the current one and the factory's executor with a log outputer
// appending to the run's log file. Load failures propagate as exceptions.
//
// With a progress line (SetProgress, not owned) the row loop redraws it through
// its process-events hook, and the start and end of every item are shown.
//
// Both report whether every item of the session ended "Success".
#include <QString>
#include <functional>

#include "base/object.h"

class TConvertSession;
class TConvertSessionObjectFactory;
class TTerminalProgress;

class TConvertSessionCmdHandler : public TObject {
 public:
  explicit TConvertSessionCmdHandler(TConvertSessionObjectFactory& factory);

  // True when the executor got through and every item ended "Success".
  bool Execute(const QString& sessionFile, const QString& logFile);
  bool Run(TConvertSession& session, const QString& logFile);
  void SetProgress(TTerminalProgress* progress) { FProgress = progress; }
  // Called with a loaded session file before it runs (command-line overrides).
  void SetAdjustSession(std::function<void(TConvertSession&)> adjust) {
    FAdjustSession = std::move(adjust);
  }

 private:
  TConvertSessionObjectFactory& FSessionObjectFactory;
  TTerminalProgress* FProgress = nullptr;
  std::function<void(TConvertSession&)> FAdjustSession;
};
