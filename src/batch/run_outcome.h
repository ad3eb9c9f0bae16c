#pragma once
// What a command-line run achieved, as its exit status:
//   0  everything asked for ran and every item ended "Success" (or the SQL
//      file ran through);
//   1  the run finished, but an item ended "Partly" or "Failed", a SQL
//      statement failed, or some of the asked-for work could not run;
//   2  nothing could run: the logon failed, the session or workspace file is
//      missing or invalid, the SQL file could not be started, the log file
//      cannot be opened, an argument is unknown or no action was given.
class TRunOutcome {
 public:
  static constexpr int kSuccess = 0;
  static constexpr int kPartly = 1;
  static constexpr int kNothingRan = 2;

  // A unit of work (one session, one SQL file) ran; clean: without failures.
  void Ran(bool clean);
  // A unit of work that was asked for could not start.
  void CouldNotRun();
  // The logon failed: nothing can run.
  void LogonFailed() { FLogonFailed = true; }

  int ExitCode() const;

 private:
  int FRanClean = 0;
  int FRanWithFailures = 0;
  int FNotRun = 0;
  bool FLogonFailed = false;
};
